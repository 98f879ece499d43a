// The 纪念日 with 10,000 in the store: `calvox dates upcoming` as a whole process, from
// its start to its exit, `calvox dates add` likewise, and the look-ups the grid makes for each day.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ManyDates.h"
#include "dates/Occurrence.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path DataHome(int n) {
  static const fs::path base = fs::temp_directory_path() / ("calvox-dates-bench-" + std::to_string(::getpid()));
  const fs::path home = base / std::to_string(n);
  if (!fs::exists(home / "calvox" / "calvox.db")) {
    fs::create_directories(home / "calvox");
    calvox::bench::WriteManyDates(home / "calvox" / "calvox.db", n);
  }
  return home;
}

// Times `calvox` with these arguments as a whole process on the store of n, the output
// thrown away; `after` runs after each run, outside the time.
void TimeCalvox(benchmark::State& state, const fs::path& home, std::vector<std::string> args,
                const std::function<void()>& after = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
  env.push_back("XDG_DATA_HOME=" + home.string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), CALVOX_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
      state.SkipWithError("cannot start calvox");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("calvox " + args[1] + " " + args[2] + " failed").c_str());
      break;
    }
    if (after) after();
  }
  posix_spawn_file_actions_destroy(&actions);
}

void RunUpcoming(benchmark::State& state) {
  TimeCalvox(state, DataHome(static_cast<int>(state.range(0))), {"dates", "upcoming"});
}
BENCHMARK(RunUpcoming)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// One `calvox dates add`, to the store of n; the added one is removed again between runs, so
// that every add meets the same store.
void RunAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path home = DataHome(n);
  const std::string database = (home / "calvox" / "calvox.db").string();
  TimeCalvox(state, home, {"dates", "add", "新的纪念日", "--lunar", "8-15", "--year", "1990"}, [&] {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_exec(db, ("DELETE FROM personal_dates WHERE id > " + std::to_string(n)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
}
BENCHMARK(RunAdd)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// `calvox dates export --vdir DIR` with 1,000 纪念日 over 20 years (20,000 files), as a
// whole process: into an empty folder, and again over a folder that is up to date, which
// must write nothing and stay under 50 ms.
void EmptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

void ExportIntoAnEmptyFolder(benchmark::State& state) {
  const fs::path home = DataHome(1000);
  const fs::path folder = home / "vdir-empty";
  EmptyFolder(folder);
  TimeCalvox(state, home, {"dates", "export", "--vdir", folder.string()}, [&folder] { EmptyFolder(folder); });
}
BENCHMARK(ExportIntoAnEmptyFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ExportWithNothingChanged(benchmark::State& state) {
  const fs::path home = DataHome(1000);
  const fs::path folder = home / "vdir-kept";
  EmptyFolder(folder);
  const std::string fill = "XDG_DATA_HOME='" + home.string() + "' '" + CALVOX_BINARY + "' dates export --vdir '" +
                           folder.string() + "' > /dev/null";
  if (std::system(fill.c_str()) != 0) state.SkipWithError("calvox dates export failed");
  TimeCalvox(state, home, {"dates", "export", "--vdir", folder.string()});
}
BENCHMARK(ExportWithNothingChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// Reading the whole store, as the window does once at start-up and after each change:
// opening it with the check of its header, then every row.
void OpenAndReadAll(benchmark::State& state) {
  const fs::path database = DataHome(static_cast<int>(state.range(0))) / "calvox" / "calvox.db";
  for (auto _ : state) {
    auto store = calvox::dates::Store::Open(database, calvox::dates::Store::Check::Header);
    benchmark::DoNotOptimize(store->All());
  }
}
BENCHMARK(OpenAndReadAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// The 纪念日 of one day, as the grid asks for each of its 31 cells.
void DayIndexOn(benchmark::State& state) {
  const auto all = calvox::bench::ManyDates(10000);
  const calvox::dates::DayIndex index(all);
  calvox::engine::DayNumber day = calvox::engine::DayNumberOf(2026, 1, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.On(day));
    if (++day > calvox::engine::DayNumberOf(2026, 12, 31)) day = calvox::engine::DayNumberOf(2026, 1, 1);
  }
}
BENCHMARK(DayIndexOn)->Unit(benchmark::kNanosecond);

}  // namespace

// How long the program takes to start, as a user waits for it: the time from starting
// the process to its window being mapped, and to the grid being annotated and the panel
// shown (both one-shot passes done), with the peak resident memory up to then; with a
// 纪念日 database, also to its marks and panel line being filled.
//
// Each run starts calvox afresh on a private Xvfb with an empty config and runtime
// folder (a first start), the xcb platform and CALVOX_STARTUP_TRACE set, reads the
// markers the program writes on stderr, reads VmHWM from /proc/<pid>/status and ends
// the process. CALVOX_BINARY in the environment names another program to measure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../dates/ManyDates.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kMappedMarker = "calvox: window mapped";
constexpr const char* kPanelMarker = "calvox: grid annotated and panel shown";
constexpr const char* kDatesMarker = "calvox: personal dates shown";
constexpr int kTimeoutMs = 20000;

std::string Program() {
  const char* chosen = std::getenv("CALVOX_BINARY");
  return chosen && *chosen ? chosen : CALVOX_BINARY;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int stdout_fd, int stderr_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  if (stderr_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stderr_fd, STDERR_FILENO);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failed));
  return pid;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// One Xvfb for the whole benchmark run.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const std::string fd = std::to_string(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    pid_ = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"},
                 {environ, environ + EnvCount()}, null, null);
    close(null);
    close(fds[1]);
    char number[32] = {};
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0 || read(fds[0], number, sizeof number - 1) <= 0) {
      close(fds[0]);
      throw std::runtime_error("Xvfb did not start");
    }
    close(fds[0]);
    display_ = std::string(":") + std::to_string(std::atoi(number));
  }
  ~PrivateDisplay() { End(pid_); }
  const std::string& Name() const { return display_; }

 private:
  static std::size_t EnvCount() {
    std::size_t n = 0;
    while (environ[n]) ++n;
    return n;
  }
  pid_t pid_ = -1;
  std::string display_;
};

PrivateDisplay& Display() {
  static PrivateDisplay display;
  return display;
}

struct StartFigures {
  double mapped_s = 0;
  double panel_s = 0;
  double dates_s = 0;      // with a database only
  double peak_rss_kb = 0;  // up to the panel being shown
  double dates_peak_rss_kb = 0;
};

double PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
  return 0;
}

// The databases the runs start from, each written once and copied for every run.
class DatabaseFiles {
 public:
  ~DatabaseFiles() {
    for (const auto& [n, file] : files_) fs::remove(file);
  }
  // A database holding n 纪念日 (none for 0).
  const fs::path& Holding(int n) {
    auto it = std::find_if(files_.begin(), files_.end(), [n](const auto& f) { return f.first == n; });
    if (it != files_.end()) return it->second;
    const fs::path file =
        fs::temp_directory_path() / ("calvox-startup-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".db");
    calvox::bench::WriteManyDates(file, n);
    return files_.emplace_back(n, file).second;
  }

 private:
  std::vector<std::pair<int, fs::path>> files_;
};

DatabaseFiles& Databases() {
  static DatabaseFiles files;
  return files;
}

// With no 纪念日 database when personalDates is empty (a first start), else with a copy
// of one that holds that many.
StartFigures StartOnce(std::optional<int> personalDates = std::nullopt) {
  const fs::path home = fs::temp_directory_path() / ("calvox-startup-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "config");
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  if (personalDates) {
    const fs::path data = home / "data" / "calvox";
    fs::create_directories(data);
    fs::copy_file(Databases().Holding(*personalDates), data / "calvox.db");
  }

  const auto ours = [](const std::string& entry) {
    for (const char* name :
         {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
      if (entry.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!ours(*e)) env.emplace_back(*e);
  env.push_back("DISPLAY=" + Display().Name());
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("CALVOX_STARTUP_TRACE=1");

  int err[2];
  if (pipe(err) != 0) throw std::runtime_error("pipe");
  const int null = open("/dev/null", O_WRONLY);
  const auto started = Clock::now();
  const pid_t pid = Spawn({Program()}, env, null, err[1]);
  close(null);
  close(err[1]);

  StartFigures figures;
  std::string pending;
  bool mapped = false;
  bool panel = false;
  bool dates = !personalDates;
  while (!panel || !dates) {
    pollfd p{err[0], POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(err[0], buffer, sizeof buffer);
    if (n <= 0) break;
    const auto now = Clock::now();
    pending.append(buffer, static_cast<std::size_t>(n));
    if (!mapped && pending.find(kMappedMarker) != std::string::npos) {
      mapped = true;
      figures.mapped_s = std::chrono::duration<double>(now - started).count();
    }
    if (!panel && pending.find(kPanelMarker) != std::string::npos) {
      panel = true;
      figures.panel_s = std::chrono::duration<double>(now - started).count();
      figures.peak_rss_kb = PeakResidentKb(pid);
    }
    if (!dates && pending.find(kDatesMarker) != std::string::npos) {
      dates = true;
      figures.dates_s = std::chrono::duration<double>(now - started).count();
      figures.dates_peak_rss_kb = PeakResidentKb(pid);
    }
  }
  End(pid);
  close(err[0]);
  fs::remove_all(home);
  if (!mapped || !panel || !dates) throw std::runtime_error("calvox did not report its start-up; output:\n" + pending);
  return figures;
}

// The time from starting `program` (calvox, or the floor window) to its window being
// mapped, on the same display and with the same fresh folders as StartOnce.
double MappedOnce(const std::string& program) {
  const fs::path home = fs::temp_directory_path() / ("calvox-startup-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "config");
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool ours = false;
    for (const char* name :
         {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
      ours = ours || entry.rfind(name, 0) == 0;
    if (!ours) env.push_back(entry);
  }
  env.push_back("DISPLAY=" + Display().Name());
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("CALVOX_STARTUP_TRACE=1");
  int err[2];
  if (pipe(err) != 0) throw std::runtime_error("pipe");
  const int null = open("/dev/null", O_WRONLY);
  const auto started = Clock::now();
  const pid_t pid = Spawn({program}, env, null, err[1]);
  close(null);
  close(err[1]);
  std::string pending;
  double mapped = -1;
  while (mapped < 0) {
    pollfd p{err[0], POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(err[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    if (pending.find(kMappedMarker) != std::string::npos)
      mapped = std::chrono::duration<double>(Clock::now() - started).count();
  }
  End(pid);
  close(err[0]);
  fs::remove_all(home);
  if (mapped < 0) throw std::runtime_error(program + " did not report its window mapped; output:\n" + pending);
  return mapped;
}

enum class Until { Mapped, Panel, Dates };

void Measure(benchmark::State& state, Until until, std::optional<int> personalDates = std::nullopt) {
  double peak = 0;
  for (auto _ : state) {
    StartFigures f;
    try {
      f = StartOnce(personalDates);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(until == Until::Dates ? f.dates_s : until == Until::Panel ? f.panel_s : f.mapped_s);
    peak = std::max(peak, until == Until::Dates ? f.dates_peak_rss_kb : f.peak_rss_kb);
  }
  state.counters["peak_rss_MB"] = peak / 1024.0;
}

void BM_StartUntilWindowMapped(benchmark::State& state) { Measure(state, Until::Mapped); }
void BM_StartUntilGridAnnotatedAndPanelShown(benchmark::State& state) { Measure(state, Until::Panel); }
// The same with a 纪念日 database: empty, and holding 10,000; until the grid and the panel
// are filled, and until the 纪念日 are shown on them as well.
void BM_StartWithPersonalDatesUntilGridAnnotated(benchmark::State& state) {
  Measure(state, Until::Panel, static_cast<int>(state.range(0)));
}
void BM_StartWithPersonalDatesUntilDatesShown(benchmark::State& state) {
  Measure(state, Until::Dates, static_cast<int>(state.range(0)));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An empty store and one of 10,000, started by turns in the same loop so that the machine's
// load falls on both alike, each first in every other pair: the medians of each, and of the pairs' differences, until the
// grid and panel are filled and until the 纪念日 are shown. The iteration time is that of
// the 10,000 until shown.
void BM_StartEmptyAndTenThousandByTurns(benchmark::State& state) {
  std::vector<double> panel_empty, panel_full, dates_empty, dates_full, panel_more, dates_more;
  for (auto _ : state) {
    StartFigures empty, full;
    try {
      // each first as often as second: a start right after another finds more of it warm
      if (panel_empty.size() % 2 == 0) {
        empty = StartOnce(0);
        full = StartOnce(10000);
      } else {
        full = StartOnce(10000);
        empty = StartOnce(0);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(full.dates_s);
    panel_empty.push_back(empty.panel_s * 1e3);
    panel_full.push_back(full.panel_s * 1e3);
    dates_empty.push_back(empty.dates_s * 1e3);
    dates_full.push_back(full.dates_s * 1e3);
    panel_more.push_back((full.panel_s - empty.panel_s) * 1e3);
    dates_more.push_back((full.dates_s - empty.dates_s) * 1e3);
  }
  state.counters["panel_empty_ms"] = Median(panel_empty);
  state.counters["panel_10000_ms"] = Median(panel_full);
  state.counters["panel_more_ms"] = Median(panel_more);
  state.counters["dates_empty_ms"] = Median(dates_empty);
  state.counters["dates_10000_ms"] = Median(dates_full);
  state.counters["dates_more_ms"] = Median(dates_more);
}

// calvox and the floor (a Qt window with one label of Chinese text) started by turns, each
// first in every other pair, until mapped: the medians and their ratio; target <= 1.2.
void BM_MappedAgainstTheFloor(benchmark::State& state) {
  std::vector<double> calvox, floor;
  for (auto _ : state) {
    try {
      if (calvox.size() % 2 == 0) {
        calvox.push_back(MappedOnce(Program()) * 1e3);
        floor.push_back(MappedOnce(CALVOX_FLOOR_WINDOW) * 1e3);
      } else {
        floor.push_back(MappedOnce(CALVOX_FLOOR_WINDOW) * 1e3);
        calvox.push_back(MappedOnce(Program()) * 1e3);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(calvox.back() / 1e3);
  }
  state.counters["calvox_ms"] = Median(calvox);
  state.counters["floor_ms"] = Median(floor);
  state.counters["ratio"] = Median(calvox) / Median(floor);
}

BENCHMARK(BM_StartUntilWindowMapped)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUntilGridAnnotatedAndPanelShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_StartWithPersonalDatesUntilGridAnnotated)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_StartWithPersonalDatesUntilDatesShown)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_StartEmptyAndTenThousandByTurns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace
BENCHMARK(BM_MappedAgainstTheFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// calvox as a status bar or a script calls it: whole processes, started with posix_spawn,
// their output to /dev/null, timed from the spawn to the reaped exit, the peak resident
// memory from wait4. Figures that are compared run in the same loop, one after the
// other, so that the machine's load falls on both alike; each counter is a median.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double Ms = 0;
  double PeakMiB = 0;
};

Sample RunOnce(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// calvox day against cal 12 2026, alternately; target: ratio <= 2, peak <= 12 MiB.
void BM_DayAgainstCal(benchmark::State& state) {
  std::vector<double> calvox, cal, peak;
  for (auto _ : state) {
    const Sample c = RunOnce({CALVOX_BINARY, "day", "2026-12-18"});
    const Sample k = RunOnce({"cal", "12", "2026"});
    calvox.push_back(c.Ms);
    cal.push_back(k.Ms);
    peak.push_back(c.PeakMiB);
    state.SetIterationTime(c.Ms / 1000);
  }
  state.counters["calvox_ms"] = Median(calvox);
  state.counters["cal_ms"] = Median(cal);
  state.counters["ratio"] = Median(calvox) / Median(cal);
  state.counters["peak_MiB"] = *std::max_element(peak.begin(), peak.end());
}
BENCHMARK(BM_DayAgainstCal)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The calvox that the figures are compared with, when CALVOX_BASELINE names one (a build of
// an earlier version); its whole-range dump then runs in the same loop.
const char* Baseline() {
  const char* path = std::getenv("CALVOX_BASELINE");
  return path != nullptr && path[0] != '\0' ? path : nullptr;
}

// calvox dump 1900-01-01 2050-12-31 (55,152 days) as a user starts it, the whole process
// with its output to /dev/null, target <= 20 ms; and 1900..1937, a quarter of the days, and
// a single day, alternately: the whole range takes about four times as long as the quarter
// less the process's fixed start.
void BM_DumpWholeRange(benchmark::State& state) {
  const char* baseline = Baseline();
  std::vector<double> whole, quarter, empty, before;
  for (auto _ : state) {
    whole.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31"}).Ms);
    quarter.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "1937-09-30"}).Ms);
    empty.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "1900-01-01"}).Ms);
    if (baseline != nullptr) before.push_back(RunOnce({baseline, "dump", "1900-01-01", "2050-12-31"}).Ms);
    state.SetIterationTime(whole.back() / 1000);
  }
  const double start = Median(empty);
  state.counters["whole_ms"] = Median(whole);
  state.counters["quarter_ms"] = Median(quarter);
  state.counters["one_day_ms"] = start;
  // Per-day cost of the whole range over that of the quarter: 1 when linear.
  state.counters["linearity"] = ((Median(whole) - start) / 55152) / ((Median(quarter) - start) / 13787);
  if (baseline != nullptr) {
    state.counters["baseline_whole_ms"] = Median(before);
    state.counters["speed-up"] = Median(before) / Median(whole);
  }
}
BENCHMARK(BM_DumpWholeRange)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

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
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The calvox that the figures are compared with, when CALVOX_BASELINE names one (a build of
// an earlier version); its whole-range dump then runs in the same loop.
const char* Baseline() {
  const char* path = std::getenv("CALVOX_BASELINE");
  return path != nullptr && path[0] != '\0' ? path : nullptr;
}

// A calvox command against its peer (a classic tool, or calvox's own cheaper path), run by
// turns; with CALVOX_BASELINE the earlier calvox's same command takes a third turn. The
// counters: the medians, their ratio, and the baseline's ratio to its peer.
void ByTurns(benchmark::State& state, const std::vector<std::string>& command, const std::vector<std::string>& peer) {
  const char* baseline = Baseline();
  std::vector<std::string> before = command;
  if (baseline != nullptr) before[0] = baseline;
  std::vector<double> mine, theirs, earlier;
  for (auto _ : state) {
    mine.push_back(RunOnce(command).Ms);
    theirs.push_back(RunOnce(peer).Ms);
    if (baseline != nullptr) earlier.push_back(RunOnce(before).Ms);
    state.SetIterationTime(mine.back() / 1000);
  }
  state.counters["calvox_ms"] = Median(mine);
  state.counters["peer_ms"] = Median(theirs);
  state.counters["ratio"] = Median(mine) / Median(theirs);
  if (baseline != nullptr) {
    state.counters["baseline_ms"] = Median(earlier);
    state.counters["baseline_ratio"] = Median(earlier) / Median(theirs);
  }
}

// calvox terms of a year in the compiled table against cal 12 2026: the table is read.
void BM_TermsAgainstCal(benchmark::State& state) {
  ByTurns(state, {CALVOX_BINARY, "terms", "2026"}, {"cal", "12", "2026"});
}
BENCHMARK(BM_TermsAgainstCal)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// A hundred years of the sky's terms outside the table, against the formula's dump of the
// same days.
void BM_AstronomicalDumpOutsideTheTable(benchmark::State& state) {
  ByTurns(state, {CALVOX_BINARY, "dump", "2101-01-01", "2200-12-31", "--terms", "astronomical"},
          {CALVOX_BINARY, "dump", "2101-01-01", "2200-12-31"});
}
BENCHMARK(BM_AstronomicalDumpOutsideTheTable)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The dump by the sky's terms with the stem-branches changing at the 节, against the
// formula's; target ratio <= 1.2.
void BM_AstronomicalJieqiDumpAgainstFormula(benchmark::State& state) {
  ByTurns(state, {CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31", "--terms", "astronomical", "--ganzhi", "jieqi"},
          {CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31"});
}
BENCHMARK(BM_AstronomicalJieqiDumpAgainstFormula)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// The calendar of 1900..2050 as ICS against the dump of the same days; target ratio <= 3.
void BM_IcsAgainstDump(benchmark::State& state) {
  ByTurns(state, {CALVOX_BINARY, "ics", "1900", "2050"}, {CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31"});
}
BENCHMARK(BM_IcsAgainstDump)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// calvox day against cal 12 2026, alternately; target: ratio <= 2, peak <= 12 MiB.
void BM_DayAgainstCal(benchmark::State& state) {
  const char* baseline = Baseline();
  std::vector<double> calvox, cal, peak, before;
  for (auto _ : state) {
    const Sample c = RunOnce({CALVOX_BINARY, "day", "2026-12-18"});
    const Sample k = RunOnce({"cal", "12", "2026"});
    if (baseline != nullptr) before.push_back(RunOnce({baseline, "day", "2026-12-18"}).Ms);
    calvox.push_back(c.Ms);
    cal.push_back(k.Ms);
    peak.push_back(c.PeakMiB);
    state.SetIterationTime(c.Ms / 1000);
  }
  state.counters["calvox_ms"] = Median(calvox);
  state.counters["cal_ms"] = Median(cal);
  state.counters["ratio"] = Median(calvox) / Median(cal);
  state.counters["peak_MiB"] = *std::max_element(peak.begin(), peak.end());
  if (baseline != nullptr) {
    state.counters["baseline_ms"] = Median(before);
    state.counters["baseline_ratio"] = Median(before) / Median(cal);
  }
}
BENCHMARK(BM_DayAgainstCal)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// calvox dump 1900-01-01 2100-12-31 (73,414 days) against 1900-01-01 2050-12-31 (55,152
// days), by turns, with the single day's dump as the process's fixed start: per day the whole
// lunar range costs what the old range cost (target: per_day_ratio within 1 ± 0.1).
void BM_DumpTo2100AgainstTo2050(benchmark::State& state) {
  std::vector<double> to2100, to2050, empty;
  for (auto _ : state) {
    to2100.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "2100-12-31"}).Ms);
    to2050.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31"}).Ms);
    empty.push_back(RunOnce({CALVOX_BINARY, "dump", "1900-01-01", "1900-01-01"}).Ms);
    state.SetIterationTime(to2100.back() / 1000);
  }
  const double start = Median(empty);
  state.counters["to2100_ms"] = Median(to2100);
  state.counters["to2050_ms"] = Median(to2050);
  state.counters["one_day_ms"] = start;
  state.counters["per_day_ratio"] = ((Median(to2100) - start) / 73414) / ((Median(to2050) - start) / 55152);
}
BENCHMARK(BM_DumpTo2100AgainstTo2050)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// calvox dump 1900-01-01 2050-12-31 > /dev/null by the formula and by the sky, as the user
// starts it. Run with --benchmark_enable_random_interleaving=true so that the repetitions of
// the two interleave and both see the same machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

void RunDump(const std::vector<const char*>& extra) {
  std::vector<const char*> argv{CALVOX_BINARY, "dump", "1900-01-01", "2050-12-31"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void BM_DumpFormula(benchmark::State& state) {
  for (auto _ : state) RunDump({});
}
void BM_DumpAstronomical(benchmark::State& state) {
  for (auto _ : state) RunDump({"--terms", "astronomical"});
}

}  // namespace

BENCHMARK(BM_DumpFormula)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DumpAstronomical)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

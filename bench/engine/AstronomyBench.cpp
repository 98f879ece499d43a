// The sky's solar terms of a year outside the compiled table, as the grid, the dump and
// `calvox terms` ask for them: all 24 of a year not asked for before.
#include <benchmark/benchmark.h>

#include "engine/AstronomicalTerms.h"
#include "engine/SolarTermAstronomy.h"

namespace calvox::engine {
namespace {

// Years on both sides of the table, each new to the cache of the last years computed.
int NextYear(int year) { return year >= 3000 ? 1000 : (year == 1899 ? 2101 : year + 1); }

void BM_AstronomicalTermsOfAYear(benchmark::State& state) {
  int year = 1000;
  for (auto _ : state) {
    for (int k = 0; k < 24; ++k) benchmark::DoNotOptimize(AstronomicalSolarTerm(year, k));
    year = NextYear(year);
  }
}
BENCHMARK(BM_AstronomicalTermsOfAYear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ApparentSolarLongitude(benchmark::State& state) {
  double tt = 45000.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(detail::ApparentSolarLongitude(tt));
    tt += 15.2;
  }
}
BENCHMARK(BM_ApparentSolarLongitude)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace calvox::engine

#include <benchmark/benchmark.h>

#include "engine/CellAnnotation.h"
#include "engine/DayRecord.h"
#include "engine/LunarConversion.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

// Walks the supported range day by day, as the month grid and the dump do, round and round:
// the median covers every kind of day (festivals, terms, leap months, New Year's Eves).
DayNumber NextDay(DayNumber n) { return n == kLastLunarDay ? kFirstLunarDay : n + 1; }

void BM_DayRecord(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DayRecordOf(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_DayRecord)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ConvertToLunar(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertToLunar(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_ConvertToLunar)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FindSolarTerm(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSolarTerm(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_FindSolarTerm)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CellAnnotation(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CellAnnotationOf(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_CellAnnotation)->Repetitions(9)->ReportAggregatesOnly(true);


}  // namespace
}  // namespace calvox::engine

namespace calvox::engine {
namespace {
void BM_LunarNumbers(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LunarNumbersOf(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_LunarNumbers)->Repetitions(9)->ReportAggregatesOnly(true);
}  // namespace
}  // namespace calvox::engine

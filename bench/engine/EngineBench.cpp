#include <benchmark/benchmark.h>

#include "engine/CellAnnotation.h"
#include "engine/ChosenSolarTerms.h"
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

// The record of every day of one span, round and round: a lunar date of 2099 costs what one
// of 2020 costs, the table is a look-up wherever the day lies. The spans are given by their
// first and last Gregorian years.
void BM_DayRecordOverYears(benchmark::State& state) {
  const DayNumber first = DayNumberOf(static_cast<int>(state.range(0)), 1, 1);
  const DayNumber last = DayNumberOf(static_cast<int>(state.range(1)), 12, 31);
  DayNumber n = first;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DayRecordOf(n));
    n = n == last ? first : n + 1;
  }
}
BENCHMARK(BM_DayRecordOverYears)
    ->Args({2020, 2020})
    ->Args({2099, 2099})
    ->Args({1900, 2050})
    ->Args({1900, 2100})
    ->Args({2051, 2100})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_LunarDateTextsOf(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LunarDateTextsOf(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_LunarDateTextsOf)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SolarTermNameOn(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolarTermNameOn(n, SolarTermMode::Formula));
    n = NextDay(n);
  }
}
BENCHMARK(BM_SolarTermNameOn)->Repetitions(9)->ReportAggregatesOnly(true);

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
void BM_LunarDateOf(benchmark::State& state) {
  DayNumber n = kFirstLunarDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LunarDateOf(n));
    n = NextDay(n);
  }
}
BENCHMARK(BM_LunarDateOf)->Repetitions(9)->ReportAggregatesOnly(true);
}  // namespace
}  // namespace calvox::engine

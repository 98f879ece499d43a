// What the holiday data costs the start-up: a fresh calendar over the installed data (the
// source tree's, from the build tree) answering for every day of the month on view. A
// December month is the dearest: it reads its own year's file and the next year's.
#include <benchmark/benchmark.h>

#include "holidays/HolidayCalendar.h"

namespace {

using calvox::engine::DayNumberOf;
using calvox::holidays::HolidayCalendar;

void MarkMonth(benchmark::State& state, int year, int month) {
  const auto folders = calvox::holidays::DefaultHolidayFolders();
  for (auto _ : state) {
    HolidayCalendar calendar(folders);
    const auto start = DayNumberOf(year, month, 1);
    int marked = 0;
    for (int i = 0; i < 31; ++i) marked += calendar.MarkOf(start + i).has_value();
    benchmark::DoNotOptimize(marked);
  }
}

// The month the window opens on, read cold.
void BM_StartUpLoadOfAMonth(benchmark::State& state) { MarkMonth(state, 2026, 2); }
BENCHMARK(BM_StartUpLoadOfAMonth)->Unit(benchmark::kMicrosecond);

void BM_StartUpLoadOfADecember(benchmark::State& state) { MarkMonth(state, 2025, 12); }
BENCHMARK(BM_StartUpLoadOfADecember)->Unit(benchmark::kMicrosecond);

// A look-up once the year is read, as every further month change makes it.
void BM_MarkOfALoadedYear(benchmark::State& state) {
  HolidayCalendar calendar;
  const auto day = DayNumberOf(2026, 10, 3);
  calendar.MarkOf(day);
  for (auto _ : state) benchmark::DoNotOptimize(calendar.MarkOf(day));
}
BENCHMARK(BM_MarkOfALoadedYear);

}  // namespace

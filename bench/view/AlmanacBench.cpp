// What the almanac costs a month change: the panel's line shown against hidden (the same
// window, the months of 2026), and the almanac's part of the 31 cells' tooltips, which the
// annotation pass writes either way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "WindowIn2026.h"
#include "engine/Almanac.h"
#include "sheet/MonthSheet.h"
#include "view/AlmanacLine.h"
#include "view/MonthView.h"
#include "view/frmMain.h"

namespace {

using calvox::view::frmMain;

std::unique_ptr<frmMain> WindowIn2026(bool almanacShown) {
  return calvox::bench::WindowIn2026([almanacShown](frmMain& form) { form.almanacLine()->SetShown(almanacShown); });
}

// A month change, then the repaint the event loop does after it when `repaint`.
void MonthChanges(benchmark::State& state, bool repaint) {
  auto form = WindowIn2026(state.range(0) != 0);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    calvox::bench::ChangeMonth(*form, month);
    if (!repaint) continue;
    form->repaint();
    QCoreApplication::processEvents();
  }
}

// The list handler and both one-shot passes.
void BM_MonthChangeWithAlmanacLine(benchmark::State& state) { MonthChanges(state, false); }
BENCHMARK(BM_MonthChangeWithAlmanacLine)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same with the repaint the event loop then does.
void BM_MonthChangeWithAlmanacLineRepainted(benchmark::State& state) { MonthChanges(state, true); }
BENCHMARK(BM_MonthChangeWithAlmanacLineRepainted)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The almanac's part of a month's cell tooltips.
void BM_AlmanacCellTooltipsOfAMonth(benchmark::State& state) {
  const calvox::engine::DayNumber first = calvox::engine::DayNumberOf(2026, 1, 1);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    for (int i = 0; i < 31; ++i) {
      std::string tip = calvox::sheet::CellTooltipOf({}, calvox::engine::AlmanacOf(first + 30 * month + i));
      benchmark::DoNotOptimize(tip);
    }
  }
}
BENCHMARK(BM_AlmanacCellTooltipsOfAMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

// What the almanac costs a month change: the panel's line shown against hidden (the same
// window, the months of 2026), and the almanac's part of the 31 cells' tooltips, which the
// annotation pass writes either way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "engine/Almanac.h"
#include "view/AlmanacLine.h"
#include "view/MonthView.h"
#include "view/frmMain.h"

namespace {

using calvox::view::frmMain;

std::unique_ptr<frmMain> WindowIn2026(bool almanacShown) {
  static int argc = 1;
  static char name[] = "view_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  auto form = std::make_unique<frmMain>();
  form->monthView->WriteClockLine();
  form->monthView->LoadToday();
  form->show();
  form->almanacLine->SetShown(almanacShown);
  form->cboyear->SetListIndex(2026 - 1900);
  QCoreApplication::processEvents();
  return form;
}

// The list handler and both one-shot passes.
void BM_MonthChangeWithAlmanacLine(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    form->cbomonth->SetListIndex(month);
    form->monthView->Timer9_Timer();
    form->monthView->Timer4_Timer();
  }
}
BENCHMARK(BM_MonthChangeWithAlmanacLine)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true);

// The same with the repaint the event loop then does.
void BM_MonthChangeWithAlmanacLineRepainted(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    form->cbomonth->SetListIndex(month);
    form->monthView->Timer9_Timer();
    form->monthView->Timer4_Timer();
    form->repaint();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MonthChangeWithAlmanacLineRepainted)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true);

// The almanac's part of a month's cell tooltips.
void BM_AlmanacCellTooltipsOfAMonth(benchmark::State& state) {
  const calvox::engine::DayNumber first = calvox::engine::DayNumberOf(2026, 1, 1);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    for (int i = 0; i < 31; ++i) {
      QString tip = calvox::view::AlmanacLine::CellTooltipOf(calvox::engine::AlmanacOf(first + 30 * month + i));
      benchmark::DoNotOptimize(tip);
    }
  }
}
BENCHMARK(BM_AlmanacCellTooltipsOfAMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

// A month change as the user makes it: the month list's handler, then the two one-shot
// passes that the timers would run 50 ms and 100 ms later, without the waits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "../dates/ManyDates.h"

#include "platform/Clock.h"
#include "view/MonthView.h"
#include "view/PersonalDates.h"
#include "view/frmMain.h"

namespace {

using calvox::view::frmMain;

QApplication& App() {
  static int argc = 1;
  static char name[] = "view_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// The window, with a store of `personalDates` 纪念日 attached when that is not 0.
std::unique_ptr<frmMain> LoadedWindow(int personalDates = 0) {
  App();
  auto form = std::make_unique<frmMain>();
  if (personalDates > 0) {
    const auto path =
        std::filesystem::temp_directory_path() / ("calvox-view-bench-" + std::to_string(::getpid()) + ".db");
    calvox::bench::WriteManyDates(path, personalDates);
    form->personalDates()->Attach(calvox::dates::Store::Open(path));
  }
  form->monthView()->WriteClockLine();
  form->monthView()->LoadToday();
  form->show();
  QCoreApplication::processEvents();
  return form;
}

// One month change: the list handler, the annotation pass, the detail pass.
void ChangeMonth(frmMain& form, int month) {
  form.cbomonth()->SetListIndex(month);
  form.monthView()->Timer9_Timer();
  form.monthView()->Timer4_Timer();
}

void BM_MonthChangeToFilledGridAndPanel(benchmark::State& state) {
  auto form = LoadedWindow(static_cast<int>(state.range(0)));
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    ChangeMonth(*form, month);
  }
  benchmark::DoNotOptimize(form->monthView()->Model().Selected());
}
// With no 纪念日 and with 10,000 in the store.
BENCHMARK(BM_MonthChangeToFilledGridAndPanel)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same with the sky's solar terms and the stem-branch by the 节: the grid and the panel
// read the compiled-in term table instead of the formula.
void BM_MonthChangeAstronomical(benchmark::State& state) {
  auto form = LoadedWindow();
  form->monthView()->SetDayOptions({calvox::engine::SolarTermMode::Astronomical, calvox::engine::GanzhiMode::Jieqi});
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    ChangeMonth(*form, month);
  }
  benchmark::DoNotOptimize(form->monthView()->Model().Selected());
}
BENCHMARK(BM_MonthChangeAstronomical)->Unit(benchmark::kMicrosecond);

// The same, including the repaint of the window that the event loop then does.
void BM_MonthChangeWithRepaint(benchmark::State& state) {
  auto form = LoadedWindow(static_cast<int>(state.range(0)));
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    ChangeMonth(*form, month);
    form->repaint();
    QCoreApplication::processEvents();
  }
}
// With no 纪念日 and with 10,000 in the store.
BENCHMARK(BM_MonthChangeWithRepaint)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A day click: the selection handler and the detail pass.
void BM_DayClickToFilledPanel(benchmark::State& state) {
  auto form = LoadedWindow();
  int day = 0;
  for (auto _ : state) {
    day = (day + 1) % 28;
    form->monthView()->SelectDay(day);
    form->monthView()->Timer4_Timer();
  }
}
BENCHMARK(BM_DayClickToFilledPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

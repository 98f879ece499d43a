// A month change with the holiday badges shown and hidden, over the months of a year with
// data: the difference of the two medians is what the badges cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "WindowIn2026.h"
#include "view/HolidayMarks.h"
#include "view/MonthView.h"
#include "view/frmMain.h"

namespace {

using calvox::view::frmMain;

std::unique_ptr<frmMain> WindowIn2026(bool holidaysShown) {
  return calvox::bench::WindowIn2026([holidaysShown](frmMain& form) { form.holidayMarks()->SetShown(holidaysShown); });
}

// The list handler, both one-shot passes and the repaint the event loop then does.
void BM_MonthChangeWithHolidays(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    calvox::bench::ChangeMonth(*form, month);
    form->repaint();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MonthChangeWithHolidays)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The handlers alone, without the repaint.
void BM_MonthChangeHandlersWithHolidays(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  int month = 0;
  for (auto _ : state) {
    month = (month + 1) % 12;
    calvox::bench::ChangeMonth(*form, month);
  }
}
BENCHMARK(BM_MonthChangeHandlersWithHolidays)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Repainting the grid of February 2026 (eleven badges) with and without them.
void BM_RepaintWithHolidays(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  form->cbomonth()->SetListIndex(1);
  form->monthView()->Timer9_Timer();
  form->monthView()->Timer4_Timer();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form->repaint();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_RepaintWithHolidays)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The day numbers of February 2026 alone painted into a picture: the badges' share of the
// grid's painting without the rest of the window around it.
void BM_PaintDayNumbersWithHolidays(benchmark::State& state) {
  auto form = WindowIn2026(state.range(0) != 0);
  form->cbomonth()->SetListIndex(1);
  form->monthView()->Timer9_Timer();
  QImage image(form->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    for (int i = 0; i < 28; ++i) {
      QWidget* cell = form->lblnumber()[i];
      cell->render(&painter, cell->pos(), QRegion(), QWidget::DrawChildren);
    }
  }
}
BENCHMARK(BM_PaintDayNumbersWithHolidays)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

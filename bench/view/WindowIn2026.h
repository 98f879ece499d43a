#pragma once
// The window the view benchmarks compare features in: loaded, shown, on the months of 2026
// (a year with holiday data), with a feature set up before the year is chosen.
#include <QApplication>
#include <functional>
#include <memory>

#include "view/MonthView.h"
#include "view/frmMain.h"

namespace calvox::bench {

inline std::unique_ptr<view::frmMain> WindowIn2026(const std::function<void(view::frmMain&)>& setUp) {
  static int argc = 1;
  static char name[] = "view_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  auto form = std::make_unique<view::frmMain>();
  form->monthView()->WriteClockLine();
  form->monthView()->LoadToday();
  form->show();
  setUp(*form);
  form->cboyear()->SetListIndex(2026 - 1900);
  QCoreApplication::processEvents();
  return form;
}

// The month list's handler and both one-shot passes, without the timers' waits.
inline void ChangeMonth(view::frmMain& form, int month) {
  form.cbomonth()->SetListIndex(month);
  form.monthView()->Timer9_Timer();
  form.monthView()->Timer4_Timer();
}

}  // namespace calvox::bench

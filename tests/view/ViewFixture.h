#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "platform/Clock.h"
#include "engine/Almanac.h"
#include "sheet/MonthSheet.h"
#include "view/AlmanacLine.h"
#include "view/MonthView.h"
#include "view/frmMain.h"

namespace calvox::view::testing {

// The colours the window's labels take, as the tests compare them.
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kNavy(0, 0, 128);
inline const QColor kSolarTerm(0, 0, 192);
inline const QColor kHighlight(192, 192, 255);

// The clock the window asks for "now"; the tests set it.
class FakeClock final : public platform::Clock {
 public:
  QDateTime now{QDate(2006, 10, 30), QTime(14, 5, 9)};
  QDateTime Now() const override { return now; }
};

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "calvox-view-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A main window loaded as start-up loads it, for a clock the test sets first.
class MonthViewTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }

  void TearDown() override {
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The month view's start-up (clock line, today, grid, lists, panel), then the window is
  // shown; the timers have not fired.
  frmMain& Start(QDate today = QDate(2006, 10, 30), QTime time = QTime(14, 5, 9)) {
    clock.now = QDateTime(today, time);
    form = std::make_unique<frmMain>(clock);
    form->monthView()->WriteClockLine();
    form->monthView()->LoadToday();
    form->show();
    return *form;
  }

  // Starts the window and lets both one-shot passes run.
  frmMain& StartSettled(QDate today = QDate(2006, 10, 30)) {
    Start(today);
    Settle();
    return *form;
  }

  // Lets the event loop run until both one-shot timers have fired.
  void Settle() {
    QElapsedTimer waited;
    waited.start();
    while ((form->Timer9()->isActive() || form->Timer4()->isActive()) && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(2);
    }
    ASSERT_FALSE(form->Timer9()->isActive() || form->Timer4()->isActive()) << "the one-shot timers never fired";
    QCoreApplication::processEvents();
  }

  // A list selection, as the user makes it: the year first, then the month.
  void ChooseMonth(int year, int month) {
    form->cboyear()->SetListIndex(year - 1900);
    form->cbomonth()->SetListIndex(month - 1);
  }

  void ClickDay(int day) { QTest::mouseClick(form->lblnumber()[day - 1], Qt::LeftButton); }
  void ClickAnnotation(int day) { QTest::mouseClick(form->lblnumber()[day + 30], Qt::LeftButton); }

  static void MoveMouseOver(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }

  platform::Label* Day(int day) const { return form->lblnumber()[day - 1]; }
  platform::Label* Note(int day) const { return form->lblnumber()[day + 30]; }

  FakeClock clock;
  std::unique_ptr<frmMain> form;
};

inline QString Text(const platform::Label* label) { return label->Caption(); }
inline QString Text(const platform::Frame* frame) { return frame->Caption(); }

// A day cell's tooltip: the cell's own lines (the lunar date, the festivals), then what the
// almanac adds (the Moon's phase on its day, the ISO week).
inline QString CellTooltip(const QString& own, int year, int month, int day) {
  const QString almanac =
      QString::fromStdString(sheet::CellTooltipOf({}, engine::AlmanacOf(engine::DayNumberOf(year, month, day))));
  return own.isEmpty() ? almanac : own + QLatin1Char('\n') + almanac;
}

}  // namespace calvox::view::testing

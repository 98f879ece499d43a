#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "engine/DayNumber.h"
#include "engine/DayOptions.h"
#include "platform/Clock.h"

class QKeyEvent;

namespace calvox::view {

class AccessibleMonth;
class KeyboardFocus;
class frmMain;

// The month-view handlers of frmMain: grid layout, navigation and selection, the grid
// annotation pass, the today panel with its clock, and the selected-day detail pass.
// frmMain owns one MonthView; the start-up sequence runs the load steps below.
//
// The handlers talk to each other only through the form's controls and its calendar
// state, as the form's own procedures would; every calendar fact comes from the engine.
class MonthView : public QObject {
  Q_OBJECT
 public:
  MonthView(frmMain& form, const platform::Clock& clock);
  ~MonthView() override;

  // The clock line's text, written at start-up and by every tick of Timer1.
  void WriteClockLine();
  // The start-up's month view: today selected, grid laid out, lists filled and set,
  // panel header and today mode written, Timer4 armed.
  void LoadToday();

  // ---- grid, navigation and selection ----
  void FillMonthList();
  void FillYearList();
  void LayOutMonthGrid();
  void ShowDayCells(int count);
  void RefreshDayCells();
  void SelectTodayInLists();
  void ShowSelectedMonth();
  void SelectDay(int index);
  void SetPanelHeader(int year, int month, int day);

  // The list handlers (Click of cboyear and cbomonth).
  void cboyear_Click();
  void cbomonth_Click() { ShowSelectedMonth(); }

  bool YearListArmed() const { return yearListArmed_; }

  // ---- annotation, details, today ----
  void AnnotateMonthGrid();
  void ShowDayDetails();
  void ShowGregorianFestivals();
  void GoToToday();

  // Timer ticks: a one-shot timer stops itself before its pass runs.
  void Timer9_Timer();
  void Timer4_Timer();
  void Timer1_Timer() { WriteClockLine(); }

  // Hover on the today label and on the surround that restores its colour.
  void Label10_MouseMove();
  void Label9_MouseMove();

  // The keys of the month view; true when the key was one of them.
  bool HandleKey(const QKeyEvent& event);

  // The focus marks that show where the keyboard is.
  const KeyboardFocus& FocusMarks() const { return *keyboardFocus_; }

  // What the grid's tooltip says about the keys.
  static QString KeyboardHelpText();

  // The conventions the grid, the term list and the panel follow. A change redraws what is
  // already shown at once; a pass that is still due uses the new ones.
  const engine::DayOptions& DayOptions() const { return dayOptions_; }
  void SetDayOptions(const engine::DayOptions& options);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ListMonth() const;
  int ListYear() const;
  engine::CivilDate Today() const;
  engine::CivilDate SelectTodayAndLayOut();
  void KeepTodaySelected(const engine::CivilDate& today);
  // The year and month of MonthStart.
  engine::CivilDate ShownMonth() const;
  void WriteTodayDateLine(const engine::CivilDate& today);
  void WriteTodayWeekdayLine(const engine::CivilDate& today);
  void MoveSelectionBy(int days);
  void MoveMonthBy(int months);
  // The day menu of the selected day, at its cell, as a right-click on the cell opens it.
  void OpenSelectedDayMenu();

  frmMain& form_;
  const platform::Clock& clock_;
  bool yearListArmed_ = false;
  engine::DayOptions dayOptions_;
  std::unique_ptr<AccessibleMonth> accessible_;
  KeyboardFocus* keyboardFocus_ = nullptr;
};

}  // namespace calvox::view

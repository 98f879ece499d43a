#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "engine/DayNumber.h"
#include "engine/DayOptions.h"
#include "platform/Clock.h"
#include "view/MonthModel.h"

class QKeyEvent;

namespace calvox::sheet {
struct DaySheet;
}

namespace calvox::view {

class AccessibleMonth;
class KeyboardFocus;
class frmMain;

// The month-view handlers of frmMain: grid layout, navigation and selection, the grid
// annotation pass, the today panel with its clock, and the selected-day detail pass.
// frmMain owns one MonthView; the start-up sequence runs the load steps below.
//
// Every action (a click, a list, a key, "今天") changes the model first; the grid, the
// panel and the lists then mirror it, and no state is read back from a control. Every
// calendar fact comes from the engine.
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

  // The month on show and the selected day, which the grid, the panel and the lists mirror.
  const MonthModel& Model() const { return model_; }

  // ---- grid, navigation and selection ----
  void FillMonthList();
  void FillYearList();
  // A click on a cell's label: 0..30 the day numbers, 31..61 the lines under them.
  void SelectDay(int index);

  // The list handlers (Click of cboyear and cbomonth): a month the user chose.
  void cboyear_Click();
  void cbomonth_Click();

  // ---- annotation, details, today ----
  void AnnotateMonthGrid();
  void ShowDayDetails();
  // The panel of one day as its sheet has it (what the detail pass shows for the selection).
  void ShowSheet(const sheet::DaySheet& sheet);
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
  engine::CivilDate Today() const;
  // The month on show changes as the user asked (a list, a key): the grid is laid out
  // and the kept day number selected in it.
  void ChooseMonth(engine::YearMonth month);
  // Today's month laid out and today selected, in today mode, as start-up and "今天" leave it.
  void ShowToday();
  // The grid for the model's month: every cell reset and placed, the days the month
  // lacks hidden, Timer9 armed.
  void LayOutMonthGrid();
  // The selection as the model holds it: the panel emptied and hidden until Timer4's
  // detail pass, the mark on its cell, the panel header, the lists.
  void ShowSelection();
  // The panel's lines that the detail pass fills, emptied and hidden.
  void HidePanel();
  void ResetTermAndFestivalLines();
  void MarkSelectedCell();
  void WritePanelHeader(engine::DayNumber day);
  // The lists name the model's month; their handlers then find nothing to change.
  void MirrorLists();
  void LeaveTodayMode();
  void MoveFocusOffTheLists();
  void MoveSelectionBy(int days);
  void MoveMonthBy(int months);
  // The day menu of the selected day, at its cell, as a right-click on the cell opens it.
  void OpenSelectedDayMenu();

  frmMain& form_;
  const platform::Clock& clock_;
  MonthModel model_;
  engine::DayOptions dayOptions_;
  std::unique_ptr<AccessibleMonth> accessible_;
  KeyboardFocus* keyboardFocus_ = nullptr;
};

}  // namespace calvox::view

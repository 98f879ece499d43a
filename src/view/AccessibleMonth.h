#pragma once
#include "platform/Accessibility.h"

namespace calvox::view {

class frmMain;
class MonthModel;

// The month grid as a screen reader reads it: a table of seven columns under the weekday
// headers, a cell for every day on show, named with what the grid and the panel would show
// of that day ("12月19日 星期六，农历冬月十一，休"), and the selected day selected and, while
// the grid has the keyboard, focused. The facts come from the engine's record of the day,
// the holiday marks and the 纪念日, as the cells' own texts do.
class AccessibleMonth final : public platform::AccessibleGrid {
 public:
  AccessibleMonth(frmMain& form, const MonthModel& model);
  ~AccessibleMonth() override;

  AccessibleMonth(const AccessibleMonth&) = delete;
  AccessibleMonth& operator=(const AccessibleMonth&) = delete;

  // The spoken name of cell `index` (0 for the 1st of the month on show).
  QString NameOfDay(int index) const;

  QString Name() const override;
  int RowCount() const override;
  int ColumnCount() const override { return 7; }
  QWidget* HeaderAt(int column) const override;
  QWidget* CellAt(int row, int column) const override;
  bool PlaceOf(const QWidget* cell, int* row, int* column) const override;
  QString CellName(const QWidget* cell) const override;
  QRect CellRect(const QWidget* cell) const override;
  const QWidget* SelectedCell() const override;
  void SelectCell(QWidget* cell) override;

 private:
  int IndexOf(const QWidget* cell) const;

  frmMain& form_;
  const MonthModel& model_;
};

}  // namespace calvox::view

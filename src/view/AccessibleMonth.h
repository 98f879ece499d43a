#pragma once
#include <QList>
#include <span>

#include "platform/Accessibility.h"
#include "view/DayCells.h"

namespace calvox::view {

class HolidayMarks;
class MonthModel;
class MonthView;
class PersonalDates;

// The month grid as a screen reader reads it: a table of seven columns under the weekday
// headers, a cell for every day on show, named with what the grid and the panel would show
// of that day ("12月19日 星期六，农历冬月十一，休"), and the selected day selected and, while
// the grid has the keyboard, focused. The facts come from the engine's record of the day,
// the holiday marks and the 纪念日, as the cells' own texts do.
class AccessibleMonth final : public platform::AccessibleGrid {
 public:
  // `grid` is the widget that has the keyboard for the grid, `headers` the weekday headers
  // from Sunday; selecting a cell selects its day in `view`.
  AccessibleMonth(MonthView& view, const MonthModel& model, const DayCells& cells,
                  std::span<platform::Label* const, 7> headers, QWidget& grid, const HolidayMarks& marks,
                  const PersonalDates& dates);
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

  QList<QWidget*> Cells() const;
  QList<QWidget*> Headers() const;

  MonthView& view_;
  const MonthModel& model_;
  const DayCells& cells_;
  std::span<platform::Label* const, 7> headers_;
  QWidget& grid_;
  const HolidayMarks& marks_;
  const PersonalDates& dates_;
};

}  // namespace calvox::view

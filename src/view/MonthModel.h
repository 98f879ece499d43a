#pragma once
#include <optional>

#include "engine/DayNumber.h"
#include "engine/MonthGrid.h"

namespace calvox::view {

// The window's model: the month on show and the selected day, and which day stands in
// which cell of the grid. The grid, the panel and the year and month lists only mirror
// it; none of them is read back. Like QCalendarWidget's model, a setter that changes
// nothing returns false at once, so a list that is set to mirror the model and reports
// the change back leaves everything as it is.
//
// The selection keeps its day number across month changes. A month that lacks it (31
// after January, in February) selects nothing: the old selected day stays the panel's,
// the mark sits on the lacking day's hidden cell, and the next month change tries one day
// less.
class MonthModel {
 public:
  // The month on show; any month of a valid year (the clock may lie beyond the lists).
  engine::YearMonth Shown() const noexcept { return shown_; }
  // Its 1st, and its number of days [28, 31].
  engine::DayNumber MonthStart() const noexcept { return monthStart_; }
  int DaysShown() const noexcept { return days_; }

  // The selected day, which the panel describes; it may lie outside the month on show.
  engine::DayNumber Selected() const noexcept { return selected_; }
  // The selected day's index in the month on show, [0, DaysShown()); empty when it lies
  // in another month.
  std::optional<int> SelectedIndex() const noexcept { return IndexOf(selected_); }
  // [0, 30]: the cell that carries the selection mark, hidden when the month lacks its day.
  int MarkedIndex() const noexcept { return marked_; }
  // [1, 31]: the day number a month change selects.
  int KeptDay() const noexcept { return kept_; }

  // Shows the month and selects the kept day number in it. False when the month is
  // already on show or is none.
  bool ShowMonth(engine::YearMonth month) noexcept {
    if (month == shown_) return false;
    const auto days = engine::DaysInMonth(month.Month, month.Year);
    if (!days) return false;
    shown_ = month;
    monthStart_ = engine::DayNumberOf(month.Year, month.Month, 1);
    days_ = *days;
    marked_ = kept_ - 1;
    if (kept_ <= days_) {
      selected_ = monthStart_ + (kept_ - 1);
    } else {
      kept_ -= 1;
    }
    return true;
  }

  // Selects the day `index` of the month on show (0 for the 1st). False when it is
  // already selected or the month lacks it.
  bool Select(int index) noexcept {
    if (index < 0 || index >= days_) return false;
    const engine::DayNumber day = monthStart_ + index;
    if (day == selected_) return false;
    selected_ = day;
    marked_ = index;
    kept_ = index + 1;
    return true;
  }

  // Shows the day's month and selects the day; false when both were so already.
  bool ShowAndSelect(const engine::CivilDate& day) noexcept {
    const bool month = ShowMonth({day.Year, day.Month});
    const bool selected = Select(day.Day - 1);
    return month || selected;
  }

  // The index in the month on show of a day, [0, DaysShown()); empty for a day of
  // another month.
  std::optional<int> IndexOf(engine::DayNumber day) const noexcept {
    const engine::DayNumber index = day - monthStart_;
    if (days_ == 0 || index < 0 || index >= days_) return std::nullopt;
    return static_cast<int>(index);
  }

  // The cell of the grid a day of the month on show stands in, and the day a cell
  // holds: inverses, empty for a day of another month and for a cell outside the month.
  std::optional<engine::GridCell> CellOf(int index) const noexcept {
    if (index < 0 || index >= days_) return std::nullopt;
    return engine::GridCellOf(monthStart_, index);
  }
  std::optional<int> IndexAt(engine::GridCell cell) const noexcept {
    const auto index = engine::DayIndexAt(monthStart_, cell);
    if (!index || *index >= days_) return std::nullopt;
    return index;
  }
  // The number of the grid's rows the month fills, [4, 6]; 0 before a month is shown.
  int RowsShown() const noexcept { return days_ > 0 ? engine::GridCellOf(monthStart_, days_ - 1).Row + 1 : 0; }

 private:
  engine::YearMonth shown_{};
  engine::DayNumber monthStart_ = 0;
  int days_ = 0;  // 0 until a month is shown
  engine::DayNumber selected_ = 0;
  int marked_ = 0;
  int kept_ = 1;
};

}  // namespace calvox::view

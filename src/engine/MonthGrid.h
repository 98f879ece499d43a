#pragma once
#include <optional>

#include "engine/DayNumber.h"

namespace calvox::engine {

// The arithmetic of a month on show: how long it is, which cell of the seven-column grid
// (Sunday first) each of its days stands in, and where a move by days or months leads.
// The window only places labels and sets lists by these answers.

// The years the window's year list offers; a move never leaves them.
inline constexpr int kFirstListYear = 1900;
inline constexpr int kLastListYear = 2100;
constexpr bool IsListYear(int year) noexcept { return year >= kFirstListYear && year <= kLastListYear; }

struct YearMonth {
  int Year = 0;   // any year IsValidDate takes
  int Month = 0;  // [1, 12]
  friend constexpr bool operator==(const YearMonth&, const YearMonth&) = default;
};

// Every month has its days 1..28; only the days after them depend on the month.
inline constexpr int kShortestMonthLength = 28;

// The number of days of a month, [28, 31], by the Gregorian leap rule (1900 is no leap
// year, 2000 is); empty for a month that is not one.
constexpr std::optional<int> DaysInMonth(int month, int year) noexcept {
  if (!IsValidDate(year, month, 1)) return std::nullopt;
  const auto last = std::chrono::year_month_day_last{
      std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

// The day after `date` (a valid date), CivilDateOf(n + 1) for date = CivilDateOf(n), without
// going through the day count: for a caller that walks day by day (the dump), any year.
constexpr CivilDate NextCivilDate(const CivilDate& date) noexcept {
  if (date.Day < 28 || date.Day < *DaysInMonth(date.Month, date.Year)) return {date.Year, date.Month, date.Day + 1};
  if (date.Month < 12) return {date.Year, date.Month + 1, 1};
  return {date.Year + 1, 1, 1};
}

// The month `months` away; empty when it lies outside the list's years.
// Empty too when `from` is no month of the list's years.
constexpr std::optional<YearMonth> MonthMovedBy(YearMonth from, int months) noexcept {
  if (!IsListYear(from.Year) || from.Month < 1 || from.Month > 12) return std::nullopt;
  const int index = from.Year * 12 + (from.Month - 1) + months;  // months since January of year 0
  if (index < kFirstListYear * 12 || index >= (kLastListYear + 1) * 12) return std::nullopt;
  return YearMonth{index / 12, index % 12 + 1};
}

// The day `days` away from the selected day of a month on show. The selection may name a
// day that month lacks (31 after a change from January to February): the move starts
// from the month's last day. Empty when the month is none or the day lies outside the
// list's years.
constexpr std::optional<CivilDate> DayMovedBy(YearMonth shown, int selectedDay, int days) noexcept {
  const auto length = DaysInMonth(shown.Month, shown.Year);
  if (!length || selectedDay < 1) return std::nullopt;
  const int from = selectedDay < *length ? selectedDay : *length;  // [1, 31]
  const CivilDate to = CivilDateOf(DayNumberOf(shown.Year, shown.Month, from) + days);
  if (!IsListYear(to.Year)) return std::nullopt;
  return to;
}

// The cell of the grid a day of the month stands in: the column of its weekday, and the
// week of the month as the row.
struct GridCell {
  int Column = 0;  // [0, 6], 0 = Sunday
  int Row = 0;     // [0, 5]
  friend constexpr bool operator==(const GridCell&, const GridCell&) = default;
};

// `index` counts days from the 1st (0 for the 1st), [0, 30].
constexpr GridCell GridCellOf(DayNumber monthStart, int index) noexcept {
  const int slot = WeekdayOf(monthStart) - 1 + index;  // [0, 36]: cells before the 1st stay blank
  return {slot % 7, slot / 7};
}

// The inverse of GridCellOf: the index of the day standing in `cell`, empty for a cell
// before the 1st or after the 31st day.
constexpr std::optional<int> DayIndexAt(DayNumber monthStart, GridCell cell) noexcept {
  if (cell.Column < 0 || cell.Column > 6 || cell.Row < 0 || cell.Row > 5) return std::nullopt;
  const int index = cell.Row * 7 + cell.Column - (WeekdayOf(monthStart) - 1);  // [-6, 41]
  if (index < 0 || index > 30) return std::nullopt;
  return index;
}

static_assert(DaysInMonth(2, 1900) == 28 && DaysInMonth(2, 2000) == 29 && DaysInMonth(13, 2006) == std::nullopt);
static_assert(NextCivilDate({2024, 2, 28}) == CivilDate{2024, 2, 29} &&
              NextCivilDate({1999, 12, 31}) == CivilDate{2000, 1, 1});
static_assert(GridCellOf(DayNumberOf(2006, 4, 1), 1) == GridCell{0, 1});  // 1 April 2006 is a Saturday
static_assert(DayIndexAt(DayNumberOf(2006, 4, 1), {0, 1}) == 1 && !DayIndexAt(DayNumberOf(2006, 4, 1), {5, 0}));

}  // namespace calvox::engine

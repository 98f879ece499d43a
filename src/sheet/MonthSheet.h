#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Almanac.h"
#include "engine/CellAnnotation.h"
#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"
#include "holidays/HolidayCalendar.h"

namespace calvox::sheet {

// The grid's column heads, Sunday first, each in its weekday's colour.
inline constexpr std::array<std::string_view, 7> kWeekHeads{"日", "一", "二", "三", "四", "五", "六"};
constexpr engine::Rgb WeekHeadColourOf(int column) noexcept { return engine::WeekdayColourOf(column + 1); }

// The grid annotates 31 cells from the month's first day; those past the month's end are
// the next month's first days and stay hidden.
inline constexpr int kMonthCells = 31;

// One cell of the month as the grid and calvox month show it.
struct MonthCell {
  engine::DayNumber Day = 0;
  int Weekday = 0;                            // 1 = Sunday .. 7 = Saturday
  engine::CellAnnotation Annotation;          // the text under the day number and both colours
  std::string_view SolarTermName;             // the day's term, or empty
  std::optional<holidays::HolidayMark> Mark;  // with a holiday source, for the month's own days
};

// A solar term of the 31 days.
struct MonthTerm {
  std::string_view Name;
  engine::DayNumber Day = 0;
  bool InMonth = false;  // false for a term on one of the next month's first days
};

// One month: its cells, its terms and what the grid notes under them, put together in one
// walk over its days.
struct MonthSheet {
  engine::DayNumber Start = 0;
  int Days = 0;  // the month's own days, 28..31
  std::array<MonthCell, kMonthCells> Cells{};
  std::vector<MonthTerm> Terms;  // by day
  std::string TermList;          // Label13: "大雪：12月7日\r冬至：12月22日", the 31 days' terms
  bool InLunarRange = false;     // every day of the month has its lunar date
  bool Marked = false;           // some day of the month has a holiday mark
  std::string HolidayNotice;     // "2027年节假日安排尚未收录" for a year without an arrangement
};

// The month from monthStart, its first day. With a holiday calendar the days get their marks
// and the month its notice.
MonthSheet MonthSheetOf(engine::DayNumber monthStart, const engine::DayOptions& options = {},
                        holidays::HolidayCalendar* holidays = nullptr);

// A day cell's tooltip: the annotation's own lines, then the Moon's phase with its moment on
// the day of a phase, and the ISO week. Made on request: calvox month shows none.
std::string CellTooltipOf(std::string_view annotationTooltip, const engine::AlmanacDay& almanac);
std::string CellTooltipOf(const MonthCell& cell);

}  // namespace calvox::sheet

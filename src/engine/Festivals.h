#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {

// Festival markers of the panel's festival line.
inline constexpr std::string_view kLunarFestivalMarker = " ★";
inline constexpr std::string_view kGregorianFestivalMarker = " ☆";

// ---- Gregorian festivals ----
//
// One table holds every festival once: its date or weekday rule, its first year, its name in
// the panel and, for 26 of them, its short text in a grid cell with the day number's colour.

// The panel's names of the festivals that fall on the day, in table order.
std::vector<std::string_view> GregorianFestivalNamesOf(int year, int month, int day);

// " ☆" and the name of every festival that falls on the day, in table order; empty when none
// does. The panel puts it after the lunar festival text in Label5.
std::string LookUpGregorianFestivals(int year, int month, int day);

// A Gregorian festival as a grid cell shows it: its short text (in blue) and the colour
// its day number takes.
struct GregorianCellFestival {
  std::string_view Text;  // 元旦, 妇女节, 住房日, ...
  Rgb DayNumberColour;    // kRed or kBlue
};

// The cell festival of the day; of two on one day the later in the grid's checking order
// wins (1 October 2012: 国庆节 over 住房日).
std::optional<GregorianCellFestival> LookUpGregorianCellFestival(int year, int month, int day) noexcept;

namespace detail {
// Both look-ups of the day in one, for a caller that fills a record day after day: the
// names as GregorianFestivalNamesOf gives them into `names`, which is emptied first and so
// keeps its storage, and the cell festival as LookUpGregorianCellFestival gives it.
std::optional<GregorianCellFestival> LookUpGregorianFestivals(int year, int month, int day,
                                                              std::vector<std::string_view>& names);
}  // namespace detail

// ---- star signs ----

struct StarSign {
  std::string_view Name;  // 牡羊座 .. 双鱼座
  int Number = 0;         // 1..12, also the index of the sign's picture (Image1)
};

// The star sign of a month and day (every day of the year has exactly one).
StarSign LookUpStarSign(int month, int day) noexcept;

// ---- lunar festivals ----
//
// One table keyed by the lunar month and day: the panel's name and, for most, the grid's
// short name with its colour. A leap month never matches.

// New Year's Eve is the last day of 腊月: its 30th, or its 29th when the next day is 正月初一.
constexpr bool IsNewYearsEve(const LunarYmd& day, bool nextDayIsNewYear) noexcept {
  return day.Month == LunarMonthNumber{12} && (day.Day == 30 || (day.Day == 29 && nextDayIsNewYear));
}

// The same for a lunar date of the table, LunarDateOf gives it; the month's length is looked
// up only on a 29th of 腊月.
bool IsNewYearsEve(const LunarYmd& day) noexcept;

// Whether day n is New Year's Eve. False outside the supported range.
bool IsNewYearsEve(DayNumber n) noexcept;

// A lunar festival as a grid cell shows it, always bold.
struct LunarCellFestival {
  std::string_view Text;      // 春节, 元宵节, ..., 除夕
  Rgb Colour;                 // kRed, or kBlack for 中元节
  bool RedDayNumber = false;  // 春节 turns the day number red as well
};

struct LunarFestival {
  std::string_view PanelName;             // 春节（大年初一）
  std::optional<LunarCellFestival> Cell;  // empty: the cell shows the plain lunar day
};

// The festival of a lunar date, or null; newYearsEve as IsNewYearsEve answers it.
const LunarFestival* LunarFestivalOf(const LunarYmd& day, bool newYearsEve) noexcept;

// The panel's and the grid's look-ups on the numbers of a conversion; nextDayIsNewYear
// answers the 腊月廿九 rule.
std::string_view LookUpLunarFestival(const LunarYmd& day, bool nextDayIsNewYear) noexcept;
std::optional<LunarCellFestival> LookUpLunarCellFestival(const LunarYmd& day, bool nextDayIsNewYear) noexcept;

// The same two look-ups keyed by a lunar month-day text (正月初一 → 春节（大年初一）); for
// 腊月廿九 pass the next day's month-day text. A text that is no month-day (闰五月初五, "")
// has no festival.
std::string_view LookUpLunarFestival(std::string_view monthDayText, std::string_view nextDayMonthDayText = {}) noexcept;
std::optional<LunarCellFestival> LookUpLunarCellFestival(std::string_view monthDayText,
                                                         std::string_view nextDayMonthDayText = {}) noexcept;

// The panel's LunarFestivalText of day n: " ★" and the name, or empty (also outside the
// supported range, tested on the Gregorian date).
std::string LunarFestivalTextOf(DayNumber n);

}  // namespace calvox::engine

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {

// ---- Gregorian festivals ----

// " ☆" and the name of every festival of the full table that falls on the day, in table
// order; empty when none does. The panel puts it after the lunar festival text in Label5.
std::string LookUpGregorianFestivals(int year, int month, int day);

// The same festivals as bare names, in table order.
std::vector<std::string_view> GregorianFestivalNamesOf(int year, int month, int day);

// A Gregorian festival as a grid cell shows it: its short text (in blue) and the colour
// its day number takes.
struct GregorianCellFestival {
  std::string_view Text;  // 元旦, 妇女节, 住房日, ...
  Rgb DayNumberColour;    // kRed or kBlue
};

// The cell festival of the day; of two on one day the later in table order wins
// (1 October 2012: 国庆节 over 住房日).
std::optional<GregorianCellFestival> LookUpGregorianCellFestival(int year, int month, int day) noexcept;

// ---- star signs ----

struct StarSign {
  std::string_view Name;  // 牡羊座 .. 双鱼座
  int Number = 0;         // 1..12, also the index of the sign's picture (Image1)
};

// The star sign of a month and day (every day of the year has exactly one).
StarSign LookUpStarSign(int month, int day) noexcept;

// ---- lunar festivals ----

// The panel's festival name for a lunar month-day text (正月初一 → 春节（大年初一）), or an empty
// text. For 腊月廿九 pass the next day's month-day text: the 29th is 除夕 only when the next
// day is 正月初一.
std::string_view LookUpLunarFestival(std::string_view monthDayText, std::string_view nextDayMonthDayText = {}) noexcept;

// A lunar festival as a grid cell shows it, always bold.
struct LunarCellFestival {
  std::string_view Text;       // 春节, 元宵节, ..., 除夕
  Rgb Colour;                  // kRed, or kBlack for 中元节
  bool RedDayNumber = false;   // 春节 turns the day number red as well
};

// The grid's festival for a lunar month-day text, with the same 腊月廿九 rule.
std::optional<LunarCellFestival> LookUpLunarCellFestival(std::string_view monthDayText,
                                                         std::string_view nextDayMonthDayText = {}) noexcept;

// The same two look-ups on the numbers of a conversion, as fast as the grid and the dump
// need them; nextDayIsNewYear answers the 腊月廿九 rule. A leap month never matches.
std::string_view LookUpLunarFestival(const LunarNumbers& day, bool nextDayIsNewYear) noexcept;
std::optional<LunarCellFestival> LookUpLunarCellFestival(const LunarNumbers& day, bool nextDayIsNewYear) noexcept;

// Whether day n is New Year's Eve: 腊月三十, or 腊月廿九 followed by 正月初一 (converted, not read
// from the year table, so 2050-01-22 counts). False outside the supported range.
bool IsNewYearsEve(DayNumber n) noexcept;

// The panel's LunarFestivalText of day n: " ★" and the name, or empty (also outside the
// supported range, tested on the Gregorian date).
std::string LunarFestivalTextOf(DayNumber n);

}  // namespace calvox::engine

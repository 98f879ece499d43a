#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

inline constexpr std::array<std::string_view, 24> SolarTermNames{
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// Minutes from the year's 小寒 to each term.
inline constexpr std::array<int, 24> SolarTermMinutes{0,      21208,  42467,  63836,  85337,  107014, 128867, 150921,
                                                      173149, 195551, 218072, 240693, 263343, 285989, 308563, 331033,
                                                      353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758};

// The formula's solar terms: the moment 1900-01-06 02:05 plus 525948.76 minutes a year plus
// the term's minutes, rounded to the whole minute. The sky's terms are AstronomicalTerms.h;
// the terms under the way the user chose, ChosenSolarTerms.h.

// The formula's day of term `index` (0 = 小寒 .. 23 = 冬至) of Gregorian year `year`
// (1..9999).
DayNumber FormulaTermDay(int year, int index) noexcept;

namespace detail {
// The formula's term on day n for a caller that knows the day's Gregorian year, as a plain
// number: -1 when no term falls on the day. (It runs for every day of a dump, and GCC returns
// an optional through memory, which costs more than the look-up itself.)
int FormulaTermIndexInYear(DayNumber n, int year) noexcept;

// The formula's moment of term `index` of `year`: whole minutes from day 0, 00:00.
std::int64_t FormulaTermMinute(int year, int index) noexcept;
}  // namespace detail

}  // namespace calvox::engine

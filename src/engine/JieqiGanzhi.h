#pragma once
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"

namespace calvox::engine {

// The stem-branch year and month as the almanacs (黄历, 八字) count them: the year begins on
// the day of 立春, each month on the day of its 节 (立春, 惊蛰, 清明, 立夏, 芒种, 小暑, 立秋,
// 白露, 寒露, 立冬, 大雪, 小寒). The days of the 节 are those the terms are shown on in the
// same mode, so that the pairs change on the day the grid, the panel and the command line name
// the 节 (the formula's day can be a day off the sky's). The day on which a 节 falls already
// belongs to the new month. The day's own pair does not depend on any of this.
struct JieqiYearMonth {
  int Year = 0;   // the Gregorian year whose 立春 began the stem-branch year
  int Month = 0;  // [0, 11]: 0 the 寅 month from 立春 .. 10 the 子 month from 大雪, 11 the 丑 month from 小寒
  friend constexpr bool operator==(const JieqiYearMonth&, const JieqiYearMonth&) = default;
};

JieqiYearMonth JieqiYearMonthOf(DayNumber n, SolarTermMode mode) noexcept;

// The year's pair [0, 59] (0 甲子) and the month's count [0, 59] from a 甲寅 month, as
// LunarConversion's text tables index them.
constexpr int JieqiYearPair(const JieqiYearMonth& ym) noexcept { return ((ym.Year - 4) % 60 + 60) % 60; }
constexpr int JieqiMonthPair(const JieqiYearMonth& ym) noexcept {
  return (((ym.Year - 1888) * 12 + ym.Month) % 60 + 60) % 60;  // 1888's 寅 month is 甲寅
}

static_assert(JieqiYearPair({1984, 0}) == 0);
static_assert(JieqiMonthPair({1984, 0}) == 12);  // 丙寅: stem 2, counted from 甲寅

}  // namespace calvox::engine

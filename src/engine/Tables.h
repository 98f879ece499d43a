#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/DayNumber.h"
#include "engine/LunarYearTable.h"

namespace calvox::engine {

inline constexpr std::array<std::string_view, 10> HeavenlyStems{"甲", "乙", "丙", "丁", "戊",
                                                                "己", "庚", "辛", "壬", "癸"};

// The animal at index k belongs to the branch at index k.
inline constexpr std::array<std::string_view, 12> EarthlyBranches{"子", "丑", "寅", "卯", "辰", "巳",
                                                                  "午", "未", "申", "酉", "戌", "亥"};
inline constexpr std::array<std::string_view, 12> ZodiacAnimals{"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                                "马", "羊", "猴", "鸡", "狗", "猪"};

// Index 1..30 is the lunar day; index 0 is never produced by a conversion.
inline constexpr std::array<std::string_view, 31> LunarDayNames{
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// Index 1..12 is the lunar month; the names carry no "月".
inline constexpr std::array<std::string_view, 13> LunarMonthNames{"*",  "正", "二", "三", "四", "五", "六",
                                                                  "七", "八", "九", "十", "冬", "腊"};

// LunarYearCodes (LunarYearTable.h) holds one code per lunar year 1900..2101:
//
//   bits 19..16  L, the month the leap month follows (0: no leap month)
//   bits 15..13  always 0
//   bits 12..0   month lengths, first month in bit K-1, last in bit 0 (set: 30 days, clear: 29)
//
// K, the number of months, is 13 when the code is 4095 or more, else 12. In a 13-month
// year the order is months 1..L, the leap month, months L+1..12.
//
// The codes are computed from the Sun and the Moon by the rules of the official calendar
// (GB/T 33661-2017), and a test regenerates them. 2033 reads 0xB095D, not the widely copied
// 0x7095D: that year's leap month follows the eleventh month (2033-12-22 to 2034-01-19), not
// the seventh. Lunar 2101 is there only for the look-ahead from the last day of 2100 (New
// Year's Eve); conversions end with lunar 2100.
inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2100;  // the last year of the lunar range; 2101 is the look-ahead slot

// Decoding one year code.
constexpr int LeapMonthOf(std::uint32_t code) noexcept { return static_cast<int>(code >> 16); }
constexpr int MonthCountOf(std::uint32_t code) noexcept { return code < 4095 ? 12 : 13; }
// position 1..MonthCountOf(code), in calendar order (the leap month counts as a position)
constexpr int MonthLengthOf(std::uint32_t code, int position) noexcept {
  return 29 + static_cast<int>((code >> (MonthCountOf(code) - position)) & 1U);
}
constexpr int YearLengthOf(std::uint32_t code) noexcept {
  int days = 0;
  for (int p = 1; p <= MonthCountOf(code); ++p) days += MonthLengthOf(code, p);
  return days;
}
// The leap month of a lunar year, 1..12; 0 for a year without one, or outside the table.
constexpr int LeapMonthIn(int lunarYear) noexcept {
  if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear) return 0;
  return LeapMonthOf(LunarYearCodes[static_cast<std::size_t>(lunarYear - kFirstLunarYear)]);
}

namespace detail {
constexpr bool CodesAreWellFormed() {
  int leapYears = 0;
  long days = 0;
  for (std::size_t i = 0; i < LunarYearCodes.size(); ++i) {
    const auto c = LunarYearCodes[i];
    const int leap = LeapMonthOf(c);
    if ((c & 0xE000U) != 0) return false;  // bits 13..15 clear
    if (leap > 12) return false;           // a leap month follows a real month
    if ((leap != 0) != (MonthCountOf(c) == 13)) return false;
    if (i + kFirstLunarYear > static_cast<std::size_t>(kLastLunarYear)) continue;
    if (leap != 0) ++leapYears;
    days += YearLengthOf(c);
  }
  return leapYears == 74 && days == kLastLunarDay - kFirstLunarDay + 1;
}
}  // namespace detail
static_assert(detail::CodesAreWellFormed(), "the year codes must describe 74 leap years and every day to 2101-01-28");
static_assert(YearLengthOf(LunarYearCodes[0]) == 384 && YearLengthOf(LunarYearCodes[1]) == 354);
static_assert(YearLengthOf(LunarYearCodes[106]) == 385 && YearLengthOf(LunarYearCodes[149]) == 355);
static_assert(YearLengthOf(LunarYearCodes[133]) == 384 && LeapMonthOf(LunarYearCodes[133]) == 11);
static_assert(LeapMonthIn(2006) == 7 && LeapMonthIn(2007) == 0 && LeapMonthIn(1899) == 0 && LeapMonthIn(2101) == 0);
static_assert(LunarYearCodes.size() == 202, "the codes of lunar 1900 .. 2100 and the look-ahead year 2101");

}  // namespace calvox::engine

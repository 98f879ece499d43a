#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

inline constexpr std::array<std::string_view, 10> HeavenlyStems{
    "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};

// The animal at index k belongs to the branch at index k.
inline constexpr std::array<std::string_view, 12> EarthlyBranches{
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
inline constexpr std::array<std::string_view, 12> ZodiacAnimals{
    "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};

// Index 1..30 is the lunar day; index 0 is never produced by a conversion.
inline constexpr std::array<std::string_view, 31> LunarDayNames{
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// Index 1..12 is the lunar month; the names carry no "月".
inline constexpr std::array<std::string_view, 13> LunarMonthNames{
    "*", "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};

// One code per lunar year 1900..2049, slot 150 (2050) reads as 0:
//
//   bits 19..16  L, the month the leap month follows (0: no leap month)
//   bits 15..13  always 0
//   bits 12..0   month lengths, first month in bit K-1, last in bit 0 (set: 30 days, clear: 29)
//
// K, the number of months, is 13 when the code is 4095 or more, else 12. In a 13-month
// year the order is months 1..L, the leap month, months L+1..12.
//
// 2033 reads 0xB095D, not the widely copied 0x7095D: the official calendar (GB/T 33661-2017)
// puts that year's leap month after the eleventh month (2033-12-22 to 2034-01-19), not after
// the seventh. Only the leap month number differs; the month lengths are the same.
inline constexpr std::array<std::uint32_t, 151> LunarYearCodes{
    0x8096D, 0x4AE,   0xA57,   0x50A4D, 0xD26,   0xD95,   0x40D55, 0x56A,   0x9AD,   0x2095D,  // 1900
    0x4AE,   0x6149B, 0xA4D,   0xD25,   0x51AA5, 0xB54,   0xD6A,   0x212DA, 0x95B,   0x70937,  // 1910
    0x497,   0xA4B,   0x5164B, 0x6A5,   0x6D4,   0x415B5, 0x2B6,   0x957,   0x2092F, 0x497,    // 1920
    0x60C96, 0xD4A,   0xEA5,   0x50DA9, 0x5AD,   0x2B6,   0x3126E, 0x92E,   0x7192D, 0xC95,    // 1930
    0xD4A,   0x61B4A, 0xB55,   0x56A,   0x4155B, 0x25D,   0x92D,   0x2192B, 0xA95,   0x71695,  // 1940
    0x6CA,   0xB55,   0x50AB5, 0x4DA,   0xA5B,   0x30A57, 0x52B,   0x8152A, 0xE95,   0x6AA,    // 1950
    0x615AA, 0xAB5,   0x4B6,   0x414AE, 0xA57,   0x526,   0x31D26, 0xD95,   0x70B55, 0x56A,    // 1960
    0x96D,   0x5095D, 0x4AD,   0xA4D,   0x41A4D, 0xD25,   0x81AA5, 0xB54,   0xB6A,   0x612DA,  // 1970
    0x95B,   0x49B,   0x41497, 0xA4B,   0xA164B, 0x6A5,   0x6D4,   0x615B4, 0xAB6,   0x957,    // 1980
    0x5092F, 0x497,   0x64B,   0x30D4A, 0xEA5,   0x80D65, 0x5AC,   0xAB6,   0x5126D, 0x92E,    // 1990
    0xC96,   0x41A95, 0xD4A,   0xDA5,   0x20B55, 0x56A,   0x7155B, 0x25D,   0x92D,   0x5192B,  // 2000
    0xA95,   0xB4A,   0x416AA, 0xAD5,   0x90AB5, 0x4BA,   0xA5B,   0x60A57, 0x52B,   0xA93,    // 2010
    0x40E95, 0x6AA,   0xAD5,   0x209B5, 0x4B6,   0x614AE, 0xA4E,   0xD26,   0x51D26, 0xD53,    // 2020
    0x5AA,   0x30D6A, 0x96D,   0xB095D, 0x4AD,   0xA4D,   0x61A4B, 0xD25,   0xD52,   0x51B54,  // 2030
    0xB5A,   0x56D,   0x2095B, 0x49B,   0x71497, 0xA4B,   0xAA5,   0x516A5, 0x6D2,   0xADA,    // 2040
    0};                                                                                     // 2050

inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2049;  // the last year of the table; 2050 is slot 150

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
  for (std::size_t i = 0; i < 150; ++i) {
    const auto c = LunarYearCodes[i];
    const int leap = LeapMonthOf(c);
    if ((c & 0xE000U) != 0) return false;              // bits 13..15 clear
    if (leap > 12) return false;                       // a leap month follows a real month
    if ((leap != 0) != (MonthCountOf(c) == 13)) return false;
    if (leap != 0) ++leapYears;
    days += YearLengthOf(c);
  }
  return leapYears == 55 && days == kLastLunarDay - kFirstLunarDay + 1;
}
}  // namespace detail
static_assert(detail::CodesAreWellFormed(), "the year codes must describe 55 leap years and every day to 2050-01-22");
static_assert(YearLengthOf(LunarYearCodes[0]) == 384 && YearLengthOf(LunarYearCodes[1]) == 354);
static_assert(YearLengthOf(LunarYearCodes[106]) == 385 && YearLengthOf(LunarYearCodes[149]) == 355);
static_assert(YearLengthOf(LunarYearCodes[133]) == 384 && LeapMonthOf(LunarYearCodes[133]) == 11);
static_assert(LeapMonthIn(2006) == 7 && LeapMonthIn(2007) == 0 && LeapMonthIn(1899) == 0 && LeapMonthIn(2050) == 0);
static_assert(LunarYearCodes.size() == 151 && LunarYearCodes[150] == 0, "150 codes and the empty slot of 2050");
static_assert(YearLengthOf(LunarYearCodes[150]) == 348);

}  // namespace calvox::engine

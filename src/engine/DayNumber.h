#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace calvox::engine {

// A date is a count of whole days since 1899-12-30 (day 0); 1900-01-31 is day 32.
// Every Gregorian conversion goes through std::chrono::sys_days.
using DayNumber = std::int32_t;

inline constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / std::chrono::December / 30};

// A Gregorian date as plain integers, for callers that show or compare its parts.
struct CivilDate {
  int Year = 0;   // [1, 9999] for the dates the program handles
  int Month = 0;  // [1, 12]
  int Day = 0;    // [1, 31]
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

constexpr DayNumber DayNumberOf(std::chrono::year_month_day ymd) noexcept {
  return static_cast<DayNumber>((std::chrono::sys_days{ymd} - kDayZero).count());
}

// Precondition: IsValidDate(year, month, day).
constexpr DayNumber DayNumberOf(int year, int month, int day) noexcept {
  return DayNumberOf(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)});
}

constexpr std::chrono::year_month_day YearMonthDayOf(DayNumber n) noexcept {
  return std::chrono::year_month_day{kDayZero + std::chrono::days{n}};
}

constexpr CivilDate CivilDateOf(DayNumber n) noexcept {
  const auto ymd = YearMonthDayOf(n);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The `ok()` test of a year, month and day: 2006-02-30 and 2006-13-01 are not dates.
constexpr bool IsValidDate(int year, int month, int day) noexcept {
  if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
          std::chrono::day{static_cast<unsigned>(day)})
      .ok();
}

// Weekday number, 1 = Sunday .. 7 = Saturday; the true weekday also before day 0.
// For n >= 0 this is ((n + 6) mod 7) + 1.
constexpr int WeekdayOf(DayNumber n) noexcept {
  return static_cast<int>(std::chrono::weekday{kDayZero + std::chrono::days{n}}.c_encoding()) + 1;
}

// The weekday line's names, indexed by the weekday number 1..7 (slot 0 is unused and empty).
inline constexpr std::array<std::string_view, 8> WeekdayNames{"",       "星期日", "星期一", "星期二",
                                                              "星期三", "星期四", "星期五", "星期六"};

// Lunar dates exist from 1900-01-31 (day 32) to 2101-01-28, the last day of lunar 2100, both
// included.
inline constexpr DayNumber kFirstLunarDay = 32;
inline constexpr DayNumber kLastLunarDay = DayNumberOf(2101, 1, 28);

// The supported-range test every view step makes on the Gregorian year, month and day
// before it asks for a lunar conversion: the grid then leaves the cell's lunar text empty,
// the panel hides its lunar labels.
constexpr bool IsInLunarRange(int year, int month, int day) noexcept {
  if (year < 1900 || year > 2101) return false;
  if (year == 1900) return month > 1 || day >= 31;
  if (year == 2101) return month == 1 && day <= 28;
  return true;
}
constexpr bool IsInLunarRange(DayNumber n) noexcept { return n >= kFirstLunarDay && n <= kLastLunarDay; }

// The supported range in words, and the notice that the window (Label6) and the command line
// show with it.
inline constexpr std::string_view kLunarRangeText = "农历查询界限为1900年1月31日至2101年1月28日";

namespace detail {
// A text joined at compile time, for notices made of named parts.
template <std::size_t Capacity>
struct JoinedText {
  char Chars[Capacity]{};
  std::size_t Size = 0;
  constexpr explicit JoinedText(std::initializer_list<std::string_view> parts) {
    for (const auto part : parts)
      for (const char c : part) Chars[Size++] = c;
  }
  constexpr std::string_view View() const noexcept { return {Chars, Size}; }
};
inline constexpr JoinedText<96> kRangeNoticeText{"提示:本程序", kLunarRangeText, "。"};
}  // namespace detail

inline constexpr std::string_view kRangeNotice = detail::kRangeNoticeText.View();

static_assert(DayNumberOf(1900, 1, 31) == 32);
static_assert(DayNumberOf(1900, 1, 1) == 2 && WeekdayOf(2) == 2);
static_assert(WeekdayOf(0) == 7 && WeekdayOf(32) == 4);
static_assert(WeekdayOf(kLastLunarDay) == 6);

}  // namespace calvox::engine

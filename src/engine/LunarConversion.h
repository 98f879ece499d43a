#pragma once
#include <optional>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

// A month of the lunar year: its number 1..12 and whether it is the leap month that repeats
// that number. It is never an int: a leap month is not a negative number, and a month
// compares only with a month.
class LunarMonthNumber {
 public:
  constexpr LunarMonthNumber() noexcept = default;
  constexpr explicit LunarMonthNumber(int number, bool leap = false) noexcept : number_(number), leap_(leap) {}
  constexpr int number() const noexcept { return number_; }  // [1, 12] when ok()
  constexpr bool leap() const noexcept { return leap_; }
  constexpr bool ok() const noexcept { return number_ >= 1 && number_ <= 12; }
  friend constexpr bool operator==(const LunarMonthNumber&, const LunarMonthNumber&) = default;

 private:
  int number_ = 0;
  bool leap_ = false;
};

// A lunar date: year, month and day. ok() says only that the parts are in their ranges;
// whether the year has that month and the month that day, DayNumberOf answers.
struct LunarYmd {
  int Year = 0;  // [kFirstLunarYear, kLastLunarYear] for a date of the table
  LunarMonthNumber Month;
  int Day = 0;  // [1, 30]
  constexpr bool ok() const noexcept { return Month.ok() && Day >= 1 && Day <= 30; }
  friend constexpr bool operator==(const LunarYmd&, const LunarYmd&) = default;
};

// Day n as a lunar date; empty outside the lunar range [kFirstLunarDay, kLastLunarDay].
// Constant time.
std::optional<LunarYmd> LunarDateOf(DayNumber n) noexcept;

// The inverse of LunarDateOf: the day of a lunar date; empty when the year lies outside the
// lunar range or has no such month (a leap month it lacks) or the month no such day (the
// 30th of a 29-day month).
std::optional<DayNumber> DayNumberOf(const LunarYmd& date) noexcept;

// The lunar date of the day after `day`, a date as LunarDateOf gives it: LunarDateOf(n + 1)
// for day = *LunarDateOf(n). It looks the month up only on a 29th or 30th, so that a caller
// walking day by day converts nothing on most days. Empty when the day is no date of the
// table or the next day lies outside the lunar range.
std::optional<LunarYmd> NextLunarDay(const LunarYmd& day) noexcept;

// Every lunar month has at least this many days, so that before its 29th the next day is
// the same month's.
inline constexpr int kShortestLunarMonth = 29;

// One lunar month of the table: the day it begins and its length.
struct LunarMonthSpan {
  DayNumber Start = 0;
  int Length = 0;  // 29 or 30
  friend constexpr bool operator==(const LunarMonthSpan&, const LunarMonthSpan&) = default;
};

// Month `month` of lunar year `lunarYear` of the lunar range; empty when the year lies
// outside it or has no such month (a leap month it lacks).
std::optional<LunarMonthSpan> LunarMonthOf(int lunarYear, LunarMonthNumber month) noexcept;

// Whether day n lies in a lunar month whose new moon falls minutes from midnight on a
// predicted ΔT (2057 九月, 2089 八月, 2097 七月): the table follows the published day, but
// the month may begin a day later, and each of its days then has the lunar day before.
bool LunarMonthIsUncertain(DayNumber n) noexcept;

// A lunar date with its four texts, as views into the engine's constant tables, which stay
// valid for the whole run: a conversion that copies nothing. The view copies the texts into
// the panel (Label4, Label3, Label14).
struct LunarDateTexts {
  LunarYmd Date;
  std::string_view LunarYearText;      // 丙戌(狗)年
  std::string_view LunarMonthDayText;  // 闰七月初一, 腊月廿九
  std::string_view MonthGanzhiText;    // 戊戌月 (follows the lunar months, not the solar terms)
  std::string_view DayGanzhiText;      // 壬辰日
};

// Day n's lunar date with its texts; empty outside the lunar range, where LunarDateOf is.
std::optional<LunarDateTexts> LunarDateTextsOf(DayNumber n) noexcept;

namespace detail {
// The texts of day n into `texts`, for a caller that has its Gregorian and its lunar date at
// hand, *LunarDateOf(n), and a value to fill in place (a record filled day after day: a
// returned value would be copied once more).
void FillLunarDateTexts(DayNumber n, const CivilDate& date, const LunarYmd& lunar, LunarDateTexts& texts) noexcept;

// The constant texts the conversion hands out: the year text of pair `pair` (0 甲子(鼠)年 ..
// 59 癸亥(猪)年), and the month text of the `monthPair`-th month counted from a 甲寅 month
// (0 甲寅月, 1 乙卯月 .. 59 癸丑月).
std::string_view YearTextOfPair(int pair) noexcept;
std::string_view MonthGanzhiTextOfPair(int monthPair) noexcept;
// The day's stem-branch text of any day n, 壬辰日.
std::string_view DayGanzhiTextOf(DayNumber n) noexcept;
}  // namespace detail

}  // namespace calvox::engine

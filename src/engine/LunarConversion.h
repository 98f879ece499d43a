#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

// The last day the year table can convert, the last of lunar 2101. Lunar 2101 lies outside
// the supported range; only the New Year's Eve look-ahead from 2101-01-28 reaches into it.
inline constexpr DayNumber kLastConvertibleDay = DayNumberOf(2102, 2, 16);

// The lunar date in numbers.
struct LunarNumbers {
  int LunarYear = 0;   // [1900, 2101]
  int LunarMonth = 0;  // [1, 12]; a leap month negated, -7 is the leap seventh month
  int LunarDay = 0;    // [1, 30]
  friend constexpr bool operator==(const LunarNumbers&, const LunarNumbers&) = default;
};

// The seven results of one conversion.
struct LunarDate {
  int LunarYear = 0;
  int LunarMonth = 0;
  int LunarDay = 0;
  std::string LunarYearText;      // 丙戌(狗)年
  std::string LunarMonthDayText;  // 闰七月初一, 腊月廿九
  std::string MonthGanzhiText;    // 戊戌月 (follows the lunar months, not the solar terms)
  std::string DayGanzhiText;      // 壬辰日
};

// The same seven results with the texts as views into the engine's constant tables, which
// stay valid for the whole run: a conversion that copies nothing.
struct LunarDateView {
  int LunarYear = 0;
  int LunarMonth = 0;
  int LunarDay = 0;
  std::string_view LunarYearText;
  std::string_view LunarMonthDayText;
  std::string_view MonthGanzhiText;
  std::string_view DayGanzhiText;
};

// Day n in lunar numbers; empty before 1900-01-31 and after kLastConvertibleDay.
// Constant time.
std::optional<LunarNumbers> LunarNumbersOf(DayNumber n) noexcept;

// The lunar date of the day after `day`, a date of lunar years 1900..2100 as LunarNumbersOf
// gives it: LunarNumbersOf(n + 1) for day = *LunarNumbersOf(n). It looks the month up only
// on a 29th or 30th, so that a caller walking day by day converts nothing on most days.
// Empty when the day is no date of those years.
std::optional<LunarNumbers> NextLunarDay(const LunarNumbers& day) noexcept;

// Every lunar month has at least this many days, so that before its 29th the next day is
// the same month's.
inline constexpr int kShortestLunarMonth = 29;

// Day n's lunar date with its four texts; empty before 1900-01-31 and after
// kLastConvertibleDay. The view copies the texts into the panel (Label4, Label3, Label14);
// callers test IsInLunarRange first, as the window does.
std::optional<LunarDate> ConvertToLunar(DayNumber n);

// ConvertToLunar without copies; empty where ConvertToLunar is.
std::optional<LunarDateView> ViewLunarDate(DayNumber n) noexcept;

namespace detail {
// ViewLunarDate for a caller that has the Gregorian date of day n at hand.
std::optional<LunarDateView> ViewLunarDate(DayNumber n, const CivilDate& date) noexcept;
// The same into `view`, for a caller that also has day n's lunar numbers, *LunarNumbersOf(n),
// and a view to fill in place (a record filled day after day: a returned view would be
// copied once more).
void FillLunarDateView(DayNumber n, const CivilDate& date, const LunarNumbers& numbers, LunarDateView& view) noexcept;

// The constant texts the conversion hands out: the year text of pair `pair` (0 甲子(鼠)年 ..
// 59 癸亥(猪)年), and the month text of the `monthPair`-th month counted from a 甲寅 month
// (0 甲寅月, 1 乙卯月 .. 59 癸丑月).
std::string_view YearTextOfPair(int pair) noexcept;
std::string_view MonthGanzhiTextOfPair(int monthPair) noexcept;
// The day's stem-branch text of any day n, 壬辰日.
std::string_view DayGanzhiTextOf(DayNumber n) noexcept;
}  // namespace detail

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
  int Day = 0;   // [1, 30]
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

// Whether day n lies in a lunar month whose new moon falls minutes from midnight on a
// predicted ΔT (2057 九月, 2089 八月, 2097 七月): the table follows the published day, but
// the month may begin a day later, and each of its days then has the lunar day before.
bool LunarMonthIsUncertain(DayNumber n) noexcept;

// One lunar month of the table: the day it begins and its length.
struct LunarMonthSpan {
  DayNumber Start = 0;
  int Length = 0;  // 29 or 30
  friend constexpr bool operator==(const LunarMonthSpan&, const LunarMonthSpan&) = default;
};

// Month `month` (1..12; negated for the leap month that follows it) of lunar year
// `lunarYear` 1900..2100; empty when the year is outside the supported range or has no such
// month (a leap month it lacks). The inverse of LunarNumbersOf.
std::optional<LunarMonthSpan> LunarMonthOf(int lunarYear, int month) noexcept;

}  // namespace calvox::engine

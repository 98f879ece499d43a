#include "engine/LunarConversion.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/PublishedLunarMonths.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// Every lunar month of the table in calendar order, with the day it begins. Built once at
// compile time from the year codes, it gives the same results as walking the codes from
// 1900 month by month, in constant time.
struct MonthEntry {
  DayNumber Start = 0;
  std::int16_t Year = 0;
  std::int8_t Number = 0;  // [1, 12]
  bool Leap = false;       // the leap month that repeats Number
  std::int8_t Length = 0;  // 29 or 30
};

constexpr std::size_t kMonthCount = [] {
  std::size_t count = 0;
  for (auto code : LunarYearCodes) count += static_cast<std::size_t>(MonthCountOf(code));
  return count;
}();

// kMonths[kMonthCount] is a sentinel: the first day the table cannot convert.
constexpr auto kMonths = [] {
  std::array<MonthEntry, kMonthCount + 1> months{};
  DayNumber start = kFirstLunarDay;
  std::size_t j = 0;
  for (std::size_t i = 0; i < LunarYearCodes.size(); ++i) {
    const auto code = LunarYearCodes[i];
    const int count = MonthCountOf(code);
    const int leap = LeapMonthOf(code);
    for (int q = 1; q <= count; ++q) {
      // In a year of 13 months the leap month is the one after month `leap`.
      const bool isLeap = count == 13 && q == leap + 1;
      const int number = count == 13 && q > leap ? q - 1 : q;  // [1, 12]
      const int length = MonthLengthOf(code, q);
      months[j++] = {start, static_cast<std::int16_t>(kFirstLunarYear + static_cast<int>(i)),
                     static_cast<std::int8_t>(number), isLeap, static_cast<std::int8_t>(length)};
      start += length;
    }
  }
  months[j] = {start, 0, 0, false, 0};
  return months;
}();

static_assert(kMonths[8].Number == 8 && kMonths[8].Leap && kMonths[8].Start == DayNumberOf(1900, 9, 24));
static_assert(
    [] {
      for (std::size_t j = 0; j < kMonthCount; ++j)
        if (kMonths[j].Length < kShortestLunarMonth) return false;
      return true;
    }(),
    "no month of the table is shorter than the shortest lunar month");

// kYearFirstMonth[i] is the index in kMonths of the first month of lunar year 1900 + i.
constexpr auto kYearFirstMonth = [] {
  std::array<std::size_t, LunarYearCodes.size()> first{};
  std::size_t j = 0;
  for (std::size_t i = 0; i < LunarYearCodes.size(); ++i) {
    first[i] = j;
    j += static_cast<std::size_t>(MonthCountOf(LunarYearCodes[i]));
  }
  return first;
}();

static_assert(kMonths[kYearFirstMonth[106]].Year == 2006 && kMonths[kYearFirstMonth[106]].Number == 1);
// The lunar range is whole lunar years: its first day begins the first year of the table, and
// the day after its last begins the year after kLastLunarYear (whose months the table holds
// as well).
static_assert(kMonths[0].Start == kFirstLunarDay);
static_assert(kMonths[kYearFirstMonth[kLastLunarYear + 1 - kFirstLunarYear]].Start == kLastLunarDay + 1);

// Mean synodic month in 1e-4 days: a first guess of the month index, off by at most one or two.
constexpr std::int64_t kMeanMonth = 295306;

constexpr int FloorMod(int a, int m) noexcept { return ((a % m) + m) % m; }

// The texts of a conversion are all drawn from small sets: 60 year texts, 24 × 30 month-day
// texts, 60 month and 60 day pairs. They are built once at compile time, so a conversion
// copies four short texts instead of assembling them.
struct FixedText {
  char Bytes[16]{};  // the longest text, 闰冬月初一, has 15 bytes and fits a short std::string
  std::uint8_t Size = 0;

  constexpr FixedText& operator+=(std::string_view part) {
    for (char c : part) Bytes[Size++] = c;
    return *this;
  }
  constexpr std::string_view View() const { return {Bytes, Size}; }
};

constexpr auto kYearTexts = [] {
  std::array<FixedText, 60> texts{};
  for (std::size_t s = 0; s < 60; ++s) {
    texts[s] += HeavenlyStems[s % 10];
    texts[s] += EarthlyBranches[s % 12];
    texts[s] += "(";
    texts[s] += ZodiacAnimals[s % 12];
    texts[s] += ")年";
  }
  return texts;
}();

// [leap][month 1..12][day 1..30]
constexpr auto kMonthDayTexts = [] {
  std::array<std::array<std::array<FixedText, 31>, 13>, 2> texts{};
  for (std::size_t leap = 0; leap < 2; ++leap)
    for (std::size_t m = 1; m <= 12; ++m)
      for (std::size_t d = 1; d <= 30; ++d) {
        FixedText& t = texts[leap][m][d];
        if (leap == 1) t += "闰";
        t += LunarMonthNames[m];
        t += "月";
        t += LunarDayNames[d];
      }
  return texts;
}();

// Pair s of a month: stem s mod 10, branch (s + 2) mod 12 (the first month of a year is a 寅 month).
constexpr auto kMonthGanzhiTexts = [] {
  std::array<FixedText, 60> texts{};
  for (std::size_t s = 0; s < 60; ++s) {
    texts[s] += HeavenlyStems[s % 10];
    texts[s] += EarthlyBranches[(s + 2) % 12];
    texts[s] += "月";
  }
  return texts;
}();

constexpr auto kDayGanzhiTexts = [] {
  std::array<FixedText, 60> texts{};
  for (std::size_t s = 0; s < 60; ++s) {
    texts[s] += HeavenlyStems[s % 10];
    texts[s] += EarthlyBranches[s % 12];
    texts[s] += "日";
  }
  return texts;
}();

static_assert(kYearTexts[36].View() == "庚子(鼠)年");
static_assert(kMonthDayTexts[1][11][1].View() == "闰冬月初一");
static_assert(kMonthGanzhiTexts[0].View() == "甲寅月" && kDayGanzhiTexts[59].View() == "癸亥日");

}  // namespace

std::optional<LunarYmd> LunarDateOf(DayNumber n) noexcept {
  if (!IsInLunarRange(n)) return std::nullopt;
  auto j = static_cast<std::size_t>(static_cast<std::int64_t>(n - kFirstLunarDay) * 10000 / kMeanMonth);
  if (j >= kMonthCount) j = kMonthCount - 1;
  while (kMonths[j].Start > n) --j;
  while (kMonths[j + 1].Start <= n) ++j;
  const MonthEntry& m = kMonths[j];
  return LunarYmd{m.Year, LunarMonthNumber{m.Number, m.Leap}, n - m.Start + 1};
}

std::optional<LunarMonthSpan> LunarMonthOf(int lunarYear, LunarMonthNumber month) noexcept {
  if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || !month.ok()) return std::nullopt;
  const auto i = static_cast<std::size_t>(lunarYear - kFirstLunarYear);
  for (std::size_t j = kYearFirstMonth[i]; kMonths[j].Year == lunarYear; ++j)
    if (kMonths[j].Number == month.number() && kMonths[j].Leap == month.leap())
      return LunarMonthSpan{kMonths[j].Start, kMonths[j].Length};
  return std::nullopt;
}

std::optional<LunarYmd> NextLunarDay(const LunarYmd& day) noexcept {
  if (day.Day >= 1 && day.Day < kShortestLunarMonth) return LunarYmd{day.Year, day.Month, day.Day + 1};
  const auto month = LunarMonthOf(day.Year, day.Month);
  if (!month || day.Day < 1 || day.Day > month->Length) return std::nullopt;
  if (day.Day < month->Length) return LunarYmd{day.Year, day.Month, day.Day + 1};
  return LunarDateOf(month->Start + month->Length);
}

bool LunarMonthIsUncertain(DayNumber n) noexcept {
  const auto lunar = LunarDateOf(n);
  if (!lunar) return false;
  const DayNumber start = n - lunar->Day + 1;
  for (const PublishedLunarMonth& row : kPublishedLunarMonths)
    if (row.NearMidnight && DayNumberOf(row.Start.Year, row.Start.Month, row.Start.Day) == start) return true;
  return false;
}

std::optional<DayNumber> DayNumberOf(const LunarYmd& date) noexcept {
  if (!date.ok()) return std::nullopt;
  const auto month = LunarMonthOf(date.Year, date.Month);
  if (!month || date.Day > month->Length) return std::nullopt;
  return month->Start + date.Day - 1;
}

std::optional<LunarDateTexts> LunarDateTextsOf(DayNumber n) noexcept {
  const auto lunar = LunarDateOf(n);
  if (!lunar) return std::nullopt;
  LunarDateTexts texts;
  detail::FillLunarDateTexts(n, CivilDateOf(n), *lunar, texts);
  return texts;
}

void detail::FillLunarDateTexts(DayNumber n, const CivilDate& g, const LunarYmd& lunar,
                                LunarDateTexts& texts) noexcept {
  const int year = lunar.Year;             // [1900, 2100]
  const int month = lunar.Month.number();  // [1, 12]
  const int day = lunar.Day;               // [1, 30]

  // Inside the table every operand below is positive, so plain (unsigned) remainders are
  // the pairs.
  const unsigned yearPair = static_cast<unsigned>(year - 4) % 60;  // [0, 59]
  // A leap month repeats the pair of the month it follows. The pair's year is the Gregorian
  // one, less one for the eleventh and twelfth months that reach into January and February.
  const int pairYear = g.Month >= month ? g.Year : g.Year - 1;  // [1899, 2101]
  const unsigned monthPair =
      static_cast<unsigned>((pairYear - 1888) * 12 + month - 1) % 60;  // 1888's first month is 甲寅
  const unsigned dayPair = static_cast<unsigned>(n + 4028) % 60;       // day -4028 (1888-12-19) is 甲子; n >= 32

  texts.Date = lunar;
  texts.LunarYearText = kYearTexts[yearPair].View();
  texts.LunarMonthDayText =
      kMonthDayTexts[lunar.Month.leap() ? 1 : 0][static_cast<std::size_t>(month)][static_cast<std::size_t>(day)].View();
  texts.MonthGanzhiText = kMonthGanzhiTexts[monthPair].View();
  texts.DayGanzhiText = kDayGanzhiTexts[dayPair].View();
}

std::string_view detail::YearTextOfPair(int pair) noexcept {
  return kYearTexts[static_cast<std::size_t>(FloorMod(pair, 60))].View();
}

std::string_view detail::DayGanzhiTextOf(DayNumber n) noexcept {
  // day -4028 (1888-12-19) is 甲子; far before it the remainder is negative
  const int pair = static_cast<int>((static_cast<std::int64_t>(n) + 4028) % 60);  // [-59, 59]
  return kDayGanzhiTexts[static_cast<std::size_t>(FloorMod(pair, 60))].View();
}

std::string_view detail::MonthGanzhiTextOfPair(int monthPair) noexcept {
  return kMonthGanzhiTexts[static_cast<std::size_t>(FloorMod(monthPair, 60))].View();
}

}  // namespace calvox::engine

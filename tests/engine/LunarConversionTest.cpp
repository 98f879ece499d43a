#include <gtest/gtest.h>

#include <string>

#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// The conversion as the year table is meant to be read: walk every month from 1900-01-31.
// Slow, and independent of the month index the engine builds.
std::optional<LunarNumbers> WalkFrom1900(DayNumber n) {
  int days = n - 31;
  if (days < 1) return std::nullopt;
  for (std::size_t i = 0; i < LunarYearCodes.size(); ++i) {
    const auto c = LunarYearCodes[i];
    const int last = c < 4095 ? 11 : 12;
    for (int p = last; p >= 0; --p) {
      const int len = 29 + static_cast<int>((c >> p) & 1U);
      if (days <= len) {
        const int q = last - p + 1;
        const int leap = static_cast<int>(c / 65536);
        int month = q;
        if (last == 12) month = q <= leap ? q : (q == leap + 1 ? 1 - q : q - 1);
        return LunarNumbers{1900 + static_cast<int>(i), month, days};
      }
      days -= len;
    }
  }
  return std::nullopt;
}

struct Row {
  int y, m, d;
  int ly, lm, ld;
  const char* yearText;
  const char* monthDayText;
  const char* monthGanzhi;
  const char* dayGanzhi;
};

std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.y << '-' << r.m << '-' << r.d; }

class ConvertToLunarRows : public testing::TestWithParam<Row> {};

TEST_P(ConvertToLunarRows, GivesAllSevenResults) {
  const Row& r = GetParam();
  const auto got = ConvertToLunar(DayNumberOf(r.y, r.m, r.d));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->LunarYear, r.ly);
  EXPECT_EQ(got->LunarMonth, r.lm);
  EXPECT_EQ(got->LunarDay, r.ld);
  EXPECT_EQ(got->LunarYearText, r.yearText);
  EXPECT_EQ(got->LunarMonthDayText, r.monthDayText);
  EXPECT_EQ(got->MonthGanzhiText, r.monthGanzhi);
  EXPECT_EQ(got->DayGanzhiText, r.dayGanzhi);
}

INSTANTIATE_TEST_SUITE_P(
    PlacesWhereThingsChange, ConvertToLunarRows,
    testing::Values(
        Row{1900, 1, 31, 1900, 1, 1, "庚子(鼠)年", "正月初一", "戊寅月", "甲辰日"},
        Row{1900, 9, 24, 1900, -8, 1, "庚子(鼠)年", "闰八月初一", "乙酉月", "庚子日"},
        Row{1901, 1, 1, 1900, 11, 11, "庚子(鼠)年", "冬月十一", "戊子月", "己卯日"},
        Row{2000, 1, 1, 1999, 11, 25, "己卯(兔)年", "冬月廿五", "丙子月", "戊午日"},
        Row{2004, 3, 20, 2004, 2, 30, "甲申(猴)年", "二月三十", "丁卯月", "戊戌日"},
        Row{2004, 3, 21, 2004, -2, 1, "甲申(猴)年", "闰二月初一", "丁卯月", "己亥日"},
        Row{2006, 1, 28, 2005, 12, 29, "乙酉(鸡)年", "腊月廿九", "己丑月", "丁巳日"},
        Row{2006, 1, 29, 2006, 1, 1, "丙戌(狗)年", "正月初一", "庚寅月", "戊午日"},
        Row{2006, 8, 23, 2006, 7, 30, "丙戌(狗)年", "七月三十", "丙申月", "甲申日"},
        Row{2006, 8, 24, 2006, -7, 1, "丙戌(狗)年", "闰七月初一", "丙申月", "乙酉日"},
        Row{2006, 9, 21, 2006, -7, 29, "丙戌(狗)年", "闰七月廿九", "丙申月", "癸丑日"},
        Row{2006, 9, 22, 2006, 8, 1, "丙戌(狗)年", "八月初一", "丁酉月", "甲寅日"},
        Row{2006, 10, 30, 2006, 9, 9, "丙戌(狗)年", "九月初九", "戊戌月", "壬辰日"},
        Row{2007, 2, 17, 2006, 12, 30, "丙戌(狗)年", "腊月三十", "辛丑月", "壬午日"},
        Row{2007, 2, 18, 2007, 1, 1, "丁亥(猪)年", "正月初一", "壬寅月", "癸未日"},
        Row{1984, 2, 2, 1984, 1, 1, "甲子(鼠)年", "正月初一", "丙寅月", "丙寅日"},
        Row{2050, 1, 22, 2049, 12, 29, "己巳(蛇)年", "腊月廿九", "丁丑月", "壬寅日"},
        // lunar year 2033 with its leap month after the eleventh (GB/T 33661-2017)
        Row{2033, 8, 24, 2033, 7, 30, "癸丑(牛)年", "七月三十", "庚申月", "丁未日"},
        Row{2033, 8, 25, 2033, 8, 1, "癸丑(牛)年", "八月初一", "辛酉月", "戊申日"},
        Row{2033, 9, 8, 2033, 8, 15, "癸丑(牛)年", "八月十五", "辛酉月", "壬戌日"},
        Row{2033, 12, 21, 2033, 11, 30, "癸丑(牛)年", "冬月三十", "甲子月", "丙午日"},
        Row{2033, 12, 22, 2033, -11, 1, "癸丑(牛)年", "闰冬月初一", "甲子月", "丁未日"},
        Row{2034, 1, 19, 2033, -11, 29, "癸丑(牛)年", "闰冬月廿九", "甲子月", "乙亥日"},
        Row{2034, 1, 20, 2033, 12, 1, "癸丑(牛)年", "腊月初一", "乙丑月", "丙子日"},
        Row{2050, 1, 23, 2050, 1, 1, "庚午(马)年", "正月初一", "戊寅月", "癸卯日"},
        Row{2051, 1, 5, 2050, 11, 23, "庚午(马)年", "冬月廿三", "戊子月", "庚寅日"},
        // a new moon minutes before midnight, on the published day
        Row{2057, 9, 28, 2057, 9, 1, "丁丑(牛)年", "九月初一", "庚戌月", "戊子日"},
        Row{2100, 12, 31, 2100, 12, 1, "庚申(猴)年", "腊月初一", "己丑月", "丁未日"},
        Row{2101, 1, 28, 2100, 12, 29, "庚申(猴)年", "腊月廿九", "己丑月", "乙亥日"},
        // lunar 2101, converted only for the look-ahead from the last day of the range
        Row{2101, 1, 29, 2101, 1, 1, "辛酉(鸡)年", "正月初一", "庚寅月", "丙子日"},
        Row{2102, 2, 16, 2101, 12, 29, "辛酉(鸡)年", "腊月廿九", "辛丑月", "己亥日"}),
    [](const testing::TestParamInfo<Row>& info) {
      return std::to_string(info.param.y) + "_" + std::to_string(info.param.m) + "_" + std::to_string(info.param.d);
    });

TEST(ConvertToLunar, NothingOutsideTheTable) {
  EXPECT_FALSE(ConvertToLunar(DayNumberOf(1900, 1, 30)).has_value());
  EXPECT_FALSE(ConvertToLunar(DayNumberOf(1899, 12, 30)).has_value());
  EXPECT_FALSE(ConvertToLunar(DayNumberOf(2102, 2, 17)).has_value());
  EXPECT_FALSE(ConvertToLunar(-100000).has_value());
  EXPECT_FALSE(ConvertToLunar(3000000).has_value());
  EXPECT_TRUE(ConvertToLunar(kLastConvertibleDay).has_value());
}

TEST(ConvertToLunar, AgreesWithTheWalkAndIsContinuousOverEveryDay) {
  std::optional<LunarNumbers> previous;
  int monthsInYear = 0;
  int daysInYear = 0;
  for (DayNumber n = kFirstLunarDay; n <= kLastConvertibleDay; ++n) {
    const auto got = LunarNumbersOf(n);
    ASSERT_EQ(got, WalkFrom1900(n)) << "day " << n;
    const auto full = ConvertToLunar(n);
    ASSERT_EQ(full->LunarYear, got->LunarYear);
    ASSERT_EQ(full->LunarMonth, got->LunarMonth);
    ASSERT_EQ(full->LunarDay, got->LunarDay);
    if (previous) {
      const bool nextDay = got->LunarYear == previous->LunarYear && got->LunarMonth == previous->LunarMonth &&
                           got->LunarDay == previous->LunarDay + 1;
      const bool newMonth = got->LunarDay == 1 && previous->LunarDay >= 29;
      ASSERT_TRUE(nextDay || newMonth) << "day " << n;
      if (newMonth) {
        const int m = previous->LunarMonth;
        const int next = got->LunarMonth;
        // after month m comes m + 1, its leap month -m, or the next year's first month
        const bool order = (m > 0 && (next == m + 1 || next == -m)) || (m < 0 && next == -m + 1) ||
                           (next == 1 && got->LunarYear == previous->LunarYear + 1 && (m == 12 || m == -12));
        ASSERT_TRUE(order) << "day " << n << ": month " << m << " then " << next;
        ++monthsInYear;
      }
      if (got->LunarYear != previous->LunarYear) {
        const auto code = LunarYearCodes[static_cast<std::size_t>(previous->LunarYear - 1900)];
        ASSERT_EQ(monthsInYear, MonthCountOf(code)) << previous->LunarYear;
        ASSERT_EQ(daysInYear, YearLengthOf(code)) << previous->LunarYear;
        monthsInYear = 0;
        daysInYear = 0;
      }
    }
    ++daysInYear;
    previous = got;
  }
  EXPECT_EQ(previous->LunarYear, 2101);
}

TEST(ConvertToLunar, GivesTheNumbersAndTheFourTextsOfTheDay) {
  const auto leapFirst = ConvertToLunar(DayNumberOf(2006, 8, 24));
  ASSERT_TRUE(leapFirst.has_value());
  EXPECT_EQ(leapFirst->LunarYear, 2006);
  EXPECT_EQ(leapFirst->LunarMonth, -7);
  EXPECT_EQ(leapFirst->LunarDay, 1);
  EXPECT_EQ(leapFirst->LunarYearText, "丙戌(狗)年");
  EXPECT_EQ(leapFirst->LunarMonthDayText, "闰七月初一");
  EXPECT_EQ(leapFirst->MonthGanzhiText, "丙申月");
  EXPECT_EQ(leapFirst->DayGanzhiText, "乙酉日");

  EXPECT_FALSE(ConvertToLunar(DayNumberOf(1900, 1, 1)).has_value()) << "a day before the table: no numbers, no texts";
}

// The step to the next lunar day against the conversion of the next day, on every day of the
// range (the last one steps into lunar 2101); what is no lunar date has no next day.
TEST(NextLunarDay, IsTheNextDaysConversionOnEveryDay) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const LunarNumbers day = *LunarNumbersOf(n);
    ASSERT_EQ(NextLunarDay(day), LunarNumbersOf(n + 1)) << "day " << n << ": " << day.LunarYear << '/'
                                                         << day.LunarMonth << '/' << day.LunarDay;
  }
  EXPECT_EQ(NextLunarDay({2006, 7, 29}), (LunarNumbers{2006, 7, 30})) << "the seventh month of 2006 has 30 days";
  EXPECT_EQ(NextLunarDay({2006, 7, 30}), (LunarNumbers{2006, -7, 1})) << "then comes its leap month";
  EXPECT_EQ(NextLunarDay({2006, -7, 29}), (LunarNumbers{2006, 8, 1}));
  EXPECT_FALSE(NextLunarDay({2006, -7, 30})) << "the leap seventh month of 2006 has 29 days";
  EXPECT_FALSE(NextLunarDay({2006, -6, 29})) << "2006 has no leap sixth month";
  EXPECT_FALSE(NextLunarDay({1899, 12, 30}));
  EXPECT_FALSE(NextLunarDay({2026, 13, 29}));
  EXPECT_FALSE(NextLunarDay({2026, 1, 0}));
}

// The month look-up is the inverse of the conversion on every day of the table, and finds
// no month a year lacks.
TEST(LunarMonthOf, ContainsEveryDayItsConversionNames) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto lunar = *LunarNumbersOf(n);
    const auto month = LunarMonthOf(lunar.LunarYear, lunar.LunarMonth);
    ASSERT_TRUE(month.has_value()) << n;
    ASSERT_EQ(month->Start, n - lunar.LunarDay + 1) << n;
    ASSERT_GE(month->Length, lunar.LunarDay) << n;
  }
  EXPECT_EQ(LunarMonthOf(2006, -7), (LunarMonthSpan{DayNumberOf(2006, 8, 24), 29}));
  EXPECT_FALSE(LunarMonthOf(2006, -6).has_value());
  EXPECT_FALSE(LunarMonthOf(1899, 12).has_value());
  EXPECT_TRUE(LunarMonthOf(2100, 12).has_value());
  EXPECT_FALSE(LunarMonthOf(2101, 1).has_value()) << "lunar 2101 lies outside the supported range";
  EXPECT_FALSE(LunarMonthOf(2026, 13).has_value());
  EXPECT_FALSE(LunarMonthOf(2026, 0).has_value());
}

// The lunar date of a day and the day of a lunar date are inverses over the whole range,
// and the month is a number with a leap flag of its own.
TEST(LunarDateOf, IsTheInverseOfDayNumberOfOnEveryDay) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto date = LunarDateOf(n);
    ASSERT_TRUE(date.has_value()) << "day " << n;
    ASSERT_TRUE(date->ok()) << "day " << n;
    const auto numbers = *LunarNumbersOf(n);
    ASSERT_EQ(date->Month.leap(), numbers.LunarMonth < 0) << "day " << n;
    ASSERT_EQ(DayNumberOf(*date), n) << "day " << n << ": " << date->Year << '/' << date->Month.number()
                                     << (date->Month.leap() ? "L" : "") << '/' << date->Day;
  }
}

TEST(LunarDateOf, IsEmptyOutsideTheRange) {
  for (const DayNumber n : {kFirstLunarDay - 1, kLastLunarDay + 1, DayNumber{-100000}, DayNumber{3000000}})
    EXPECT_FALSE(LunarDateOf(n).has_value()) << "day " << n;
  EXPECT_EQ(LunarDateOf(kFirstLunarDay), (LunarYmd{1900, LunarMonthNumber{1}, 1}));
}

TEST(DayNumberOfLunarDate, FindsOnlyDaysTheCalendarHas) {
  struct Case {
    LunarYmd Date;
    std::optional<DayNumber> Day;
    const char* Why;
  };
  const Case cases[] = {
      {{2006, LunarMonthNumber{7, true}, 1}, DayNumberOf(2006, 8, 24), "the leap seventh month of 2006"},
      {{2006, LunarMonthNumber{7}, 30}, DayNumberOf(2006, 8, 23), "the last day of a 30-day month"},
      {{2006, LunarMonthNumber{7, true}, 30}, std::nullopt, "the leap seventh month of 2006 has 29 days"},
      {{2006, LunarMonthNumber{6, true}, 1}, std::nullopt, "2006 has no leap sixth month"},
      {{1899, LunarMonthNumber{12}, 1}, std::nullopt, "before the first lunar year"},
      {{2026, LunarMonthNumber{13}, 1}, std::nullopt, "no thirteenth month"},
      {{2026, LunarMonthNumber{0}, 1}, std::nullopt, "no month 0"},
      {{2026, LunarMonthNumber{1}, 0}, std::nullopt, "no day 0"},
      {{2026, LunarMonthNumber{1}, 31}, std::nullopt, "no day 31"},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumberOf(c.Date), c.Day) << c.Why;
}

// The three months whose new moon lies minutes from midnight on a predicted ΔT are uncertain
// on every one of their days, and no other month is.
TEST(LunarMonthIsUncertain, HoldsForTheNearMidnightMonthsOnly) {
  struct Case {
    int y, m, d;
    bool uncertain;
  };
  const Case cases[] = {
      {2057, 9, 27, false}, {2057, 9, 28, true},  {2057, 10, 27, true}, {2057, 10, 28, false},
      {2089, 9, 3, false},  {2089, 9, 4, true},   {2089, 10, 3, true},  {2089, 10, 4, false},
      {2097, 8, 6, false},  {2097, 8, 7, true},   {2097, 9, 5, true},   {2097, 9, 6, false},
      {1914, 11, 17, false},  // published on the Beijing meridian, not near midnight
      {2026, 12, 18, false}, {1900, 1, 30, false}, {2101, 1, 29, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LunarMonthIsUncertain(DayNumberOf(c.y, c.m, c.d)), c.uncertain) << c.y << '-' << c.m << '-' << c.d;
  int days = 0;
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) days += LunarMonthIsUncertain(n);
  EXPECT_EQ(days, 30 + 30 + 30);
}

}  // namespace
}  // namespace calvox::engine

#include <gtest/gtest.h>

#include <string>

#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::engine {

// Where ADL finds it, for the test's messages: 2006/7L/1 is the first of the leap seventh month.
std::ostream& operator<<(std::ostream& os, const LunarYmd& d) {
  return os << d.Year << '/' << d.Month.number() << (d.Month.leap() ? "L" : "") << '/' << d.Day;
}

namespace {

// The conversion as the year table is meant to be read: walk every month from 1900-01-31.
// Slow, and independent of the month index the engine builds.
std::optional<LunarYmd> WalkFrom1900(DayNumber n) {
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
        LunarMonthNumber month{q};
        if (last == 12) month = q <= leap ? LunarMonthNumber{q} : LunarMonthNumber{q - 1, q == leap + 1};
        return LunarYmd{1900 + static_cast<int>(i), month, days};
      }
      days -= len;
    }
  }
  return std::nullopt;
}

struct Row {
  int y, m, d;
  int ly;
  LunarMonthNumber lm;
  int ld;
  const char* yearText;
  const char* monthDayText;
  const char* monthGanzhi;
  const char* dayGanzhi;
};

std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.y << '-' << r.m << '-' << r.d; }

class LunarDateTextsRows : public testing::TestWithParam<Row> {};

TEST_P(LunarDateTextsRows, GiveTheDateAndItsFourTexts) {
  const Row& r = GetParam();
  const auto got = LunarDateTextsOf(DayNumberOf(r.y, r.m, r.d));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Date, (LunarYmd{r.ly, r.lm, r.ld})) << got->Date;
  EXPECT_EQ(got->LunarYearText, r.yearText);
  EXPECT_EQ(got->LunarMonthDayText, r.monthDayText);
  EXPECT_EQ(got->MonthGanzhiText, r.monthGanzhi);
  EXPECT_EQ(got->DayGanzhiText, r.dayGanzhi);
}

INSTANTIATE_TEST_SUITE_P(
    PlacesWhereThingsChange, LunarDateTextsRows,
    testing::Values(
        Row{1900, 1, 31, 1900, LunarMonthNumber{1}, 1, "庚子(鼠)年", "正月初一", "戊寅月", "甲辰日"},
        Row{1900, 9, 24, 1900, LunarMonthNumber{8, true}, 1, "庚子(鼠)年", "闰八月初一", "乙酉月", "庚子日"},
        Row{1901, 1, 1, 1900, LunarMonthNumber{11}, 11, "庚子(鼠)年", "冬月十一", "戊子月", "己卯日"},
        Row{2000, 1, 1, 1999, LunarMonthNumber{11}, 25, "己卯(兔)年", "冬月廿五", "丙子月", "戊午日"},
        Row{2004, 3, 20, 2004, LunarMonthNumber{2}, 30, "甲申(猴)年", "二月三十", "丁卯月", "戊戌日"},
        Row{2004, 3, 21, 2004, LunarMonthNumber{2, true}, 1, "甲申(猴)年", "闰二月初一", "丁卯月", "己亥日"},
        Row{2006, 1, 28, 2005, LunarMonthNumber{12}, 29, "乙酉(鸡)年", "腊月廿九", "己丑月", "丁巳日"},
        Row{2006, 1, 29, 2006, LunarMonthNumber{1}, 1, "丙戌(狗)年", "正月初一", "庚寅月", "戊午日"},
        Row{2006, 8, 23, 2006, LunarMonthNumber{7}, 30, "丙戌(狗)年", "七月三十", "丙申月", "甲申日"},
        Row{2006, 8, 24, 2006, LunarMonthNumber{7, true}, 1, "丙戌(狗)年", "闰七月初一", "丙申月", "乙酉日"},
        Row{2006, 9, 21, 2006, LunarMonthNumber{7, true}, 29, "丙戌(狗)年", "闰七月廿九", "丙申月", "癸丑日"},
        Row{2006, 9, 22, 2006, LunarMonthNumber{8}, 1, "丙戌(狗)年", "八月初一", "丁酉月", "甲寅日"},
        Row{2006, 10, 30, 2006, LunarMonthNumber{9}, 9, "丙戌(狗)年", "九月初九", "戊戌月", "壬辰日"},
        Row{2007, 2, 17, 2006, LunarMonthNumber{12}, 30, "丙戌(狗)年", "腊月三十", "辛丑月", "壬午日"},
        Row{2007, 2, 18, 2007, LunarMonthNumber{1}, 1, "丁亥(猪)年", "正月初一", "壬寅月", "癸未日"},
        Row{1984, 2, 2, 1984, LunarMonthNumber{1}, 1, "甲子(鼠)年", "正月初一", "丙寅月", "丙寅日"},
        Row{2050, 1, 22, 2049, LunarMonthNumber{12}, 29, "己巳(蛇)年", "腊月廿九", "丁丑月", "壬寅日"},
        // lunar year 2033 with its leap month after the eleventh (GB/T 33661-2017)
        Row{2033, 8, 24, 2033, LunarMonthNumber{7}, 30, "癸丑(牛)年", "七月三十", "庚申月", "丁未日"},
        Row{2033, 8, 25, 2033, LunarMonthNumber{8}, 1, "癸丑(牛)年", "八月初一", "辛酉月", "戊申日"},
        Row{2033, 9, 8, 2033, LunarMonthNumber{8}, 15, "癸丑(牛)年", "八月十五", "辛酉月", "壬戌日"},
        Row{2033, 12, 21, 2033, LunarMonthNumber{11}, 30, "癸丑(牛)年", "冬月三十", "甲子月", "丙午日"},
        Row{2033, 12, 22, 2033, LunarMonthNumber{11, true}, 1, "癸丑(牛)年", "闰冬月初一", "甲子月", "丁未日"},
        Row{2034, 1, 19, 2033, LunarMonthNumber{11, true}, 29, "癸丑(牛)年", "闰冬月廿九", "甲子月", "乙亥日"},
        Row{2034, 1, 20, 2033, LunarMonthNumber{12}, 1, "癸丑(牛)年", "腊月初一", "乙丑月", "丙子日"},
        Row{2050, 1, 23, 2050, LunarMonthNumber{1}, 1, "庚午(马)年", "正月初一", "戊寅月", "癸卯日"},
        Row{2051, 1, 5, 2050, LunarMonthNumber{11}, 23, "庚午(马)年", "冬月廿三", "戊子月", "庚寅日"},
        // a new moon minutes before midnight, on the published day
        Row{2057, 9, 28, 2057, LunarMonthNumber{9}, 1, "丁丑(牛)年", "九月初一", "庚戌月", "戊子日"},
        Row{2100, 12, 31, 2100, LunarMonthNumber{12}, 1, "庚申(猴)年", "腊月初一", "己丑月", "丁未日"},
        Row{2101, 1, 28, 2100, LunarMonthNumber{12}, 29, "庚申(猴)年", "腊月廿九", "己丑月", "乙亥日"}),
    [](const testing::TestParamInfo<Row>& row) {
      return std::to_string(row.param.y) + "_" + std::to_string(row.param.m) + "_" + std::to_string(row.param.d);
    });

// One range: the texts, like the date, stop with the last day of lunar 2100, although the
// table holds the months of lunar 2101.
TEST(LunarDateTextsOf, NothingOutsideTheRange) {
  EXPECT_FALSE(LunarDateTextsOf(DayNumberOf(1900, 1, 30)).has_value());
  EXPECT_FALSE(LunarDateTextsOf(DayNumberOf(1899, 12, 30)).has_value());
  EXPECT_FALSE(LunarDateTextsOf(DayNumberOf(2101, 1, 29)).has_value());
  EXPECT_FALSE(LunarDateTextsOf(DayNumberOf(2102, 2, 16)).has_value());
  EXPECT_FALSE(LunarDateTextsOf(-100000).has_value());
  EXPECT_FALSE(LunarDateTextsOf(3000000).has_value());
  EXPECT_TRUE(LunarDateTextsOf(kLastLunarDay).has_value());
}

TEST(LunarDateOf, AgreesWithTheWalkAndIsContinuousOverEveryDay) {
  std::optional<LunarYmd> previous;
  int monthsInYear = 0;
  int daysInYear = 0;
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto got = LunarDateOf(n);
    ASSERT_EQ(got, WalkFrom1900(n)) << "day " << n;
    ASSERT_EQ(LunarDateTextsOf(n)->Date, *got);
    if (previous) {
      const bool nextDay =
          got->Year == previous->Year && got->Month == previous->Month && got->Day == previous->Day + 1;
      const bool newMonth = got->Day == 1 && previous->Day >= 29;
      ASSERT_TRUE(nextDay || newMonth) << "day " << n;
      if (newMonth) {
        const LunarMonthNumber m = previous->Month;
        const LunarMonthNumber next = got->Month;
        // after month m comes m + 1, its leap month, or the next year's first month
        const bool order =
            (!m.leap() && (next == LunarMonthNumber{m.number() + 1} || next == LunarMonthNumber{m.number(), true})) ||
            (m.leap() && next == LunarMonthNumber{m.number() + 1}) ||
            (next == LunarMonthNumber{1} && got->Year == previous->Year + 1 && m.number() == 12);
        ASSERT_TRUE(order) << "day " << n << ": " << *previous << " then " << *got;
        ++monthsInYear;
      }
      if (got->Year != previous->Year) {
        const auto code = LunarYearCodes[static_cast<std::size_t>(previous->Year - 1900)];
        ASSERT_EQ(monthsInYear, MonthCountOf(code)) << previous->Year;
        ASSERT_EQ(daysInYear, YearLengthOf(code)) << previous->Year;
        monthsInYear = 0;
        daysInYear = 0;
      }
    }
    ++daysInYear;
    previous = got;
  }
  EXPECT_EQ(previous, (LunarYmd{2100, LunarMonthNumber{12}, 29}));
  EXPECT_EQ(daysInYear, YearLengthOf(LunarYearCodes[200])) << "the range ends with the last day of lunar 2100";
}

TEST(LunarDateTextsOf, GivesTheDateAndTheFourTextsOfTheDay) {
  const auto leapFirst = LunarDateTextsOf(DayNumberOf(2006, 8, 24));
  ASSERT_TRUE(leapFirst.has_value());
  EXPECT_EQ(leapFirst->Date, (LunarYmd{2006, LunarMonthNumber{7, true}, 1}));
  EXPECT_EQ(leapFirst->LunarYearText, "丙戌(狗)年");
  EXPECT_EQ(leapFirst->LunarMonthDayText, "闰七月初一");
  EXPECT_EQ(leapFirst->MonthGanzhiText, "丙申月");
  EXPECT_EQ(leapFirst->DayGanzhiText, "乙酉日");

  EXPECT_FALSE(LunarDateTextsOf(DayNumberOf(1900, 1, 1)).has_value()) << "a day before the table: no date, no texts";
}

// The step to the next lunar day against the conversion of the next day, on every day of the
// range (past the last one there is none); what is no lunar date has no next day.
TEST(NextLunarDay, IsTheNextDaysConversionOnEveryDay) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const LunarYmd day = *LunarDateOf(n);
    ASSERT_EQ(NextLunarDay(day), LunarDateOf(n + 1)) << "day " << n << ": " << day;
  }
  EXPECT_FALSE(NextLunarDay(*LunarDateOf(kLastLunarDay))) << "the range ends there";
  const LunarMonthNumber seventh{7}, leapSeventh{7, true};
  EXPECT_EQ(NextLunarDay({2006, seventh, 29}), (LunarYmd{2006, seventh, 30}))
      << "the seventh month of 2006 has 30 days";
  EXPECT_EQ(NextLunarDay({2006, seventh, 30}), (LunarYmd{2006, leapSeventh, 1})) << "then comes its leap month";
  EXPECT_EQ(NextLunarDay({2006, leapSeventh, 29}), (LunarYmd{2006, LunarMonthNumber{8}, 1}));
  EXPECT_FALSE(NextLunarDay({2006, leapSeventh, 30})) << "the leap seventh month of 2006 has 29 days";
  EXPECT_FALSE(NextLunarDay({2006, LunarMonthNumber{6, true}, 29})) << "2006 has no leap sixth month";
  EXPECT_FALSE(NextLunarDay({1899, LunarMonthNumber{12}, 30}));
  EXPECT_FALSE(NextLunarDay({2026, LunarMonthNumber{13}, 29}));
  EXPECT_FALSE(NextLunarDay({2026, LunarMonthNumber{1}, 0}));
}

// The month look-up is the inverse of the conversion on every day of the table, and finds
// no month a year lacks.
TEST(LunarMonthOf, ContainsEveryDayItsConversionNames) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto lunar = *LunarDateOf(n);
    const auto month = LunarMonthOf(lunar.Year, lunar.Month);
    ASSERT_TRUE(month.has_value()) << n;
    ASSERT_EQ(month->Start, n - lunar.Day + 1) << n;
    ASSERT_GE(month->Length, lunar.Day) << n;
  }
  EXPECT_EQ(LunarMonthOf(2006, LunarMonthNumber{7, true}), (LunarMonthSpan{DayNumberOf(2006, 8, 24), 29}));
  EXPECT_FALSE(LunarMonthOf(2006, LunarMonthNumber{6, true}).has_value());
  EXPECT_FALSE(LunarMonthOf(1899, LunarMonthNumber{12}).has_value());
  EXPECT_TRUE(LunarMonthOf(2100, LunarMonthNumber{12}).has_value());
  EXPECT_FALSE(LunarMonthOf(2101, LunarMonthNumber{1}).has_value()) << "lunar 2101 lies outside the supported range";
  EXPECT_FALSE(LunarMonthOf(2026, LunarMonthNumber{13}).has_value());
  EXPECT_FALSE(LunarMonthOf(2026, LunarMonthNumber{0}).has_value());
}

// The lunar date of a day and the day of a lunar date are inverses over the whole range,
// and the month is a number with a leap flag of its own.
TEST(LunarDateOf, IsTheInverseOfDayNumberOfOnEveryDay) {
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto date = LunarDateOf(n);
    ASSERT_TRUE(date.has_value()) << "day " << n;
    ASSERT_TRUE(date->ok()) << "day " << n;
    ASSERT_EQ(DayNumberOf(*date), n) << "day " << n << ": " << *date;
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
  const Case cases[] =
      {
          {2057, 9, 27, false},  {2057, 9, 28, true},  {2057, 10, 27, true}, {2057, 10, 28, false},
          {2089, 9, 3, false},   {2089, 9, 4, true},   {2089, 10, 3, true},  {2089, 10, 4, false},
          {2097, 8, 6, false},   {2097, 8, 7, true},   {2097, 9, 5, true},   {2097, 9, 6, false},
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

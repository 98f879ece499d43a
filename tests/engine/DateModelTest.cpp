/*
 * Pins the calendar arithmetic that the day texts rest on. It decodes sample lunar year codes,
 * sums the codes to reach the last lunar day, and converts between dates, day numbers and weekdays
 * in both directions. It then probes the edges of the lunar range and derives nayin and zodiac
 * numbers from year texts, by sample and over the whole sixty-pair cycle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/DayNumber.h"
#include "engine/Sexagenary.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// Positions start at 1 and count the leap month as its own entry after the month it repeats. For
// 2006, with leap month 7, position 8 is the leap seventh month with 29 days, and position 13 is
// the twelfth month.
std::vector<int> MonthLengths(std::uint32_t code) {
  std::vector<int> lengths;
  for (int p = 1; p <= MonthCountOf(code); ++p) lengths.push_back(MonthLengthOf(code, p));
  return lengths;
}

TEST(YearCodes, DecodeLeapMonthAndMonthLengths) {
  struct Row {
    int year;
    int leap;
    std::vector<int> lengths;
    int days;
  };
  const std::vector<Row> rows{
      {1900, 8, {29, 30, 29, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30}, 384},
      {1901, 0, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29}, 354},
      {2006, 7, {30, 29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30}, 385},
      {2033, 11, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29, 30}, 384},
      {2049, 0, {30, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30, 29}, 355},
      {2050, 3, {29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30, 29}, 384},
      {2100, 0, {30, 30, 29, 30, 29, 30, 29, 30, 29, 29, 30, 29}, 354},
      {2101, 7, {30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 29, 30, 29}, 384},
  };
  for (const auto& r : rows) {
    // Codes are indexed by year minus 1900, so 2006 is read at index 106.
    const auto code = LunarYearCodes[static_cast<std::size_t>(r.year - 1900)];
    EXPECT_EQ(LeapMonthOf(code), r.leap) << r.year;
    EXPECT_EQ(MonthLengths(code), r.lengths) << r.year;
    EXPECT_EQ(YearLengthOf(code), r.days) << r.year;
  }
}

TEST(YearCodes, TableHasSeventyFourLeapYearsAndEndsOn21010128) {
  int leapYears = 0;
  int days = 0;
  for (int i = 0; i < 201; ++i) {
    leapYears += LeapMonthOf(LunarYearCodes[static_cast<std::size_t>(i)]) != 0;
    days += YearLengthOf(LunarYearCodes[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(leapYears, 74);
  // The first day counts itself, hence the minus one. From 1900-01-31, day 32, to day 73443 the
  // 201 codes must add up to 73412 days; one wrong month length would move the end.
  EXPECT_EQ(kFirstLunarDay + days - 1, DayNumberOf(2101, 1, 28));
  EXPECT_EQ(LunarYearCodes[133], 723293U);
}

TEST(DayNumbers, ReferencePointsAndWeekdays) {
  struct Row {
    int y, m, d;
    DayNumber n;
    int weekday;
  };
  for (const Row& r : {Row{1899, 12, 30, 0, 7}, Row{1900, 1, 1, 2, 2}, Row{1900, 1, 31, 32, 4},
                       Row{2006, 10, 30, 39020, 2}, Row{2050, 1, 22, 54810, 7}, Row{2101, 1, 28, 73443, 6},
                       Row{1899, 12, 29, -1, 6}, Row{1, 1, 1, -693593, 2}, Row{9999, 12, 31, 2958465, 6}}) {
    EXPECT_EQ(DayNumberOf(r.y, r.m, r.d), r.n) << r.y << '-' << r.m << '-' << r.d;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(CivilDateOf(r.n), (CivilDate{r.y, r.m, r.d})) << r.n;
    EXPECT_EQ(WeekdayOf(r.n), r.weekday) << r.n;
  }
  EXPECT_EQ(WeekdayNames[1], "星期日");
  EXPECT_EQ(WeekdayNames[7], "星期六");
}

// Weekdays run from 1 for Sunday to 7 for Saturday, so 7 % 7 + 1 wraps to 1. The closed formula is
// checked only from day 0, because C++ remainders keep the sign: for n = -7 it would give 0, which
// is no weekday.
TEST(DayNumbers, WeekdaysCycleAndFormulaHoldsFromDayZero) {
  for (DayNumber n = -800000; n < 3000000; ++n) {
    ASSERT_EQ(WeekdayOf(n + 1), WeekdayOf(n) % 7 + 1) << n;
    if (n >= 0) {
      ASSERT_EQ(WeekdayOf(n), (n + 6) % 7 + 1) << n;
    }
  }
}

TEST(DayNumbers, ImpossibleDatesAreNotDates) {
  EXPECT_FALSE(IsValidDate(2006, 2, 30));
  EXPECT_FALSE(IsValidDate(2006, 13, 1));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(2006, 0, 1));
  EXPECT_FALSE(IsValidDate(2006, 4, 0));
}

// Both ends are inclusive. 1900-02-01 is inside although its day is below 31, and 2101-02-01 is
// outside although its day is below 28, so the day cannot be judged without month and year.
TEST(LunarRange, TestedOnYearMonthAndDay) {
  struct Row {
    int y, m, d;
    bool in;
  };
  for (const Row& r : {Row{1899, 12, 31, false}, Row{1900, 1, 30, false}, Row{1900, 1, 31, true}, Row{1900, 2, 1, true},
                       Row{2049, 12, 31, true}, Row{2050, 1, 23, true}, Row{2100, 12, 31, true}, Row{2101, 1, 28, true},
                       Row{2101, 1, 29, false}, Row{2101, 2, 1, false}, Row{2102, 1, 1, false}}) {
    EXPECT_EQ(IsInLunarRange(r.y, r.m, r.d), r.in) << r.y << '-' << r.m << '-' << r.d;
    EXPECT_EQ(IsInLunarRange(DayNumberOf(r.y, r.m, r.d)), r.in) << r.y << '-' << r.m << '-' << r.d;
  }
}

TEST(Sexagenary, NayinAndZodiacOfYearTexts) {
  struct Row {
    std::string_view yearText, nayin;
    int zodiac;
  };
  for (const Row& r : {Row{"甲子(鼠)年", "[海中金]", 1}, Row{"丙戌(狗)年", "[屋上土]", 11},
                       Row{"乙酉(鸡)年", "[泉中水]", 10}, Row{"庚子(鼠)年", "[壁上土]", 1},
                       Row{"己巳(蛇)年", "[大林木]", 6}, Row{"癸亥(猪)年", "[大海水]", 12}, Row{"", "", 0}}) {
    EXPECT_EQ(NayinOf(r.yearText), r.nayin) << r.yearText;
    EXPECT_EQ(ZodiacNumberOf(r.yearText), r.zodiac) << r.yearText;
  }
}

// Two neighbouring pairs share one nayin. Pair 22, 丙戌, takes row 11 and zodiac number 22 % 12 + 1
// = 11.
TEST(Sexagenary, EveryPairsNayinRowIsHalfItsNumber) {
  for (int k = 0; k < 60; ++k) {
    const std::string text = std::string(GanzhiPairOf(k)) + "(" + std::string(ZodiacAnimals[k % 12]) + ")年";
    EXPECT_EQ(NayinOf(text), NayinTexts[static_cast<std::size_t>(k / 2)]) << text;
    EXPECT_EQ(ZodiacNumberOf(text), k % 12 + 1) << text;
  }
  EXPECT_EQ(GanzhiPairOf(0), "甲子");
  EXPECT_EQ(GanzhiPairOf(59), "癸亥");
}

}  // namespace
}  // namespace calvox::engine

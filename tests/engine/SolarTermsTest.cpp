/*
 * Pins the formula mode of the solar terms from both directions: a day looked up for its term's
 * name or index, and a year and index turned into a day. Fixed dates cover 2006 and moments near
 * midnight, and a separate floating-point evaluation covers years 1 to 9999. A day without a term
 * gives an empty name or optional, which the day-by-day scans skip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ChosenSolarTerms.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

TEST(FormulaSolarTerms, TheTermsOf2006) {
  const int days[24][2] = {{1, 5}, {1, 20}, {2, 4},  {2, 19},  {3, 6},  {3, 21},  {4, 5},  {4, 20},
                           {5, 6}, {5, 21}, {6, 6},  {6, 21},  {7, 7},  {7, 23},  {8, 8},  {8, 23},
                           {9, 8}, {9, 23}, {10, 8}, {10, 23}, {11, 7}, {11, 22}, {12, 7}, {12, 22}};
  int found = 0;
  for (DayNumber n = DayNumberOf(2006, 1, 1); n <= DayNumberOf(2006, 12, 31); ++n) {
    const auto name = SolarTermNameOn(n, SolarTermMode::Formula);
    if (name.empty()) continue;
    const CivilDate date = CivilDateOf(n);
    // Stops before a 25th term would index past days; found is also the index the next term must
    // have.
    ASSERT_LT(found, 24);
    EXPECT_EQ(name, SolarTermNames[static_cast<std::size_t>(found)]);
    EXPECT_EQ(date.Month, days[found][0]) << name;
    EXPECT_EQ(date.Day, days[found][1]) << name;
    ++found;
  }
  EXPECT_EQ(found, 24);
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(2006, 10, 30), SolarTermMode::Formula), "");
}

TEST(FormulaSolarTerms, RoundingToTheMinuteDecidesTheDay) {
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(1900, 1, 6), SolarTermMode::Formula), "小寒");  // the base moment itself
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(1910, 2, 4), SolarTermMode::Formula), "");  // 23:59:36 rounds to the next day
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(1910, 2, 5), SolarTermMode::Formula), "立春");
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(1910, 4, 5), SolarTermMode::Formula), "");
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(1910, 4, 6), SolarTermMode::Formula), "清明");
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(2006, 6, 21), SolarTermMode::Formula), "夏至");  // 21:47 stays on its day
}

TEST(FormulaSolarTerms, AgreesWithTheFloatingFormulaForEveryYear) {
  // The formula as a date-time library would evaluate it: a real number of minutes, rounded,
  // added to 1900-01-06 02:05.
  for (int year = 1; year <= 9999; ++year) {
    for (int k = 0; k < 24; ++k) {
      const long double t = 525948.76L * (year - 1900) + SolarTermMinutes[static_cast<std::size_t>(k)];
      // Day 7 is 1900-01-06 and 125 minutes is 02:05, so minutes count from midnight of day 0.
      const long double minute = 7 * 1440 + 125 + std::llround(t);
      // Floor, not truncation: before 1900 the minutes turn negative, and minute -1 belongs to day
      // -1, not day 0.
      const auto day = static_cast<DayNumber>(std::floor(minute / 1440));
      ASSERT_EQ(SolarTermDay(year, k, SolarTermMode::Formula), day) << year << " term " << k;
      ASSERT_EQ(CivilDateOf(day).Year, year) << year << " term " << k;
      // Holds for each k only if no two terms of the year share a day.
      ASSERT_EQ(SolarTermIndexOn(day, SolarTermMode::Formula), k) << year << " term " << k;
    }
  }
}

TEST(FormulaSolarTerms, TwentyFourTermsOnDistinctDaysEveryYear) {
  for (int year : {1, 2, 1582, 1899, 1900, 1901, 2050, 2051, 2100, 9998, 9999}) {
    int found = 0;
    for (DayNumber n = DayNumberOf(year, 1, 1); n <= DayNumberOf(year, 12, 31); ++n) {
      const auto k = SolarTermIndexOn(n, SolarTermMode::Formula);
      // Tests for an absent index, since index 0 is itself a term.
      if (!k) continue;
      EXPECT_EQ(*k, found) << year;
      ++found;
    }
    // Catches terms missing at the year's end, which the order check alone would pass.
    EXPECT_EQ(found, 24) << year;
  }
}

TEST(FormulaSolarTerms, NamesTheTermOfItsDayAndNothingOnTheNext) {
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(2006, 12, 22), SolarTermMode::Formula), "冬至");
  EXPECT_EQ(SolarTermNameOn(DayNumberOf(2006, 12, 23), SolarTermMode::Formula), "");
}

}  // namespace
}  // namespace calvox::engine

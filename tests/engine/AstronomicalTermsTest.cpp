// The solar terms of the sky: the listed days and moments, the published days that hold over
// the computation, the uncertain days, the clock of the years, ΔT, and the compiled-in table
// against the computation it was generated from.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "TermTable.h"
#include "engine/AstronomicalTerms.h"
#include "engine/ChosenSolarTerms.h"
#include "engine/SolarTermAstronomy.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

std::string DateText(DayNumber n) {
  const CivilDate d = CivilDateOf(n);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// Clock time of a moment in whole seconds from day 0, as "YYYY-MM-DD hh:mm:ss".
std::string MomentText(std::int64_t second) {
  const auto day = static_cast<DayNumber>(second >= 0 ? second / 86400 : -((-second + 86399) / 86400));
  const std::int64_t of = second - std::int64_t{day} * 86400;
  char text[48];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", int(of / 3600), int(of / 60 % 60), int(of % 60));
  return DateText(day) + text;
}

int IndexOf(std::string_view name) {
  for (std::size_t k = 0; k < SolarTermNames.size(); ++k)
    if (SolarTermNames[k] == name) return static_cast<int>(k);
  return -1;
}

struct ListedTerm {
  int year;
  const char* name;
  const char* day;     // the calendar's day
  const char* moment;  // the computed moment in the clock time of the year
};

// The days and moments the official calendar and the checks of the issue name; the clock is
// UTC+8 from 1929 and Beijing local mean time before.
const ListedTerm kListed[] = {
    {2026, "芒种", "2026-06-05", "2026-06-05 23:48:21"},  // the formula: 06-06
    {2023, "夏至", "2023-06-21", "2023-06-21 22:57:49"},  // the formula: 06-22
    {2024, "处暑", "2024-08-22", "2024-08-22 22:55:02"},  // the formula: 08-23
    {2013, "冬至", "2013-12-22", "2013-12-22 01:11:00"},
    {2021, "冬至", "2021-12-21", "2021-12-21 23:59:18"},
    {2008, "小满", "2008-05-21", "2008-05-21 00:00:53"},
    {1927, "白露", "1927-09-08", "1927-09-08 23:51:05"},  // 09-09 00:05 in UTC+8
    {1928, "夏至", "1928-06-21", "1928-06-21 23:52:02"},  // 06-22 00:06 in UTC+8
    {1979, "大寒", "1979-01-21", "1979-01-20 23:59:54"},  // published the next day
    {1912, "小雪", "1912-11-23", "1912-11-22 23:33:48"},  // published the next day
    {1913, "秋分", "1913-09-24", "1913-09-23 23:38:22"},  // published the next day
};

TEST(AstronomicalSolarTerm, TheListedDaysAndMoments) {
  for (const ListedTerm& row : kListed) {
    const int index = IndexOf(row.name);
    const SolarTermMoment term = AstronomicalSolarTerm(row.year, index);
    EXPECT_EQ(DateText(term.Day), row.day) << row.year << row.name;
    EXPECT_EQ(MomentText(detail::ComputeSolarTerm(row.year, index).ClockSecond), row.moment) << row.year << row.name;
    EXPECT_EQ(MomentText(term.Minute * 60).substr(0, 16), std::string(row.moment).substr(0, 16))
        << row.year << row.name << ": the table's minute";
    EXPECT_EQ(SolarTermNameOn(term.Day, SolarTermMode::Astronomical), row.name) << row.year;
  }
}

TEST(AstronomicalSolarTerm, EveryPublishedDayIsNeededAndHolds) {
  for (const PublishedTermDay& row : kPublishedTermDays) {
    const SolarTermMoment term = AstronomicalSolarTerm(row.Year, row.Index);
    EXPECT_TRUE(term.Published) << row.Source;
    EXPECT_EQ(term.Day, DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day)) << row.Source;
    EXPECT_NE(term.MomentDay(), term.Day) << "the computation alone gives the day: " << row.Source;
    EXPECT_FALSE(row.Source.empty());
  }
}

TEST(AstronomicalSolarTerm, OnlyTheTermsNearMidnightOnAPredictedDeltaTAreUncertain) {
  std::set<std::string> uncertain;
  for (int year = 1900; year <= 2100; ++year)
    for (int k = 0; k < 24; ++k)
      if (AstronomicalSolarTerm(year, k).Uncertain)
        uncertain.insert(std::to_string(year) + std::string(SolarTermNames[static_cast<std::size_t>(k)]));
  EXPECT_EQ(uncertain, (std::set<std::string>{"2051春分", "2083立春", "2084春分"}));
  // 2021's 冬至 is 42 s before midnight, but on a known ΔT.
  EXPECT_FALSE(AstronomicalSolarTerm(2021, 23).Uncertain);
}

TEST(AstronomicalSolarTerm, EveryYearHasItsTwentyFourTermsInOrderOnTheirOwnDays) {
  // Table years, the years around it and far ones, computed at run time.
  for (const int year : {1, 1000, 1899, 1900, 1901, 1950, 2050, 2099, 2100, 2101, 2500, 9999}) {
    DayNumber previous = DayNumberOf(year, 1, 1) - 10;
    for (int k = 0; k < 24; ++k) {
      const SolarTermMoment term = AstronomicalSolarTerm(year, k);
      EXPECT_GT(term.Day, previous) << year << ' ' << k;
      EXPECT_LE(std::abs(term.Day - SolarTermDay(year, k, SolarTermMode::Formula)),
                year >= 1800 && year <= 2200 ? 1 : 10)
          << year << ' ' << k;
      if (year >= 1000 && year <= 3000) {
        EXPECT_EQ(CivilDateOf(term.Day).Year, year);
        EXPECT_EQ(SolarTermIndexOn(term.Day, SolarTermMode::Astronomical), k) << year;
      }
      const auto found = detail::AstronomicalTermOnOrNone(term.Day, CivilDateOf(term.Day).Year);
      EXPECT_EQ(found.Year, year) << year << ' ' << k;
      EXPECT_EQ(found.Index, k) << year << ' ' << k;
      previous = term.Day;
    }
  }
}

TEST(AstronomicalSolarTerm, TheDaySweepFindsEachTermOnceAndNothingElse) {
  int found = 0;
  int differ = 0;
  for (DayNumber n = DayNumberOf(1900, 1, 1); n <= DayNumberOf(2100, 12, 31); ++n) {
    const auto k = SolarTermIndexOn(n, SolarTermMode::Astronomical);
    if (!k) continue;
    const CivilDate date = CivilDateOf(n);
    ASSERT_EQ(AstronomicalSolarTerm(date.Year, *k).Day, n) << DateText(n);
    if (SolarTermDay(date.Year, *k, SolarTermMode::Formula) != n) ++differ;
    ++found;
  }
  EXPECT_EQ(found, 201 * 24);
  EXPECT_EQ(differ, 182) << "the formula's wrong days, against the official calendar";
}

TEST(AstronomicalSolarTerm, TheQuickComputationKeepsEveryMomentOfTheTableToTheSecond) {
  // The run time computes the years outside the table the quick way; over the table's years
  // it must give the moments the full computation wrote into the table.
  int sameSecond = 0;
  for (int year = 1900; year <= 2100; ++year) {
    const std::array<detail::ComputedTerm, 24> quick = detail::ComputeSolarTermsOfYear(year);
    for (int k = 0; k < 24; ++k) {
      const detail::ComputedTerm table = detail::SolarTermMomentOf(year, k);
      const std::int64_t off = quick[static_cast<std::size_t>(k)].ClockSecond - table.ClockSecond;
      ASSERT_LE(std::abs(off), 1) << year << ' ' << SolarTermNames[static_cast<std::size_t>(k)];
      EXPECT_EQ(quick[static_cast<std::size_t>(k)].Predicted, table.Predicted) << year << ' ' << k;
      sameSecond += off == 0;
    }
  }
  EXPECT_GT(sameSecond, 201 * 24 * 9 / 10) << "the quick way is a few hundredths of a second off at most";
}

TEST(AstronomicalSolarTerm, TheTableGivesTheFullComputationsMomentDeltaTAndClock) {
  for (const int year : {1900, 1928, 1929, 1979, 2026, 2027, 2100}) {
    for (const int k : {0, 5, 11, 23}) {
      const detail::ComputedTerm table = detail::SolarTermMomentOf(year, k);
      const detail::ComputedTerm full = detail::ComputeSolarTerm(year, k);
      EXPECT_EQ(table.ClockSecond, full.ClockSecond) << year << ' ' << k;
      EXPECT_EQ(table.Predicted, full.Predicted) << year << ' ' << k;
      EXPECT_EQ(table.ClockOffset, full.ClockOffset) << year << ' ' << k;
      EXPECT_NEAR(table.DeltaT, full.DeltaT, 1e-6) << year << ' ' << k;
      EXPECT_NEAR(table.TT, full.TT, 1.0 / 86400) << year << ' ' << k;
    }
  }
}

TEST(AstronomicalSolarTerm, AYearOutsideTheTableIsComputedOnceTheQuickWay) {
  for (const int year : {1, 1899, 2101, 9999}) {
    const std::array<detail::ComputedTerm, 24> quick = detail::ComputeSolarTermsOfYear(year);
    for (int k = 0; k < 24; ++k) {
      const detail::ComputedTerm& expected = quick[static_cast<std::size_t>(k)];
      EXPECT_EQ(detail::SolarTermMomentOf(year, k).ClockSecond, expected.ClockSecond) << year << ' ' << k;
      EXPECT_EQ(AstronomicalSolarTerm(year, k).Minute * 60,
                expected.ClockSecond - (expected.ClockSecond % 60 + 60) % 60)
          << year << ' ' << k;
    }
  }
  // Near the table the full series and the truncated one agree to a fraction of a second.
  for (const int year : {1850, 2150}) {
    const std::array<detail::ComputedTerm, 24> quick = detail::ComputeSolarTermsOfYear(year);
    for (int k = 0; k < 24; ++k)
      EXPECT_NEAR(quick[static_cast<std::size_t>(k)].TT, detail::ComputeSolarTerm(year, k).TT, 0.2 / 86400)
          << year << ' ' << k;
  }
}

TEST(AstronomicalSolarTerm, TheClockOfTheYears) {
  const double beforeStandardTime = DayNumberOf(1928, 12, 31) + 15.0 / 24;  // UT
  const double standardTime = DayNumberOf(1928, 12, 31) + 16.0 / 24;
  EXPECT_EQ(detail::ClockOffsetSeconds(beforeStandardTime), 7 * 3600 + 45 * 60 + 40);
  EXPECT_EQ(detail::ClockOffsetSeconds(standardTime), 8 * 3600);
}

TEST(DeltaT, LeapSecondsWhereTheTableHoldsAndThePolynomialsOutside) {
  struct Row {
    int year, month, day;
    double seconds, within;
    bool predicted;
  };
  const Row rows[] = {
      {2000, 1, 1, 32.184 + 32, 1e-9, false},  // TAI − UTC 32 s
      {2017, 1, 2, 32.184 + 37, 1e-9, false}, {2026, 12, 31, 32.184 + 37, 1e-9, false},
      {1975, 6, 1, 32.184 + 14, 1e-9, false}, {1900, 1, 1, -2.79, 0.01, false},  // Espenak–Meeus
      {1950, 1, 1, 29.07, 0.01, false},       {1700, 1, 1, 8.83, 0.01, false},
      {2027, 1, 2, 75.7, 0.1, true},  // 62.92 + 0.32217 t + 0.005589 t²
      {2100, 1, 1, 202.7, 0.2, true},
  };
  for (const Row& row : rows) {
    const double tt = DayNumberOf(row.year, row.month, row.day) + 0.5;
    EXPECT_NEAR(detail::DeltaTSeconds(tt), row.seconds, row.within) << row.year << '-' << row.month;
    EXPECT_EQ(detail::DeltaTIsPredicted(tt), row.predicted) << row.year << '-' << row.month;
  }
}

TEST(SolarTermTable, RegeneratingItGivesTheCommittedFile) {
  std::ifstream file(CALVOX_SOLAR_TERM_TABLE, std::ios::binary);
  ASSERT_TRUE(file) << CALVOX_SOLAR_TERM_TABLE;
  std::ostringstream committed;
  committed << file.rdbuf();
  const std::string generated = tools::GenerateSolarTermTable();
  ASSERT_EQ(generated.size(), committed.str().size());
  EXPECT_TRUE(generated == committed.str()) << "run tools/generate-solar-term-table";
}

}  // namespace
}  // namespace calvox::engine

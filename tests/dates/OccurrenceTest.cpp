/*
 * Checks the rules that turn a yearly date into actual days: day 30 in a 29-day lunar month falls
 * back to the 29th, a leap month the year lacks falls back to the plain month, and 02-29 becomes
 * 02-28 in a common year. DayIn is held against written-out days, and NextOccurrence and
 * OccurrencesBetween against spans and starting days. DayIndex is compared with a map built by
 * calling DayIn for each date and year, so that test relies on the DayIn rows. Results are mostly
 * compared as ISO text, so a failure prints a readable day.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dates/Occurrence.h"
#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::dates {
namespace {

using engine::DayNumber;
using engine::DayNumberOf;

PersonalDate Lunar(int month, int day, bool leap = false, std::optional<int> firstYear = std::nullopt) {
  PersonalDate d;
  d.Name = "x";
  d.Calendar = CalendarKind::Lunar;
  d.Month = month;
  d.Day = day;
  d.Leap = leap;
  d.FirstYear = firstYear;
  return d;
}

PersonalDate Solar(int month, int day, std::optional<int> firstYear = std::nullopt) {
  PersonalDate d = Lunar(month, day, false, firstYear);
  d.Calendar = CalendarKind::Solar;
  return d;
}

// Turns a missing day into "none", so one expected string in a row can stand for either outcome.
std::string Iso(std::optional<DayNumber> n) {
  if (!n) return "none";
  const auto c = engine::CivilDateOf(*n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.Year, c.Month, c.Day);
  return text;
}

struct DayInRow {
  const char* what;
  PersonalDate date;
  // Counted in the date's own calendar: 腊月三十 of lunar 2025 is asked for with 2025 although it
  // falls on 2026-02-16.
  int year;
  const char* expected;
};

// The day of a 纪念日 in a year, where the rules matter.
TEST(DayIn, FallsWherePeopleKeepIt) {
  const DayInRow rows[] = {
      {"八月十五 in 2026", Lunar(8, 15), 2026, "2026-09-25"},
      {"腊月三十 in lunar 2025, whose 腊月 has 29 days: 除夕", Lunar(12, 30), 2025, "2026-02-16"},
      {"腊月三十 in lunar 2006, whose 腊月 has 30 days", Lunar(12, 30), 2006, "2007-02-17"},
      {"闰四月十五 in 2023 (闰二月): 四月十五", Lunar(4, 15, true, 2020), 2023, "2023-06-02"},
      {"闰四月十五 in 2020, which has 闰四月", Lunar(4, 15, true, 2020), 2020, "2020-06-06"},
      {"四月十五 in 2020 stays out of 闰四月", Lunar(4, 15), 2020, "2020-05-07"},
      {"冬月三十 in lunar 2024, a 30-day 冬月", Lunar(11, 30), 2024, "2024-12-30"},
      {"冬月三十 in lunar 2023, a 29-day 冬月: 廿九", Lunar(11, 30), 2023, "2024-01-10"},
      {"闰七月三十 in 2006, a 29-day leap month: 闰七月廿九", Lunar(7, 30, true), 2006, "2006-09-21"},
      {"七月三十 in 2006, a 30-day month", Lunar(7, 30), 2006, "2006-08-23"},
      {"正月初一 of the first lunar year", Lunar(1, 1), 1900, "1900-01-31"},
      {"腊月廿九 of 2049", Lunar(12, 29), 2049, "2050-01-22"},
      {"腊月三十 of 2049, a 29-day 腊月", Lunar(12, 30), 2049, "2050-01-22"},
      {"正月初一 of 2050", Lunar(1, 1), 2050, "2050-01-23"},
      {"腊月廿九 of the last lunar year", Lunar(12, 29), 2100, "2101-01-28"},
      {"腊月三十 of 2100, a 29-day 腊月", Lunar(12, 30), 2100, "2101-01-28"},
      {"a lunar date before the lunar table", Lunar(1, 1), 1899, "none"},
      {"a lunar date after it: no guessed day", Lunar(1, 1), 2101, "none"},
      {"公历 02-29 in 2027, a common year: 02-28", Solar(2, 29), 2027, "2027-02-28"},
      {"公历 02-29 in 2028", Solar(2, 29), 2028, "2028-02-29"},
      {"公历 02-29 in 1900, not a leap year", Solar(2, 29), 1900, "1900-02-28"},
      {"公历 12-31 far outside the lunar table", Solar(12, 31), 2300, "2300-12-31"},
  };
  for (const auto& row : rows) EXPECT_EQ(Iso(DayIn(row.date, row.year)), row.expected) << row.what;
}

struct NextRow {
  const char* what;
  PersonalDate date;
  const char* from;
  const char* expected;
  // The occurrence's year in the date's own calendar. Rows that expect "none" hold 0 here, which
  // is not compared.
  int year;
};

// Expects a well-formed year-month-day text, since the result of the scan is not looked at.
DayNumber Day(const char* iso) {
  int y = 0, m = 0, d = 0;
  std::sscanf(iso, "%d-%d-%d", &y, &m, &d);
  return DayNumberOf(y, m, d);
}

TEST(NextOccurrence, IsTheFirstOnOrAfterTheDayAndNotBeforeTheFirstYear) {
  const NextRow rows[] = {
      {"on the day itself", Lunar(8, 15), "2026-09-25", "2026-09-25", 2026},
      {"the day after: next lunar year", Lunar(8, 15), "2026-09-26", "2027-09-15", 2027},
      {"a 腊月 date still in lunar 2025 in Gregorian 2026", Lunar(12, 30), "2026-01-01", "2026-02-16", 2025},
      {"a first year in the future", Lunar(8, 15, false, 2030), "2026-01-01", "2030-09-12", 2030},
      {"Gregorian, across the year's end", Solar(1, 1), "2026-12-31", "2027-01-01", 2027},
      {"a common year's 02-28 for a 02-29", Solar(2, 29), "2026-03-01", "2027-02-28", 2027},
      {"a lunar date past 2049", Lunar(8, 15), "2049-10-01", "2050-09-30", 2050},
      {"a first year far in the future", Lunar(8, 15, false, 2060), "2026-01-01", "2060-09-09", 2060},
      {"a lunar date after the lunar table", Lunar(8, 15), "2100-10-01", "none", 0},
      {"a first year after the lunar table", Lunar(8, 15, false, 2101), "2026-01-01", "none", 0},
  };
  for (const auto& row : rows) {
    const auto next = NextOccurrence(row.date, Day(row.from));
    // Both arms have to end up as an optional day, so the found day is wrapped and the missing one
    // goes through Iso as "none".
    EXPECT_EQ(Iso(next ? std::optional(next->Day) : std::nullopt), row.expected) << row.what;
    if (next) {
      EXPECT_EQ(next->Year, row.year) << row.what;
    }
  }
}

// The span covers three Gregorian years, and each holds one 腊月 end: those of lunar 2024, 2025 and
// 2026. The one of lunar 2027 falls in early 2028, after the span.
TEST(OccurrencesBetween, ListsEachYearsDayInsideTheSpan) {
  const auto found = OccurrencesBetween(Lunar(12, 30, false, 2024), Day("2025-01-01"), Day("2027-12-31"));
  ASSERT_EQ(found.size(), 3U);
  EXPECT_EQ(Iso(found[0].Day), "2025-01-28");  // lunar 2024's 腊月 has 29 days
  EXPECT_EQ(Iso(found[1].Day), "2026-02-16");
  EXPECT_EQ(Iso(found[2].Day), "2027-02-05");
  EXPECT_EQ(found[1].Year, 2025);
  // None before the first year, none past the lunar table.
  EXPECT_TRUE(OccurrencesBetween(Lunar(1, 1, false, 2030), Day("2026-01-01"), Day("2029-12-31")).empty());
  // New Year's Days of 2048 to 2052, five in all. The second span also covers five years but gives
  // 3, since lunar 2101 and 2102 have no day: 2098, 2099 and 2100 remain.
  EXPECT_EQ(OccurrencesBetween(Lunar(1, 1), Day("2048-01-01"), Day("2052-12-31")).size(), 5U);
  EXPECT_EQ(OccurrencesBetween(Lunar(1, 1), Day("2098-01-01"), Day("2102-12-31")).size(), 3U);
}

// Every lunar and Gregorian month and day, the leap ones included: the index finds on
// each day of the lunar table exactly the dates whose day in that year it is.
TEST(DayIndex, AgreesWithDayInOnEveryDayOfTheLunarTable) {
  std::vector<PersonalDate> all;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= 30; ++d) {
      all.push_back(Lunar(m, d));
      all.push_back(Lunar(m, d, true));
    }
    // 2000 is a leap year, so the validity check lets 02-29 in along with the other Gregorian
    // dates.
    for (int d = 1; d <= 31; ++d)
      if (engine::IsValidDate(2000, m, d)) all.push_back(Solar(m, d));
  }
  all.push_back(Lunar(8, 15, false, 2000));           // from a first year on
  // Inserting at the front moves the other dates up by one. Before 2000 this date must not count,
  // so FirstOn has to pass over position 0 and give a later one.
  all.insert(all.begin(), Lunar(8, 16, true, 2000));  // the first by position, from a first year on
  // Built after the last insertion, because hits are reported as positions in this list.
  const DayIndex index(all);

  // A set for each day, because several dates can share it: in a 29-day month, day 29 and day 30
  // both fall on the 29th.
  std::map<DayNumber, std::set<std::size_t>> expected;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The years reach one past the lunar table at both ends, and days outside it are filtered out
    // below. 2101 is needed: the last lunar day is 2101-01-28, so Gregorian dates in January 2101
    // still count. Starting at the first year here keeps earlier years out of the expectation
    // without relying on DayIn for that.
    const int firstYear = all[i].FirstYear.value_or(1899);
    for (int y = std::max(1899, firstYear); y <= 2101; ++y)
      if (const auto n = DayIn(all[i], y); n && engine::IsInLunarRange(*n)) expected[*n].insert(i);
  }
  for (DayNumber n = engine::kFirstLunarDay; n <= engine::kLastLunarDay; ++n) {
    std::set<std::size_t> got;
    for (const auto& hit : index.On(n)) got.insert(hit.Index);
    // A day without dates gets an empty set from the map's operator[], so it is compared like the
    // others.
    ASSERT_EQ(got, expected[n]) << "on " << Iso(n);
    const auto first = index.FirstOn(n);
    ASSERT_EQ(first.has_value(), !got.empty()) << "on " << Iso(n);
    if (first) {
      // The set is ordered, so its first element is the lowest position, which is what FirstOn
      // must return.
      ASSERT_EQ(first->Index, *got.begin()) << "on " << Iso(n);
      ASSERT_EQ(first->Year, index.On(n).front().Year) << "on " << Iso(n);
    }
  }
}

// The year in a hit has to be the date's own calendar year, because the count is taken from it:
// 2025 - 1960 gives 65, while the Gregorian year 2026 would give 66.
TEST(DayIndex, GivesTheOccurrencesYearForTheCount) {
  const std::vector<PersonalDate> all{Lunar(12, 30, false, 1960), Solar(2, 29, 2000)};
  const DayIndex index(all);
  const auto eve = index.On(Day("2026-02-16"));
  ASSERT_EQ(eve.size(), 1U);
  EXPECT_EQ(eve[0].Year, 2025);  // lunar 2025, though Gregorian 2026
  EXPECT_EQ(CountText(all[0], eve[0].Year), "65岁");
  const auto feb = index.On(Day("2027-02-28"));
  ASSERT_EQ(feb.size(), 1U);
  EXPECT_EQ(feb[0].Index, 1U);
  EXPECT_TRUE(index.On(Day("1999-02-28")).empty());  // before its first year
}

}  // namespace
}  // namespace calvox::dates

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// One row of the Hong Kong Observatory's facts (the file names its source): a lunar New
// Year's day or the first day of a leap month, with the leap month's length.
struct Fact {
  std::string Kind;
  CivilDate Start;
  int Month = 0;   // 1..12
  int Length = 0;  // leap months only
  std::string Line;
};

int MonthNumberOf(const std::string& name) {
  static const std::map<std::string, int> numbers{{"正月", 1}, {"二月", 2},  {"三月", 3},    {"四月", 4},
                                                  {"五月", 5}, {"六月", 6},  {"七月", 7},    {"八月", 8},
                                                  {"九月", 9}, {"十月", 10}, {"十一月", 11}, {"十二月", 12}};
  const std::string plain = name.rfind("闰", 0) == 0 ? name.substr(std::string("闰").size()) : name;
  const auto it = numbers.find(plain);
  return it == numbers.end() ? 0 : it->second;
}

std::vector<Fact> ReadFacts() {
  std::ifstream file(CALVOX_OBSERVATORY_FACTS);
  std::vector<Fact> facts;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Fact f;
    std::string date, month, length;
    std::getline(fields, f.Kind, '\t');
    std::getline(fields, date, '\t');
    std::getline(fields, month, '\t');
    std::getline(fields, length, '\t');
    f.Start = {std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
    f.Month = MonthNumberOf(month);
    f.Length = length.empty() ? 0 : std::stoi(length);
    f.Line = line;
    facts.push_back(f);
  }
  return facts;
}

// Every lunar New Year's day and every leap month with its length, 1901..2100, as the
// Observatory publishes them; and no leap month of ours that the Observatory lacks.
TEST(ObservatoryTables, EveryNewYearAndLeapMonthAgrees) {
  const std::vector<Fact> facts = ReadFacts();
  ASSERT_EQ(facts.size(), 200u + 73u) << CALVOX_OBSERVATORY_FACTS;
  int newYears = 0;
  std::vector<int> leapYears;
  for (const Fact& f : facts) {
    const DayNumber start = DayNumberOf(f.Start.Year, f.Start.Month, f.Start.Day);
    const auto lunar = LunarDateOf(start);
    ASSERT_TRUE(lunar) << f.Line;
    ASSERT_NE(f.Month, 0) << f.Line;
    if (f.Kind == "new-year") {
      EXPECT_EQ(*lunar, (LunarYmd{f.Start.Year, LunarMonthNumber{1}, 1})) << f.Line;
      ++newYears;
    } else {
      ASSERT_EQ(f.Kind, "leap-month") << f.Line;
      EXPECT_EQ(lunar->Month, (LunarMonthNumber{f.Month, true})) << f.Line;
      EXPECT_EQ(lunar->Day, 1) << f.Line;
      const auto month = LunarMonthOf(lunar->Year, LunarMonthNumber{f.Month, true});
      ASSERT_TRUE(month) << f.Line;
      EXPECT_EQ(month->Length, f.Length) << f.Line;
      leapYears.push_back(lunar->Year);
    }
  }
  EXPECT_EQ(newYears, 200);
  std::vector<int> ours;
  for (int year = 1901; year <= 2100; ++year)
    if (LeapMonthIn(year) != 0) ours.push_back(year);
  EXPECT_EQ(leapYears, ours);
}

// Every day 1900..2101: inside a month the lunar day steps by one, months have 29 or 30
// days, years 12 or 13 months, and the day after a month's last is the next month's first.
TEST(ObservatoryTables, EveryDayStepsOnWithinItsMonthAndYear) {
  std::optional<LunarYmd> previous;
  int monthsInYear = 0;
  int monthLength = 0;
  for (DayNumber n = DayNumberOf(1900, 1, 1); n <= DayNumberOf(2101, 12, 31); ++n) {
    const auto day = LunarDateOf(n);
    ASSERT_EQ(day.has_value(), n >= kFirstLunarDay && n <= kLastLunarDay) << n;
    if (!day) continue;
    if (previous) {
      const bool sameMonth = day->Year == previous->Year && day->Month == previous->Month;
      if (sameMonth) {
        ASSERT_EQ(day->Day, previous->Day + 1) << n;
      } else {
        ASSERT_EQ(day->Day, 1) << n;
        ASSERT_TRUE(monthLength == 29 || monthLength == 30) << n << ": a month of " << monthLength;
        ++monthsInYear;
        if (day->Year != previous->Year) {
          ASSERT_EQ(day->Year, previous->Year + 1) << n;
          ASSERT_EQ(day->Month, LunarMonthNumber{1}) << n;
          ASSERT_TRUE(monthsInYear == 12 || monthsInYear == 13) << previous->Year;
          monthsInYear = 0;
        } else if (day->Month.leap()) {
          ASSERT_EQ(day->Month.number(), previous->Month.number()) << n;
        } else {
          ASSERT_EQ(day->Month.number(), previous->Month.number() + 1) << n;
        }
        monthLength = 0;
      }
    }
    ++monthLength;
    previous = day;
  }
  EXPECT_EQ(previous, (LunarYmd{2100, LunarMonthNumber{12}, 29}));
}

}  // namespace
}  // namespace calvox::engine

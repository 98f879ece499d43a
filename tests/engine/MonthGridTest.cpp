// The arithmetic of the month on show: lengths, grid cells, moves by days and months.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/MonthGrid.h"

namespace calvox::engine {

// Beside the types, where the printing of values and failure messages finds them.
static std::ostream& operator<<(std::ostream& os, const YearMonth& m) { return os << m.Year << '-' << m.Month; }
static std::ostream& operator<<(std::ostream& os, const CivilDate& d) {
  return os << d.Year << '-' << d.Month << '-' << d.Day;
}

namespace {

// Computed here without the engine or <chrono>: the leap rule, and Sakamoto's weekday.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int Length(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
int SundayBasedWeekday(int y, int m, int d) {  // 0 = Sunday
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

TEST(DaysInMonth, EveryMonthOfTheListsYearsHasItsGregorianLength) {
  for (int y = kFirstListYear; y <= kLastListYear; ++y)
    for (int m = 1; m <= 12; ++m) ASSERT_EQ(DaysInMonth(m, y), Length(y, m)) << y << '-' << m;
}

TEST(DaysInMonth, TurningPointsOfTheLeapRuleAndMonthsThatAreNone) {
  struct Row {
    int month, year;
    std::optional<int> days;
  };
  for (const Row& r : {Row{2, 1900, 28}, Row{2, 2000, 29}, Row{2, 2004, 29}, Row{2, 2100, 28}, Row{4, 2006, 30},
                       Row{12, 2100, 31}, Row{0, 2006, std::nullopt}, Row{13, 2006, std::nullopt}}) {
    EXPECT_EQ(DaysInMonth(r.month, r.year), r.days) << r.year << '-' << r.month;
  }
}

TEST(GridCellOf, EveryDayStandsInItsWeekdaysColumnAndTheRowOfItsWeek) {
  for (int y = kFirstListYear; y <= kLastListYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const DayNumber start = DayNumberOf(y, m, 1);
      int row = 0;
      for (int d = 1; d <= Length(y, m); ++d) {
        const int column = SundayBasedWeekday(y, m, d);
        if (d > 1 && column == 0) ++row;  // a new week begins on Sunday
        ASSERT_EQ(GridCellOf(start, d - 1), (GridCell{column, row})) << y << '-' << m << '-' << d;
      }
    }
  }
}

TEST(GridCellOf, MonthsOfSixRowsAndOfFour) {
  EXPECT_EQ(GridCellOf(DayNumberOf(2006, 12, 1), 30), (GridCell{0, 5})) << "31 days from a Friday";
  EXPECT_EQ(GridCellOf(DayNumberOf(2006, 4, 1), 29), (GridCell{0, 5})) << "30 days from a Saturday";
  EXPECT_EQ(GridCellOf(DayNumberOf(2009, 2, 1), 27), (GridCell{6, 3})) << "28 days from a Sunday";
}

TEST(MonthMovedBy, StepsOverYearEndsAndStopsAtTheListsYears) {
  struct Row {
    YearMonth from;
    int months;
    std::optional<YearMonth> to;
  };
  const Row rows[] = {
      {{2006, 12}, 1, YearMonth{2007, 1}}, {{2007, 1}, -1, YearMonth{2006, 12}},
      {{2006, 5}, 12, YearMonth{2007, 5}}, {{2006, 5}, -17, YearMonth{2004, 12}},
      {{1900, 1}, -1, std::nullopt},       {{1900, 2}, -1, YearMonth{1900, 1}},
      {{2100, 12}, 1, std::nullopt},       {{2100, 11}, 1, YearMonth{2100, 12}},
      {{2050, 12}, 1, YearMonth{2051, 1}}, {{1900, 1}, 201 * 12 - 1, YearMonth{2100, 12}},
      {{0, 5}, 1, std::nullopt},     // the year list without a selection
      {{2006, 0}, 1, std::nullopt},  // the month list without one
  };
  for (const Row& r : rows) EXPECT_EQ(MonthMovedBy(r.from, r.months), r.to) << r.from << " by " << r.months;
}

TEST(DayMovedBy, CrossesMonthAndYearEndsAndStartsFromTheLastDayOfAShortMonth) {
  struct Row {
    YearMonth shown;
    int selected, days;
    std::optional<CivilDate> to;
  };
  const Row rows[] = {
      {{2006, 1}, 31, 1, CivilDate{2006, 2, 1}},
      {{2006, 3}, 1, -1, CivilDate{2006, 2, 28}},
      {{2008, 3}, 1, -1, CivilDate{2008, 2, 29}},
      {{2006, 12}, 28, 7, CivilDate{2007, 1, 4}},
      {{2006, 2}, 31, 0, CivilDate{2006, 2, 28}},  // 31 kept from January: February's last day
      {{2006, 2}, 30, -7, CivilDate{2006, 2, 21}},
      {{2006, 4}, 31, 1, CivilDate{2006, 5, 1}},
      {{1900, 1}, 1, -1, std::nullopt},
      {{1900, 1}, 8, -7, CivilDate{1900, 1, 1}},
      {{2100, 12}, 31, 1, std::nullopt},
      {{2100, 12}, 25, 7, std::nullopt},
      {{2100, 12}, 24, 7, CivilDate{2100, 12, 31}},
      {{2050, 12}, 31, 1, CivilDate{2051, 1, 1}},
      {{0, 5}, 3, 1, std::nullopt},     // the year list without a selection
      {{2006, 0}, 3, 1, std::nullopt},  // the month list without one
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DayMovedBy(r.shown, r.selected, r.days), r.to) << r.shown << " day " << r.selected << " by " << r.days;
  }
}

// The step to the next date against the conversion of the next day number, on every day the
// program handles: month ends of 28 to 31 days, every kind of leap year, the year's end.
TEST(NextCivilDate, IsTheNextDaysDateOnEveryDay) {
  CivilDate date = CivilDateOf(DayNumberOf(1, 1, 1));
  for (DayNumber n = DayNumberOf(1, 1, 1); n < DayNumberOf(9999, 12, 31); ++n) {
    const CivilDate next = NextCivilDate(date);
    ASSERT_EQ(next, CivilDateOf(n + 1)) << date;
    date = next;
  }
  EXPECT_EQ(date, (CivilDate{9999, 12, 31}));
}

}  // namespace
}  // namespace calvox::engine

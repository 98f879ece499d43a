// The window's model: the month on show, the selected day and the grid's cells.
#include <gtest/gtest.h>

#include "engine/MonthGrid.h"
#include "view/MonthModel.h"

namespace calvox::view {
namespace {

using engine::CivilDate;
using engine::DayNumberOf;
using engine::YearMonth;

MonthModel Showing(const CivilDate& day) {
  MonthModel model;
  model.ShowAndSelect(day);
  return model;
}

TEST(MonthModelTest, SettersChangeNothingAndSayFalseWhenNothingChanges) {
  MonthModel model = Showing({2006, 10, 30});
  EXPECT_FALSE(model.ShowMonth({2006, 10}));
  EXPECT_FALSE(model.Select(29));
  EXPECT_FALSE(model.ShowAndSelect({2006, 10, 30}));
  EXPECT_FALSE(model.ShowMonth({2006, 13})) << "no month";
  EXPECT_FALSE(model.Select(31)) << "October has no 32nd";
  EXPECT_FALSE(model.Select(-1));
  EXPECT_EQ(model.Shown(), (YearMonth{2006, 10}));
  EXPECT_EQ(model.Selected(), DayNumberOf(2006, 10, 30));
  EXPECT_EQ(model.KeptDay(), 30);

  EXPECT_TRUE(model.Select(4));
  EXPECT_EQ(model.Selected(), DayNumberOf(2006, 10, 5));
  EXPECT_EQ(model.KeptDay(), 5);
  EXPECT_EQ(model.MarkedIndex(), 4);
}

// A month change selects the same day number; a month that lacks it selects nothing and
// leaves one day less for the next change.
TEST(MonthModelTest, AMonthChangeKeepsTheDayNumberOrTriesOneLessNextTime) {
  struct Row {
    CivilDate from;
    YearMonth to;
    CivilDate selected;  // the selected day after the change
    int kept;            // the day number the next change tries
    int marked;          // the cell with the mark
  };
  const Row rows[] = {
      {{2006, 1, 31}, {2006, 2}, {2006, 1, 31}, 30, 30},  // nothing selected, the mark on the hidden 31st
      {{2006, 1, 31}, {2006, 3}, {2006, 3, 31}, 31, 30},
      {{2006, 3, 31}, {2006, 4}, {2006, 3, 31}, 30, 30},
      {{2008, 1, 29}, {2008, 2}, {2008, 2, 29}, 29, 28},  // a leap year's February
      {{2007, 1, 29}, {2007, 2}, {2007, 1, 29}, 28, 28},
      {{1900, 1, 29}, {1900, 2}, {1900, 1, 29}, 28, 28},  // 1900 is no leap year
      {{2000, 3, 29}, {2000, 2}, {2000, 2, 29}, 29, 28},  // 2000 is
      {{2006, 12, 31}, {2007, 1}, {2007, 1, 31}, 31, 30},
      {{2101, 2, 10}, {2101, 3}, {2101, 3, 10}, 10, 9},  // past the lists' years: any valid month
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.from.Year << '-' << row.from.Month << '-' << row.from.Day << " to "
                                      << row.to.Year << '-' << row.to.Month);
    MonthModel model = Showing(row.from);
    EXPECT_TRUE(model.ShowMonth(row.to));
    EXPECT_EQ(model.Shown(), row.to);
    EXPECT_EQ(model.MonthStart(), DayNumberOf(row.to.Year, row.to.Month, 1));
    EXPECT_EQ(model.Selected(), DayNumberOf(row.selected.Year, row.selected.Month, row.selected.Day));
    EXPECT_EQ(model.KeptDay(), row.kept);
    EXPECT_EQ(model.MarkedIndex(), row.marked);
    EXPECT_EQ(model.SelectedIndex().has_value(), row.selected.Month == row.to.Month);
  }
}

TEST(MonthModelTest, EveryFailedChangeTakesOneMoreDayOff) {
  MonthModel model = Showing({2006, 3, 31});
  model.ShowMonth({2006, 2});  // 31 fails: 30
  model.ShowMonth({2007, 2});  // 30 fails: 29
  EXPECT_EQ(model.Selected(), DayNumberOf(2006, 3, 31));
  EXPECT_FALSE(model.SelectedIndex());
  model.ShowMonth({2008, 2});  // 29 exists in 2008
  EXPECT_EQ(model.Selected(), DayNumberOf(2008, 2, 29));
  EXPECT_EQ(model.SelectedIndex(), 28);
  EXPECT_EQ(model.KeptDay(), 29);
}

// The moves the keys make, applied to the model, stop at the lists' first and last month.
TEST(MonthModelTest, MovesStopAtTheListsYears) {
  struct Row {
    CivilDate from;
    int days;    // a move by days, or 0
    int months;  // else a move by months
    std::optional<CivilDate> to;
  };
  const Row rows[] = {
      {{1900, 1, 1}, -1, 0, std::nullopt},
      {{1900, 1, 5}, -7, 0, std::nullopt},
      {{1900, 1, 8}, -7, 0, CivilDate{1900, 1, 1}},
      {{1900, 1, 15}, 0, -1, std::nullopt},
      {{2100, 12, 31}, 1, 0, std::nullopt},
      {{2100, 12, 25}, 7, 0, std::nullopt},
      {{2100, 12, 24}, 7, 0, CivilDate{2100, 12, 31}},
      {{2100, 12, 15}, 0, 1, std::nullopt},
      {{2100, 11, 30}, 0, 1, CivilDate{2100, 12, 30}},
      {{2006, 12, 31}, 1, 0, CivilDate{2007, 1, 1}},
      {{2006, 3, 1}, -1, 0, CivilDate{2006, 2, 28}},
      {{2006, 1, 15}, 0, 13, CivilDate{2007, 2, 15}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.from.Year << '-' << row.from.Month << '-' << row.from.Day << " by "
                                      << row.days << " days, " << row.months << " months");
    MonthModel model = Showing(row.from);
    std::optional<CivilDate> to;
    if (row.days != 0) {
      to = engine::DayMovedBy(model.Shown(), model.KeptDay(), row.days);
      if (to) {
        model.ShowMonth({to->Year, to->Month});
        model.Select(to->Day - 1);
      }
    } else if (const auto month = engine::MonthMovedBy(model.Shown(), row.months)) {
      model.ShowMonth(*month);
      to = engine::CivilDateOf(model.Selected());
    }
    EXPECT_EQ(to, row.to);
    if (row.to) {
      EXPECT_EQ(model.Selected(), DayNumberOf(row.to->Year, row.to->Month, row.to->Day));
    }
  }
}

// Which day stands in a cell and which cell a day stands in are inverses, for every month
// of the lists' years.
TEST(MonthModelTest, TheCellOfADayAndTheDayOfACellAreInverses) {
  MonthModel model;
  for (int year = engine::kFirstListYear; year <= engine::kLastListYear; ++year) {
    for (int month = 1; month <= 12; ++month) {
      model.ShowMonth({year, month});
      int days = 0;
      for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
          const auto index = model.IndexAt({column, row});
          if (!index) continue;
          ++days;
          ASSERT_EQ(model.CellOf(*index), (engine::GridCell{column, row})) << year << '-' << month;
        }
      }
      ASSERT_EQ(days, model.DaysShown()) << year << '-' << month;
      ASSERT_FALSE(model.CellOf(model.DaysShown()));
      ASSERT_EQ(model.RowsShown(), model.CellOf(model.DaysShown() - 1)->Row + 1);
    }
  }
  model.ShowMonth({2006, 4});  // begins on a Saturday and fills six rows
  EXPECT_EQ(model.IndexAt({6, 0}), 0);
  EXPECT_EQ(model.IndexAt({0, 5}), 29);
  EXPECT_FALSE(model.IndexAt({5, 0}));
  EXPECT_FALSE(model.IndexAt({1, 5}));
  EXPECT_FALSE(model.IndexAt({7, 0}));
  EXPECT_EQ(model.RowsShown(), 6);
  model.ShowMonth({2015, 2});  // 28 days from a Sunday: four rows
  EXPECT_EQ(model.RowsShown(), 4);
}

}  // namespace
}  // namespace calvox::view

// A month's sheet: one walk over its days gives what the grid and calvox month show.
#include <gtest/gtest.h>

#include "engine/Almanac.h"
#include "engine/ChosenSolarTerms.h"
#include "engine/MonthGrid.h"
#include "sheet/MonthSheet.h"

namespace calvox::sheet {
namespace {

using engine::DayNumberOf;

// Each cell and the term list as the engine gives them day by day, over months that start,
// end or cross the lunar range, leap Februaries and months whose 31 cells reach a term of
// the next month, in both ways of finding the terms.
TEST(MonthSheet, EachCellAndTermIsTheEnginesOwnForThatDay) {
  const std::pair<int, int> months[] = {{1899, 12}, {1900, 1}, {1900, 2},  {2024, 2}, {2026, 2}, {2026, 4},
                                        {2026, 12}, {2057, 9}, {2100, 12}, {2101, 1}, {2500, 6}, {9999, 12}};
  for (const auto mode : {engine::SolarTermMode::Formula, engine::SolarTermMode::Astronomical}) {
    for (const auto& [year, month] : months) {
      SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
      const engine::DayNumber start = DayNumberOf(year, month, 1);
      engine::DayOptions options;
      options.SolarTerms = mode;
      const MonthSheet m = MonthSheetOf(start, options);
      EXPECT_EQ(m.Days, *engine::DaysInMonth(month, year));
      EXPECT_EQ(m.TermList, engine::SolarTermListOf(start, mode));
      bool inRange = true;
      std::size_t terms = 0;
      for (int i = 0; i < kMonthCells; ++i) {
        const MonthCell& cell = m.Cells[static_cast<std::size_t>(i)];
        const engine::DayNumber d = start + i;
        const engine::CellAnnotation expected = engine::CellAnnotationOf(d, options);
        EXPECT_EQ(cell.Day, d);
        EXPECT_EQ(cell.Weekday, engine::WeekdayOf(d));
        EXPECT_EQ(cell.Annotation.Text, expected.Text) << i;
        EXPECT_EQ(cell.Annotation.TextColour, expected.TextColour) << i;
        EXPECT_EQ(cell.Annotation.Bold, expected.Bold) << i;
        EXPECT_EQ(cell.Annotation.DayNumberColour, expected.DayNumberColour) << i;
        EXPECT_EQ(cell.Annotation.Tooltip, expected.Tooltip) << i;
        EXPECT_EQ(CellTooltipOf(cell), CellTooltipOf(expected.Tooltip, engine::AlmanacOf(d))) << i;
        const std::string_view term = engine::SolarTermNameOn(d, mode);
        EXPECT_EQ(cell.SolarTermName, term) << i;
        if (!term.empty()) {
          ASSERT_LT(terms, m.Terms.size());
          EXPECT_EQ(m.Terms[terms].Name, term);
          EXPECT_EQ(m.Terms[terms].Day, d);
          EXPECT_EQ(m.Terms[terms].InMonth, i < m.Days);
          ++terms;
        }
        if (i < m.Days) inRange = inRange && engine::IsInLunarRange(d);
      }
      EXPECT_EQ(terms, m.Terms.size());
      EXPECT_EQ(m.InLunarRange, inRange);
    }
  }
}

TEST(MonthSheet, TheTooltipOfACellAndTheHeads) {
  // A day without a principal phase: the annotation's lines, then the week.
  const engine::AlmanacDay plain = engine::AlmanacOf(DayNumberOf(2026, 12, 18));
  EXPECT_EQ(CellTooltipOf("农历:冬月初十", plain), "农历:冬月初十\n" + plain.WeekText());
  EXPECT_EQ(CellTooltipOf("", plain), plain.WeekText());
  EXPECT_EQ(kWeekHeads.front(), "日");
  EXPECT_EQ(WeekHeadColourOf(0), engine::kRed);
  EXPECT_EQ(WeekHeadColourOf(3), engine::kBlack);
  EXPECT_EQ(WeekHeadColourOf(6), engine::kGreen);
}

TEST(MonthSheet, HolidayMarksAndTheNoticeOfAYearWithoutAnArrangement) {
  holidays::HolidayCalendar holidays({{}, std::filesystem::path(CALVOX_SOURCE_DIR) / "data" / "holidays"},
                                     [](std::string_view) {});
  const MonthSheet october = MonthSheetOf(DayNumberOf(2026, 10, 1), {}, &holidays);
  EXPECT_TRUE(october.Marked);
  EXPECT_EQ(october.HolidayNotice, "");
  ASSERT_TRUE(october.Cells[0].Mark);
  EXPECT_EQ(october.Cells[0].Mark->Kind, holidays::DayKind::Off);
  const MonthSheet later = MonthSheetOf(DayNumberOf(2099, 5, 1), {}, &holidays);
  EXPECT_FALSE(later.Marked);
  EXPECT_EQ(later.HolidayNotice, "2099年节假日安排尚未收录");
  // Without a calendar nothing is marked.
  EXPECT_FALSE(MonthSheetOf(DayNumberOf(2026, 10, 1)).Marked);
}

}  // namespace
}  // namespace calvox::sheet

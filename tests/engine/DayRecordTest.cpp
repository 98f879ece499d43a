#include <gtest/gtest.h>

#include "engine/CellAnnotation.h"
#include "engine/DayRecord.h"
#include "engine/Festivals.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

// The record takes shortcuts (pair numbers instead of searching the year text, lunar numbers
// instead of comparing month-day texts, one conversion for everything). Over every day from
// before the range to after it, each shortcut must give what the plain look-ups give.
TEST(DayRecord, AgreesWithThePlainLookUpsOnEveryDay) {
  for (DayNumber n = DayNumberOf(1899, 12, 1); n <= DayNumberOf(2051, 2, 1); ++n) {
    const DayRecord r = DayRecordOf(n);
    const CivilDate d = CivilDateOf(n);
    ASSERT_EQ(r.Date, d);
    ASSERT_EQ(r.Weekday, WeekdayOf(n));
    ASSERT_EQ(r.Lunar.has_value(), IsInLunarRange(n)) << n;
    const std::string_view yearText = r.Lunar ? r.Lunar->LunarYearText : std::string_view{};
    ASSERT_EQ(r.Nayin, NayinOf(yearText)) << n;
    ASSERT_EQ(r.ZodiacNumber, ZodiacNumberOf(yearText)) << n;
    ASSERT_EQ(r.SolarTermName, FindSolarTerm(n)) << n;
    ASSERT_EQ(r.LunarFestivalText, LunarFestivalTextOf(n)) << n;
    ASSERT_EQ(r.GregorianFestivalText, LookUpGregorianFestivals(d.Year, d.Month, d.Day)) << n;

    const CellAnnotation cell = CellAnnotationOf(n);
    ASSERT_EQ(r.Cell.Text, cell.Text) << n;
    ASSERT_EQ(r.Cell.Tooltip, cell.Tooltip) << n;
    ASSERT_TRUE(r.Cell.TextColour == cell.TextColour && r.Cell.DayNumberColour == cell.DayNumberColour &&
                r.Cell.Bold == cell.Bold)
        << n;

    if (r.Lunar) {
      // the grid's festival by text, as the annotation pass compares it
      std::string next;
      if (r.Lunar->LunarMonthDayText == "腊月廿九") next = ConvertToLunar(n + 1)->LunarMonthDayText;
      const auto byText = LookUpLunarCellFestival(r.Lunar->LunarMonthDayText, next);
      const LunarNumbers numbers{r.Lunar->LunarYear, r.Lunar->LunarMonth, r.Lunar->LunarDay};
      const auto byNumber = LookUpLunarCellFestival(numbers, next == "正月初一");
      ASSERT_EQ(byText.has_value(), byNumber.has_value()) << n;
      if (byText) {
        ASSERT_EQ(byText->Text, byNumber->Text) << n;
      }
      ASSERT_EQ(LookUpLunarFestival(r.Lunar->LunarMonthDayText, next), LookUpLunarFestival(numbers, next == "正月初一"));
      ASSERT_EQ(r.Cell.Tooltip, "农历:" + std::string(r.Lunar->LunarMonthDayText)) << n;
      const auto full = ConvertToLunar(n);
      ASSERT_EQ(full->LunarYearText, r.Lunar->LunarYearText) << n;
      ASSERT_EQ(full->LunarMonthDayText, r.Lunar->LunarMonthDayText) << n;
      ASSERT_EQ(full->MonthGanzhiText, r.Lunar->MonthGanzhiText) << n;
      ASSERT_EQ(full->DayGanzhiText, r.Lunar->DayGanzhiText) << n;
    } else {
      ASSERT_EQ(r.Cell.Tooltip, "") << n;
    }
  }
}

}  // namespace
}  // namespace calvox::engine

// A day's sheet: the texts the panel, the command line and the export take from it.
#include <gtest/gtest.h>

#include "sheet/DaySheet.h"

namespace calvox::sheet {
namespace {

using engine::DayNumberOf;

// Reads the arrangements from the source tree, so the expectations below depend on the files in
// data/holidays: 2026 has to be covered, 1990 and 2099 must not be.
holidays::HolidayCalendar InstalledHolidays() {
  return holidays::HolidayCalendar({{}, std::filesystem::path(CALVOX_SOURCE_DIR) / "data" / "holidays"},
                                   [](std::string_view) {});
}

// Month and day count in the given calendar: Lunar with 8, 21 means 八月廿一, not 21 August.
dates::PersonalDate Date(std::string name, dates::CalendarKind calendar, int month, int day, std::optional<int> first,
                         dates::Kind kind = dates::Kind::Birthday) {
  dates::PersonalDate d;
  d.Name = std::move(name);
  d.Calendar = calendar;
  d.Month = month;
  d.Day = day;
  d.FirstYear = first;
  d.DateKind = kind;
  return d;
}

TEST(DaySheet, TheDaysTextsOnAFestivalWithAHolidayAndDates) {
  auto holidays = InstalledHolidays();
  // The lunar birthday matches because 1 October 2026 is 八月廿一. The third date falls a day later,
  // so it must stay out of the items. The counts are 2026 - 1966 = 60, worded 岁 for a birthday,
  // and 2026 - 2016 = 10, worded 周年 for an anniversary.
  const DayDates dates({Date("妈妈生日", dates::CalendarKind::Lunar, 8, 21, 1966),
                        Date("结婚", dates::CalendarKind::Solar, 10, 1, 2016, dates::Kind::Anniversary),
                        Date("别的日子", dates::CalendarKind::Solar, 10, 2, std::nullopt)});
  const DaySheet s = DaySheetOf(DayNumberOf(2026, 10, 1), {}, {&holidays, &dates});
  EXPECT_EQ(s.LongDate, "2026年10月1日");
  EXPECT_EQ(s.DateLine, "公元:2026年10月1日");
  EXPECT_EQ(s.Record.WeekdayName, "星期四");
  EXPECT_EQ(s.GanzhiLine, "丁酉月戊申日");
  EXPECT_EQ(s.ZodiacAnimal, "马");
  EXPECT_EQ(s.FestivalLine, " ☆国庆节");
  EXPECT_EQ(s.FestivalNames, "国庆节");
  EXPECT_EQ(s.LunarDescription, "农历:丙午(马)年八月廿一");
  EXPECT_EQ(s.Holiday.Line, "法定节假日：国庆节（放假第1天，共7天）");
  EXPECT_EQ(s.Holiday.PanelText(), s.Holiday.Line);
  EXPECT_EQ(s.DateItems, (std::vector<std::string>{"妈妈生日（农历八月廿一，60岁）", "结婚（公历10月1日，10周年）"}));
  EXPECT_EQ(s.DatesLine, "纪念日：妈妈生日（农历八月廿一，60岁）；结婚（公历10月1日，10周年）");
  EXPECT_EQ(s.AlmanacLine, "月相：亏凸月");
}

TEST(DaySheet, ATermDayAndADayOutsideTheLunarRange) {
  const DaySheet term = DaySheetOf(DayNumberOf(2026, 12, 22));
  EXPECT_EQ(term.SolarTermCaption, "本日冬至");
  EXPECT_EQ(term.SolarTermTooltip, "本日冬至（12月22日）");
  EXPECT_TRUE(term.DateItems.empty());
  EXPECT_EQ(term.DatesLine, "");
  EXPECT_FALSE(term.Holiday.Mark);  // no holiday source

  // Outside the lunar range the solar date is still filled in, while the lunar texts are empty
  // strings.
  const DaySheet outside = DaySheetOf(DayNumberOf(1900, 1, 15));
  EXPECT_EQ(outside.DateLine, "公元:1900年1月15日");
  EXPECT_EQ(outside.LunarDescription, "");
  EXPECT_EQ(outside.GanzhiLine, "");
  EXPECT_EQ(outside.ZodiacAnimal, "");
}

// A year after the collected ones may still get its notice; one before them never will.
TEST(DaySheet, TheHolidayNoticeOfAYearWithoutAnArrangement) {
  auto holidays = InstalledHolidays();
  const HolidayPart later = HolidayPartOf(holidays, DayNumberOf(2099, 5, 1));
  EXPECT_EQ(later.Notice, "2099年节假日安排尚未收录");
  EXPECT_EQ(later.PanelText(), later.Notice);
  // The notice is filled in here too. BeforeCollectedYears goes with an empty PanelText, so code
  // that shows Notice directly would not get that silence.
  const HolidayPart earlier = HolidayPartOf(holidays, DayNumberOf(1990, 5, 1));
  EXPECT_EQ(earlier.Notice, "1990年节假日安排尚未收录");
  EXPECT_TRUE(earlier.BeforeCollectedYears);
  EXPECT_EQ(earlier.PanelText(), "");
  // The year has an arrangement, but its seven days off from 1 October end on the 7th: neither
  // mark nor notice.
  const HolidayPart ordinary = HolidayPartOf(holidays, DayNumberOf(2026, 10, 12));
  EXPECT_FALSE(ordinary.Mark);
  EXPECT_EQ(ordinary.Notice, "");
  EXPECT_EQ(ordinary.PanelText(), "");
}

TEST(DaySheet, DateItemsKeepTheStoresOrderAndCountFromTheFirstYear) {
  // Listed from latest to earliest first year, so sorting by year would change the result. For
  // 2026 后来 drops out, 乙 has a count of 0 that is left unsaid, and 甲 gets 2026 - 2020 = 6.
  const DayDates dates({Date("后来", dates::CalendarKind::Solar, 3, 1, 2030),
                        Date("乙", dates::CalendarKind::Solar, 3, 1, 2026),
                        Date("甲", dates::CalendarKind::Solar, 3, 1, 2020)});
  // None before its first year, no count in it.
  EXPECT_EQ(dates.ItemsOn(DayNumberOf(2026, 3, 1)),
            (std::vector<std::string>{"乙（公历3月1日）", "甲（公历3月1日，6岁）"}));
  EXPECT_EQ(dates.ItemsOn(DayNumberOf(2030, 3, 1)).size(), 3U);
  EXPECT_TRUE(dates.ItemsOn(DayNumberOf(2026, 3, 2)).empty());
  EXPECT_EQ(DatesLineOf({}), "");
  EXPECT_EQ(DatesLineOf({"a"}), "纪念日：a");
}

}  // namespace
}  // namespace calvox::sheet

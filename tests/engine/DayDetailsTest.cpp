/*
 * Checks the texts, numbers and colours gathered for one day's detail view, each test building the
 * details from a day number and reading the fields back. The dates sit where neighbouring fields
 * influence each other: the turn of the lunar year, days with and without a solar term, and a day
 * with two festivals.
 */
#include <gtest/gtest.h>

#include "engine/DayDetails.h"

namespace calvox::engine {
namespace {

// 29 January falls before 立春 on 4 February, yet year and month are already 丙戌 and 庚寅: both turn
// with the lunar month, as the tooltip says.
TEST(DayDetails, NewYearsDayOfTheDogYear) {
  const auto p = DayDetailsOf(DayNumberOf(2006, 1, 29));
  EXPECT_TRUE(p.InLunarRange);
  EXPECT_EQ(p.LunarText, "正月初一");
  EXPECT_EQ(p.YearText, "丙戌(狗)年");
  EXPECT_EQ(p.GanzhiLine, "庚寅月戊午日");
  EXPECT_EQ(p.GanzhiTooltip, "年月干支按照农历月(未按节气)划分");
  EXPECT_EQ(p.ZodiacNumber, 11);
  EXPECT_EQ(p.ZodiacTooltip, "丙戌(狗)年[屋上土]");
  EXPECT_EQ(p.LunarFestivalText, " ★春节（大年初一）");
  EXPECT_EQ(p.FestivalLine, " ★春节（大年初一）");
  EXPECT_EQ(p.WeekdayName, "星期日");
  EXPECT_EQ(p.WeekdayColour, kRed);
}

// One day earlier the old year still holds, so the zodiac number is 10, not 11.
TEST(DayDetails, NewYearsEveKeepsItsOwnTexts) {
  const auto p = DayDetailsOf(DayNumberOf(2006, 1, 28));
  EXPECT_EQ(p.LunarText, "腊月廿九");
  EXPECT_EQ(p.YearText, "乙酉(鸡)年");
  EXPECT_EQ(p.GanzhiLine, "己丑月丁巳日");
  EXPECT_EQ(p.ZodiacNumber, 10);
  EXPECT_EQ(p.ZodiacTooltip, "乙酉(鸡)年[泉中水]");
  EXPECT_EQ(p.LunarFestivalText, " ★除夕");
  EXPECT_EQ(p.WeekdayColour, kGreen);
}

// An empty term name also empties caption and tooltip, and sets the line's top to 2500 instead of
// the 2760 of a term day.
TEST(DayDetails, PlainDayWithoutTermMovesTheFestivalLineUp) {
  const auto p = DayDetailsOf(DayNumberOf(2006, 10, 30));
  EXPECT_EQ(p.GregorianFestivalText, "");
  EXPECT_EQ(p.StarSignName, "天蝎座");
  EXPECT_EQ(p.StarSignNumber, 8);
  EXPECT_EQ(p.StarSignTooltip, "本日星座:天蝎座");
  EXPECT_EQ(p.SolarTermCaption, "");
  EXPECT_EQ(p.SolarTermTooltip, "");
  EXPECT_EQ(p.FestivalLineTop, 2500);
  EXPECT_EQ(p.LunarFestivalText, " ★重阳节");
  EXPECT_EQ(p.WeekdayName, "星期一");
}

TEST(DayDetails, SolarTermCaptionAndTooltip) {
  const auto p = DayDetailsOf(DayNumberOf(2006, 12, 22));
  EXPECT_EQ(p.SolarTermName, "冬至");
  EXPECT_EQ(p.SolarTermCaption, "本日冬至");
  EXPECT_EQ(p.SolarTermTooltip, "本日冬至（12月22日）");
  EXPECT_EQ(p.FestivalLineTop, 2760);
}

// Each part carries its own leading space and star, so joining them needs no separator.
TEST(DayDetails, LunarFestivalComesBeforeGregorian) {
  const auto p = DayDetailsOf(DayNumberOf(2020, 10, 1));
  EXPECT_EQ(p.FestivalLine, " ★中秋节 ☆国庆节");
}

TEST(DayDetails, EndsOfTheRange) {
  auto p = DayDetailsOf(DayNumberOf(1900, 1, 31));
  EXPECT_TRUE(p.InLunarRange);
  EXPECT_EQ(p.LunarText, "正月初一");
  EXPECT_EQ(p.ZodiacNumber, 1);
  EXPECT_EQ(p.ZodiacTooltip, "庚子(鼠)年[壁上土]");

  // January 2050 still belongs to the lunar year that began in 2049, hence 己巳.
  p = DayDetailsOf(DayNumberOf(2050, 1, 22));
  EXPECT_TRUE(p.InLunarRange);
  EXPECT_EQ(p.YearText, "己巳(蛇)年");
  EXPECT_EQ(p.LunarFestivalText, " ★除夕");

  for (DayNumber n : {DayNumberOf(2050, 1, 23), DayNumberOf(1900, 1, 30), DayNumberOf(1900, 1, 1)}) {
    p = DayDetailsOf(n);
    EXPECT_FALSE(p.InLunarRange);
    EXPECT_EQ(p.LunarText, "");
    EXPECT_EQ(p.YearText, "");
    EXPECT_EQ(p.GanzhiLine, "");
    EXPECT_EQ(p.GanzhiTooltip, "");
    EXPECT_EQ(p.ZodiacNumber, 0);
    EXPECT_EQ(p.ZodiacTooltip, "");
    EXPECT_EQ(p.LunarFestivalText, "");
    EXPECT_NE(p.StarSignNumber, 0);
  }
  EXPECT_EQ(DayDetailsOf(DayNumberOf(1900, 1, 1)).FestivalLine, " ☆元旦");
}

}  // namespace
}  // namespace calvox::engine

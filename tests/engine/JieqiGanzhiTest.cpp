// The stem-branch year and month by the 节: the year changes on the day of 立春, the month on
// the day of each 节, a leap month's days follow the 节; the day's pair never changes.
#include <gtest/gtest.h>

#include "engine/DayRecord.h"
#include "engine/JieqiGanzhi.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr DayOptions kJieqi{SolarTermMode::Formula, GanzhiMode::Jieqi};

struct Row {
  int year, month, day;
  const char* yearText;
  const char* monthText;
  const char* lunarYearText;  // the same day by lunar month
  const char* lunarMonthText;
};

const Row kRows[] = {
    {2026, 2, 3, "乙巳(蛇)年", "己丑月", "乙巳(蛇)年", "己丑月"},
    {2026, 2, 4, "丙午(马)年", "庚寅月", "乙巳(蛇)年", "己丑月"},  // 立春
    {2026, 2, 16, "丙午(马)年", "庚寅月", "乙巳(蛇)年", "己丑月"},
    {2026, 2, 17, "丙午(马)年", "庚寅月", "丙午(马)年", "庚寅月"},  // 正月初一
    {1984, 2, 4, "甲子(鼠)年", "丙寅月", "甲子(鼠)年", "丙寅月"},  // 立春, two days after 正月初一
    {1984, 2, 3, "癸亥(猪)年", "乙丑月", "甲子(鼠)年", "丙寅月"},
    // 2023's leap second month (03-22 .. 04-19): 清明 04-05 opens the 辰 month inside it.
    {2023, 4, 4, "癸卯(兔)年", "乙卯月", "癸卯(兔)年", "乙卯月"},
    {2023, 4, 5, "癸卯(兔)年", "丙辰月", "癸卯(兔)年", "乙卯月"},
    // 2026 芒种 is 06-05 in the sky (the formula says 06-06): the sky decides the month.
    {2026, 6, 4, "丙午(马)年", "癸巳月", "丙午(马)年", "癸巳月"},
    {2026, 6, 5, "丙午(马)年", "甲午月", "丙午(马)年", "癸巳月"},
    // 小寒 opens the last month of the stem-branch year; 大雪 the month before it.
    {2027, 1, 4, "丙午(马)年", "庚子月", "丙午(马)年", "庚子月"},
    {2027, 1, 5, "丙午(马)年", "辛丑月", "丙午(马)年", "庚子月"},
    {2026, 12, 7, "丙午(马)年", "庚子月", "丙午(马)年", "己亥月"},
};

TEST(JieqiGanzhi, YearAndMonthChangeOnTheDaysOfTheJie) {
  for (const Row& row : kRows) {
    const DayNumber n = DayNumberOf(row.year, row.month, row.day);
    const DayRecord jieqi = DayRecordOf(n, kJieqi);
    const DayRecord lunar = DayRecordOf(n);
    const auto where = std::to_string(row.year) + '-' + std::to_string(row.month) + '-' + std::to_string(row.day);
    EXPECT_EQ(jieqi.YearText, row.yearText) << where;
    EXPECT_EQ(jieqi.MonthGanzhiText, row.monthText) << where;
    EXPECT_EQ(lunar.YearText, row.lunarYearText) << where;
    EXPECT_EQ(lunar.MonthGanzhiText, row.lunarMonthText) << where;
    EXPECT_EQ(jieqi.DayGanzhiText, lunar.DayGanzhiText) << where;
    EXPECT_EQ(jieqi.LunarText, lunar.LunarText) << where;
  }
}

TEST(JieqiGanzhi, TheAnimalTheNayinAndTheNoteGoWithTheYear) {
  const DayRecord r = DayRecordOf(DayNumberOf(2026, 2, 4), kJieqi);
  EXPECT_EQ(r.ZodiacNumber, 7);  // 马
  EXPECT_EQ(r.Nayin, "[天河水]");
  EXPECT_EQ(r.ZodiacTooltip(), "丙午(马)年[天河水]");
  EXPECT_EQ(r.GanzhiLine(), "庚寅月" + std::string(r.DayGanzhiText));
  EXPECT_EQ(r.GanzhiTooltip, "年月干支按照节气划分(立春换年，交节换月)");
  EXPECT_EQ(DayRecordOf(DayNumberOf(2026, 2, 4)).GanzhiTooltip, "年月干支按照农历月(未按节气)划分");
}

TEST(JieqiGanzhi, EveryDayBelongsToTheMonthOfTheLastJie) {
  // Day by day over two centuries: the month moves on by one exactly on the days of the 节,
  // and the year with the 寅 month.
  JieqiYearMonth previous = JieqiYearMonthOf(DayNumberOf(1900, 1, 1) - 1);
  for (DayNumber n = DayNumberOf(1900, 1, 1); n <= DayNumberOf(2100, 12, 31); ++n) {
    const JieqiYearMonth ym = JieqiYearMonthOf(n);
    const auto term = SolarTermIndexOf(n, SolarTermMode::Astronomical);
    if (term && *term % 2 == 0) {
      const JieqiYearMonth next = previous.Month == 11 ? JieqiYearMonth{previous.Year + 1, 0}
                                                       : JieqiYearMonth{previous.Year, previous.Month + 1};
      ASSERT_EQ(ym, next) << n;
    } else {
      ASSERT_EQ(ym, previous) << n;
    }
    previous = ym;
  }
}

}  // namespace
}  // namespace calvox::engine

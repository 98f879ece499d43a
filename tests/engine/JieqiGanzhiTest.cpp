// The stem-branch year and month by the 节: the year changes on the day of 立春, the month on
// the day of each 节, a leap month's days follow the 节; the day's pair never changes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ChosenSolarTerms.h"
#include "engine/DayRecord.h"
#include "engine/JieqiGanzhi.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr DayOptions kJieqi{SolarTermMode::Formula, GanzhiMode::Jieqi};
constexpr DayOptions kSkyJieqi{SolarTermMode::Astronomical, GanzhiMode::Jieqi};

// The modes a row holds in: most 节 fall on the same day either way.
enum class Modes { Both, Formula, Sky };

struct Row {
  Modes modes;
  int year, month, day;
  const char* yearText;
  const char* monthText;
  const char* lunarYearText;  // the same day by lunar month
  const char* lunarMonthText;
};

const Row kRows[] = {
    {Modes::Both, 2026, 2, 3, "乙巳(蛇)年", "己丑月", "乙巳(蛇)年", "己丑月"},
    {Modes::Both, 2026, 2, 4, "丙午(马)年", "庚寅月", "乙巳(蛇)年", "己丑月"},  // 立春
    {Modes::Both, 2026, 2, 16, "丙午(马)年", "庚寅月", "乙巳(蛇)年", "己丑月"},
    {Modes::Both, 2026, 2, 17, "丙午(马)年", "庚寅月", "丙午(马)年", "庚寅月"},  // 正月初一
    {Modes::Both, 1984, 2, 4, "甲子(鼠)年", "丙寅月", "甲子(鼠)年", "丙寅月"},   // 立春, two days after 正月初一
    {Modes::Both, 1984, 2, 3, "癸亥(猪)年", "乙丑月", "甲子(鼠)年", "丙寅月"},
    // 2023's leap second month (03-22 .. 04-19): 清明 04-05 opens the 辰 month inside it.
    {Modes::Both, 2023, 4, 4, "癸卯(兔)年", "乙卯月", "癸卯(兔)年", "乙卯月"},
    {Modes::Both, 2023, 4, 5, "癸卯(兔)年", "丙辰月", "癸卯(兔)年", "乙卯月"},
    // 2026 芒种 is 06-05 in the sky and 06-06 by the formula: each mode changes the month on
    // the day it shows the term.
    {Modes::Both, 2026, 6, 4, "丙午(马)年", "癸巳月", "丙午(马)年", "癸巳月"},
    {Modes::Sky, 2026, 6, 5, "丙午(马)年", "甲午月", "丙午(马)年", "癸巳月"},
    {Modes::Formula, 2026, 6, 5, "丙午(马)年", "癸巳月", "丙午(马)年", "癸巳月"},
    {Modes::Both, 2026, 6, 6, "丙午(马)年", "甲午月", "丙午(马)年", "癸巳月"},
    // 2009 立春 is 02-04 in the sky and 02-03 by the formula: the year changes with it.
    {Modes::Both, 2009, 2, 2, "戊子(鼠)年", "乙丑月", "己丑(牛)年", "丙寅月"},
    {Modes::Sky, 2009, 2, 3, "戊子(鼠)年", "乙丑月", "己丑(牛)年", "丙寅月"},
    {Modes::Formula, 2009, 2, 3, "己丑(牛)年", "丙寅月", "己丑(牛)年", "丙寅月"},
    {Modes::Both, 2009, 2, 4, "己丑(牛)年", "丙寅月", "己丑(牛)年", "丙寅月"},
    // 小寒 opens the last month of the stem-branch year; 大雪 the month before it.
    {Modes::Both, 2027, 1, 4, "丙午(马)年", "庚子月", "丙午(马)年", "庚子月"},
    {Modes::Both, 2027, 1, 5, "丙午(马)年", "辛丑月", "丙午(马)年", "庚子月"},
    {Modes::Both, 2026, 12, 7, "丙午(马)年", "庚子月", "丙午(马)年", "己亥月"},
};

TEST(JieqiGanzhi, YearAndMonthChangeOnTheDaysOfTheJie) {
  for (const Row& row : kRows) {
    for (const DayOptions& options : {kJieqi, kSkyJieqi}) {
      const bool sky = options.SolarTerms == SolarTermMode::Astronomical;
      if (row.modes == (sky ? Modes::Formula : Modes::Sky)) continue;
      const DayNumber n = DayNumberOf(row.year, row.month, row.day);
      const DayRecord jieqi = DayRecordOf(n, options);
      const DayRecord lunar = DayRecordOf(n, {options.SolarTerms, GanzhiMode::Lunar});
      const auto where = std::to_string(row.year) + '-' + std::to_string(row.month) + '-' + std::to_string(row.day) +
                         (sky ? " astronomical" : " formula");
      EXPECT_EQ(jieqi.YearText, row.yearText) << where;
      EXPECT_EQ(jieqi.MonthGanzhiText, row.monthText) << where;
      EXPECT_EQ(lunar.YearText, row.lunarYearText) << where;
      EXPECT_EQ(lunar.MonthGanzhiText, row.lunarMonthText) << where;
      EXPECT_EQ(jieqi.DayGanzhiText, lunar.DayGanzhiText) << where;
      EXPECT_EQ(jieqi.LunarText, lunar.LunarText) << where;
    }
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
  // Day by day over two centuries, in either mode: the month moves on by one exactly on the
  // days of that mode's 节, and the year with the 寅 month.
  for (const SolarTermMode mode : {SolarTermMode::Formula, SolarTermMode::Astronomical}) {
    JieqiYearMonth previous = JieqiYearMonthOf(DayNumberOf(1900, 1, 1) - 1, mode);
    for (DayNumber n = DayNumberOf(1900, 1, 1); n <= DayNumberOf(2100, 12, 31); ++n) {
      const JieqiYearMonth ym = JieqiYearMonthOf(n, mode);
      const auto term = SolarTermIndexOn(n, mode);
      if (term && *term % 2 == 0) {
        const JieqiYearMonth next = previous.Month == 11 ? JieqiYearMonth{previous.Year + 1, 0}
                                                         : JieqiYearMonth{previous.Year, previous.Month + 1};
        ASSERT_EQ(ym, next) << n << " mode " << NameOf(mode);
      } else {
        ASSERT_EQ(ym, previous) << n << " mode " << NameOf(mode);
      }
      previous = ym;
    }
  }
}

// What the grid, the panel and the command line show comes from one day's record: there the
// month's pair changes on exactly the days whose term is a 节, and the year's on 立春.
TEST(JieqiGanzhi, TheRecordChangesItsPairsOnTheDayItNamesTheJie) {
  constexpr int kLiChun = 2;
  for (const DayOptions& options : {kJieqi, kSkyJieqi}) {
    DayRecordWalk walk(DayNumberOf(1901, 1, 1), options);
    std::string month(walk.Record().MonthGanzhiText), year(walk.Record().YearText);
    for (walk.Next(); walk.Record().Date.Year < 2050; walk.Next()) {
      const DayRecord& r = walk.Record();
      const bool jie = r.SolarTermIndex >= 0 && r.SolarTermIndex % 2 == 0;
      const auto where = std::to_string(r.Date.Year) + '-' + std::to_string(r.Date.Month) + '-' +
                         std::to_string(r.Date.Day) + ' ' + std::string(NameOf(options.SolarTerms)) + ' ' +
                         std::string(r.SolarTermName);
      ASSERT_EQ(r.MonthGanzhiText != month, jie) << where << ": " << month << " then " << r.MonthGanzhiText;
      ASSERT_EQ(r.YearText != year, r.SolarTermIndex == kLiChun) << where << ": " << year << " then " << r.YearText;
      month = r.MonthGanzhiText;
      year = r.YearText;
    }
  }
}

TEST(JieqiGanzhi, TheAnswerForADayDoesNotDependOnTheDaysAskedBefore) {
  // A walk asks day after day; the window and the command line jump, and switch modes. Days
  // of 1999..2001 asked in order, then by a stride that jumps across months and years, each
  // time after a far year's day and the other mode's.
  const DayNumber first = DayNumberOf(1999, 1, 1);
  const DayNumber count = DayNumberOf(2001, 12, 31) - first + 1;
  constexpr SolarTermMode kSky = SolarTermMode::Astronomical;
  std::vector<JieqiYearMonth> months, skyMonths;
  std::vector<std::optional<int>> terms;
  for (DayNumber k = 0; k < count; ++k) {
    months.push_back(JieqiYearMonthOf(first + k, SolarTermMode::Formula));
    skyMonths.push_back(JieqiYearMonthOf(first + k, kSky));
    terms.push_back(SolarTermIndexOn(first + k, kSky));
  }
  for (DayNumber k = 0, n = 0; k < count; ++k, n = (n + 389) % count) {
    const DayNumber far = DayNumberOf(k % 2 ? 2000 : 2150, 1 + k % 12, 1 + k % 28);
    (void)JieqiYearMonthOf(far, kSky);
    (void)SolarTermIndexOn(far + k % 3, kSky);
    const auto at = static_cast<std::size_t>(n);
    ASSERT_EQ(JieqiYearMonthOf(first + n, kSky), skyMonths[at]) << first + n;
    ASSERT_EQ(JieqiYearMonthOf(first + n, SolarTermMode::Formula), months[at]) << first + n;
    ASSERT_EQ(SolarTermIndexOn(first + n, kSky), terms[at]) << first + n;
  }
}

// The stem-branches by the 节 need no lunar date: before 1900-01-31, after the lunar range
// and far from it the record has them while every lunar part stays empty.
TEST(JieqiGanzhi, OutsideTheLunarRangeThePairsRemain) {
  struct Case {
    int y, m, d;
    const char* yearText;
    const char* ganzhiLine;
    const char* nayin;
    int zodiac;
  };
  const Case cases[] = {
      {1900, 1, 15, "己亥(猪)年", "丁丑月戊子日", "[平地木]", 12},
      {1900, 1, 30, "己亥(猪)年", "丁丑月癸卯日", "[平地木]", 12},
      {2101, 3, 1, "辛酉(鸡)年", "庚寅月丁未日", "[石柳木]", 10},
      {1, 1, 1, "庚申(猴)年", "戊子月己卯日", "[石柳木]", 9},
      {9999, 12, 31, "己亥(猪)年", "丙子月丁巳日", "[平地木]", 12},
  };
  for (const Case& c : cases) {
    const DayRecord r = DayRecordOf(DayNumberOf(c.y, c.m, c.d), kJieqi);
    const std::string at = std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d);
    EXPECT_FALSE(r.InLunarRange()) << at;
    EXPECT_FALSE(r.Lunar) << at;
    EXPECT_EQ(r.LunarText, "") << at;
    EXPECT_EQ(r.YearText, c.yearText) << at;
    EXPECT_EQ(r.GanzhiLine(), c.ganzhiLine) << at;
    EXPECT_EQ(r.Nayin, c.nayin) << at;
    EXPECT_EQ(r.ZodiacNumber, c.zodiac) << at;
    EXPECT_EQ(r.GanzhiTooltip, kJieqiGanzhiConventionNote) << at;
    EXPECT_EQ(DayRecordOf(DayNumberOf(c.y, c.m, c.d)).YearText, "") << at << ": by lunar month nothing";
  }
}

}  // namespace
}  // namespace calvox::engine

#include "engine/Almanac.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MoonPhaseTable.h"
#include "engine/AstronomicalTerms.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {
namespace {

std::string Iso(DayNumber n) {
  const CivilDate d = CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// The phases of a few months, as the almanacs print them (Beijing time; PyEphem agrees with
// every phase of the table to the minute, tests/engine/check_almanac.py).
TEST(MoonPhase, PrincipalPhasesFallOnTheirDaysAtTheirMinutes) {
  struct Row {
    CivilDate Day;
    std::string_view Name;
    std::string_view Text;
  };
  const Row rows[] = {
      {{1900, 1, 31}, "朔", ""},  // the first lunar day is a new moon
      {{2026, 2, 17}, "朔", ""},  // 春节 2026
      {{2026, 12, 24}, "望", ""},
      {{2026, 12, 9}, "朔", ""},
  };
  for (const Row& row : rows) {
    const auto phase = MoonPhaseOf(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
    ASSERT_TRUE(phase) << Iso(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
    EXPECT_TRUE(phase->OnPhase) << Iso(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
    EXPECT_EQ(phase->Name(), row.Name) << Iso(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
  }
}

TEST(MoonPhase, DaysBetweenTakeTheNameOfTheStretchAfterTheLastPhase) {
  // 2026-12: 朔 12-09, 上弦 12-17, 望 12-24, 下弦 12-31 (then 朔 2027-01-08)
  struct Row {
    int Day;
    std::string_view Name;
  };
  const Row rows[] = {{8, "残月"},    {9, "朔"},  {10, "蛾眉月"}, {16, "蛾眉月"}, {17, "上弦"}, {18, "盈凸月"},
                      {23, "盈凸月"}, {24, "望"}, {25, "亏凸月"}, {30, "亏凸月"}, {31, "下弦"}};
  for (const Row& row : rows) {
    const auto phase = MoonPhaseOf(DayNumberOf(2026, 12, row.Day));
    ASSERT_TRUE(phase);
    EXPECT_EQ(phase->Name(), row.Name) << "2026-12-" << row.Day;
  }
  EXPECT_EQ(MoonPhaseOf(DayNumberOf(2027, 1, 1))->Name(), "残月");
}

TEST(MoonPhase, EveryLunarMonthBeginsOnANewMoon) {
  // One computation: the table's new moons are the days the lunar months begin, but for the
  // months the calendar of those years reckoned on the Beijing meridian (local mean time,
  // 14 minutes behind UTC+8): their new moon fell minutes after midnight by UTC+8.
  const std::string beijingMeridian[] = {"1914-11-17", "1916-02-03", "1920-11-10"};
  std::vector<std::string> differing;
  int months = 0;
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    const auto lunar = LunarDateOf(n);
    ASSERT_TRUE(lunar);
    const auto phase = MoonPhaseOf(n);
    ASSERT_TRUE(phase) << Iso(n);
    const bool newMoon = phase->OnPhase && phase->Quarter == MoonQuarter::NewMoon;
    if ((lunar->Day == 1) != newMoon && lunar->Day == 1) differing.push_back(Iso(n));
    months += lunar->Day == 1;
  }
  EXPECT_EQ(months, 2486);  // lunar 1900 .. 2100
  EXPECT_EQ(differing, std::vector<std::string>(std::begin(beijingMeridian), std::end(beijingMeridian)));
}

TEST(MoonPhase, OutsideTheTableThereIsNoPhase) {
  EXPECT_FALSE(MoonPhaseOf(FirstMoonPhaseDay() - 1));
  EXPECT_FALSE(MoonPhaseOf(LastMoonPhaseDay() + 1));
  EXPECT_TRUE(MoonPhaseOf(FirstMoonPhaseDay()));
  EXPECT_TRUE(MoonPhaseOf(LastMoonPhaseDay()));
  EXPECT_LE(FirstMoonPhaseDay(), kFirstLunarDay);
  EXPECT_GE(LastMoonPhaseDay(), DayNumberOf(2101, 1, 28));
}

TEST(MoonPhase, ExportVisitsEachPhaseOnce) {
  int count = 0;
  DayNumber last = 0;
  ForEachMoonPhase(DayNumberOf(2026, 1, 1), DayNumberOf(2026, 12, 31), [&](const MoonPhaseMoment& m) {
    EXPECT_GT(m.Day(), last);
    last = m.Day();
    ++count;
  });
  EXPECT_GE(count, 48);
  EXPECT_LE(count, 52);
}

// 三伏 as the yearly almanacs gave them (中国天气网 and the newspapers' yearly notices: 初伏,
// 中伏 and 末伏 each year). 2021 and 2023 had 夏至 on a 庚 day, which counts as the first.
TEST(Sanfu, TheYearsAsPublished) {
  struct Row {
    int Year;
    CivilDate Chufu, Zhongfu, Mofu;
  };
  const Row rows[] = {
      {2019, {2019, 7, 12}, {2019, 7, 22}, {2019, 8, 11}}, {2020, {2020, 7, 16}, {2020, 7, 26}, {2020, 8, 15}},
      {2021, {2021, 7, 11}, {2021, 7, 21}, {2021, 8, 10}}, {2022, {2022, 7, 16}, {2022, 7, 26}, {2022, 8, 15}},
      {2023, {2023, 7, 11}, {2023, 7, 21}, {2023, 8, 10}}, {2024, {2024, 7, 15}, {2024, 7, 25}, {2024, 8, 14}},
      {2025, {2025, 7, 20}, {2025, 7, 30}, {2025, 8, 9}},
  };
  const auto day = [](const CivilDate& d) { return DayNumberOf(d.Year, d.Month, d.Day); };
  for (const Row& row : rows) {
    const SanfuOfYear fu = SanfuOf(row.Year);
    EXPECT_EQ(Iso(fu.Chufu), Iso(day(row.Chufu))) << row.Year;
    EXPECT_EQ(Iso(fu.Zhongfu), Iso(day(row.Zhongfu))) << row.Year;
    EXPECT_EQ(Iso(fu.Mofu), Iso(day(row.Mofu))) << row.Year;
  }
}

TEST(Sanfu, DaysAreCountedWithinEachPeriod) {
  // 2025: 中伏 of ten days; 2024: of twenty.
  struct Row {
    CivilDate Day;
    std::string_view Text;
  };
  const Row rows[] = {
      {{2025, 7, 19}, ""},           {{2025, 7, 20}, "初伏第1天"}, {{2025, 7, 29}, "初伏第10天"},
      {{2025, 7, 30}, "中伏第1天"},  {{2025, 8, 8}, "中伏第10天"}, {{2025, 8, 9}, "末伏第1天"},
      {{2025, 8, 18}, "末伏第10天"}, {{2025, 8, 19}, ""},          {{2024, 8, 13}, "中伏第20天"},
  };
  for (const Row& row : rows) {
    AlmanacDay a;
    a.Fu = SanfuDayOf(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
    EXPECT_EQ(a.FuText(), row.Text) << row.Day.Year << "-" << row.Day.Month << "-" << row.Day.Day;
  }
}

TEST(Shujiu, NinePeriodsOfNineDaysFromTheWinterSolstice) {
  struct Row {
    CivilDate Day;
    std::string_view Text;
  };
  // 冬至 2026-12-22 and 2024-12-21; the count of 2024/25 runs over the year's end and over 立春
  // (2025-02-03) to 九九's last day in March.
  const Row rows[] = {
      {{2026, 12, 21}, ""},          {{2026, 12, 22}, "一九第1天"}, {{2026, 12, 30}, "一九第9天"},
      {{2026, 12, 31}, "二九第1天"}, {{2027, 1, 12}, "三九第4天"},  {{2024, 12, 21}, "一九第1天"},
      {{2025, 2, 3}, "五九第9天"},   {{2025, 2, 4}, "六九第1天"},   {{2025, 3, 11}, "九九第9天"},
      {{2025, 3, 12}, ""},
  };
  for (const Row& row : rows) {
    AlmanacDay a;
    a.Jiu = ShujiuDayOf(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day));
    EXPECT_EQ(a.JiuText(), row.Text) << row.Day.Year << "-" << row.Day.Month << "-" << row.Day.Day;
  }
}

TEST(Mei, FirstBingDayAfterMangzhongAndFirstWeiDayAfterXiaoshu) {
  const MeiOfYear mei = MeiOf(2026);
  EXPECT_EQ(DayStemOf(mei.RuMei), 2);
  EXPECT_EQ(DayBranchOf(mei.ChuMei), 7);
  EXPECT_GT(mei.RuMei, AstronomicalSolarTerm(2026, 10).Day);
  EXPECT_LE(mei.RuMei, AstronomicalSolarTerm(2026, 10).Day + 10);
  EXPECT_GT(mei.ChuMei, AstronomicalSolarTerm(2026, 12).Day);
  EXPECT_LE(mei.ChuMei, AstronomicalSolarTerm(2026, 12).Day + 12);
  EXPECT_EQ(MeiDayOf(mei.RuMei), "入梅");
  EXPECT_EQ(MeiDayOf(mei.ChuMei), "出梅");
  EXPECT_EQ(MeiDayOf(mei.RuMei + 1), "");
}

TEST(IsoWeek, TurningPointsOfTheYear) {
  struct Row {
    CivilDate Day;
    int Week;
  };
  const Row rows[] = {
      {{2026, 12, 19}, 51}, {{2020, 12, 31}, 53}, {{2021, 1, 3}, 53},   {{2021, 1, 4}, 1}, {{2008, 12, 29}, 1},
      {{2026, 1, 1}, 1},    {{2027, 1, 1}, 53},   {{2015, 12, 31}, 53}, {{2027, 1, 4}, 1}, {{1900, 1, 1}, 1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(IsoWeekOf(DayNumberOf(row.Day.Year, row.Day.Month, row.Day.Day)), row.Week)
        << row.Day.Year << "-" << row.Day.Month << "-" << row.Day.Day;
}

TEST(AlmanacLine, JoinsWhatAppliesAndIsEmptyWithoutIt) {
  AlmanacDay a;
  EXPECT_EQ(a.Line(), "");
  a.Moon = MoonPhaseOfDay{MoonQuarter::FullMoon, true, std::int64_t{DayNumberOf(2026, 7, 29)} * 1440 + 15 * 60 + 42};
  a.Fu = PeriodDay{"中伏", 3, 20, 0};
  EXPECT_EQ(a.Line(), "月相：望（15:42）· 三伏：中伏第3天");
  a.Moon = MoonPhaseOfDay{MoonQuarter::FullMoon, false, 0};
  a.Mei = kChuMeiName;
  EXPECT_EQ(a.Line(), "月相：亏凸月 · 三伏：中伏第3天 · 出梅");
  EXPECT_EQ(a.PhaseTime(), "");
}

TEST(MoonPhaseTable, RegeneratingItGivesTheCommittedFile) {
  std::ifstream file(CALVOX_MOON_PHASE_TABLE, std::ios::binary);
  ASSERT_TRUE(file) << CALVOX_MOON_PHASE_TABLE;
  std::ostringstream committed;
  committed << file.rdbuf();
  const std::string generated = tools::GenerateMoonPhaseTable();
  ASSERT_EQ(generated.size(), committed.str().size());
  EXPECT_TRUE(generated == committed.str()) << "run tools/generate-moon-phase-table";
}

}  // namespace
}  // namespace calvox::engine

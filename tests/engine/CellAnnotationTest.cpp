/*
 * Checks what a month-grid cell shows for a given day: its text, colours, weight and lunar
 * tooltip. Each row of the parameterised suite turns its date into a day number, has the cell
 * built from it and compares five fields. The rows are chosen to collide, so they fix which of
 * solar term, lunar festival, Gregorian festival and plain lunar day wins the cell. A separate
 * test pins the text that lists a month's solar terms.
 */
#include <gtest/gtest.h>

#include "engine/CellAnnotation.h"

namespace calvox::engine {

// gtest looks PrintTo up through the argument's namespace, so it stands in calvox::engine; inside
// the unnamed namespace below, that lookup would not see it. The int{} conversions make the
// channels print as numbers even where a byte-sized type would stream as a character.
void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << int{c.R} << ", " << int{c.G} << ", " << int{c.B} << ")";
}

namespace {

struct Row {
  int y, m, d;
  const char* text;
  Rgb colour;
  bool bold;
  Rgb number;
  const char* tooltip;
};

// Gives gtest a readable date for a failing parameter; without it the raw bytes of the struct
// would be printed.
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.y << '-' << r.m << '-' << r.d; }

class CellAnnotationRows : public testing::TestWithParam<Row> {};

TEST_P(CellAnnotationRows, TextColoursAndTooltip) {
  const Row& r = GetParam();
  const auto cell = CellAnnotationOf(DayNumberOf(r.y, r.m, r.d));
  EXPECT_EQ(cell.Text, r.text);
  EXPECT_EQ(cell.TextColour, r.colour);
  EXPECT_EQ(cell.Bold, r.bold);
  EXPECT_EQ(cell.DayNumberColour, r.number);
  EXPECT_EQ(cell.Tooltip, r.tooltip);
}

// Several rows work as pairs. 腊月廿九 is 除夕 on 2006-01-28 but plain 廿九 on 2007-02-16, where the month
// still has a thirtieth day to come. 七月十五 is 中元节, while 闰七月十五 a month later stays 十五.
INSTANTIATE_TEST_SUITE_P(Precedence, CellAnnotationRows,
                         testing::Values(Row{2006, 2, 4, "立春", kSolarTermColour, true, kGreen, "农历:正月初七"},
                                         Row{2006, 1, 1, "元旦", kBlue, false, kRed, "农历:腊月初二"},
                                         Row{2006, 4, 1, "愚人节", kBlue, false, kGreen, "农历:三月初四"},
                                         Row{2006, 5, 14, "母亲节", kBlue, false, kRed, "农历:四月十七"},
                                         Row{2006, 5, 21, "助残日", kBlue, true, kRed, "农历:四月廿四"},
                                         Row{2009, 6, 5, "环境日", kBlue, true, kBlue, "农历:五月十三"},
                                         Row{2012, 10, 1, "国庆节", kBlue, false, kRed, "农历:八月十六"},
                                         Row{2020, 10, 1, "中秋节", kRed, true, kRed, "农历:八月十五"},
                                         Row{2006, 2, 28, "二月", kBlack, false, kBlack, "农历:二月初一"},
                                         Row{2006, 8, 24, "闰七月", kBlack, false, kBlack, "农历:闰七月初一"},
                                         Row{2006, 3, 1, "龙抬头", kRed, true, kBlack, "农历:二月初二"},
                                         Row{2006, 1, 28, "除夕", kRed, true, kGreen, "农历:腊月廿九"},
                                         Row{2007, 2, 16, "廿九", kBlack, false, kBlack, "农历:腊月廿九"},
                                         Row{2006, 1, 29, "春节", kRed, true, kRed, "农历:正月初一"},
                                         Row{2006, 1, 30, "初二", kBlack, false, kBlack, "农历:正月初二"},
                                         Row{2006, 9, 7, "十五", kBlack, false, kBlack, "农历:闰七月十五"},
                                         Row{2006, 8, 8, "中元节", kBlack, true, kBlack, "农历:七月十五"},
                                         Row{2050, 1, 22, "除夕", kRed, true, kGreen, "农历:腊月廿九"},
                                         // outside the lunar range only the solar term and the Gregorian festivals show
                                         Row{1900, 1, 1, "元旦", kBlue, false, kRed, ""},
                                         Row{1900, 1, 6, "小寒", kSolarTermColour, true, kGreen, ""},
                                         Row{1900, 1, 30, "", kBlack, false, kBlack, ""},
                                         Row{1900, 1, 31, "春节", kRed, true, kRed, "农历:正月初一"},
                                         Row{2050, 1, 23, "春节", kRed, true, kRed, "农历:正月初一"},
                                         Row{2050, 1, 24, "初二", kBlack, false, kBlack, "农历:正月初二"},
                                         Row{2101, 1, 28, "除夕", kRed, true, kBlack, "农历:腊月廿九"},
                                         Row{2101, 1, 29, "", kBlack, false, kGreen, ""},
                                         Row{2101, 1, 30, "", kBlack, false, kRed, ""}),
                         [](const testing::TestParamInfo<Row>& row) {
                           // Test names may hold only letters, digits and underscores, hence no
                           // hyphens. The date is the whole name, so two rows must not share one.
                           return std::to_string(row.param.y) + "_" + std::to_string(row.param.m) + "_" +
                                  std::to_string(row.param.d);
                         });

TEST(SolarTermList, LinesJoinedByCarriageReturn) {
  // The carriage return stands between lines only, with none after the last.
  EXPECT_EQ(SolarTermListOf(DayNumberOf(2006, 2, 1)), "立春：2月4日\r雨水：2月19日");
  EXPECT_EQ(SolarTermListOf(DayNumberOf(2006, 12, 1)), "大雪：12月7日\r冬至：12月22日");
  // the pass walks 31 days: from 1 February 2006 it stops at 3 March, before 惊蛰 on the 6th
  EXPECT_EQ(SolarTermListOf(DayNumberOf(2006, 1, 1)), "小寒：1月5日\r大寒：1月20日");
}

}  // namespace
}  // namespace calvox::engine

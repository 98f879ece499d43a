#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Festivals.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {
namespace {

TEST(LookUpGregorianFestivals, TableOrderFirstYearsAndWeekdayRules) {
  struct Row {
    int y, m, d;
    const char* text;
  };
  for (const Row& r : {
           Row{2006, 10, 30, ""},
           Row{1997, 7, 1, " ☆中国共产党建党日 ☆香港回归纪念日"},
           Row{1996, 7, 1, " ☆中国共产党建党日"},
           Row{2005, 5, 8, " ☆世界红十字日 ☆母亲节"},
           Row{2007, 10, 1, " ☆国庆节 ☆世界人居(住房)日"},
           Row{2007, 6, 17, " ☆父亲节 ☆防治荒漠化和干旱日"},
           Row{1997, 9, 16, " ☆国际臭氧层保护日 ☆国际和平日"},
           Row{1994, 9, 20, " ☆国际和平日 ☆全国爱牙日"},
           Row{1996, 2, 2, ""},
           Row{1997, 2, 2, " ☆世界湿地日"},
           Row{1913, 5, 11, ""},
           Row{2012, 5, 13, " ☆母亲节"},
           Row{2006, 11, 23, " ☆感恩节"},
           Row{1800, 11, 27, " ☆感恩节"},
           Row{2006, 5, 21, " ☆全国助残日"},
           Row{1989, 5, 21, ""},
           Row{1, 1, 1, " ☆元旦"},
           Row{9999, 12, 25, " ☆圣诞节"},
       }) {
    EXPECT_EQ(LookUpGregorianFestivals(r.y, r.m, r.d), r.text) << r.y << '-' << r.m << '-' << r.d;
  }
}

// The International Day of Peace kept the third Tuesday of September until 2001 and is on
// 21 September from 2002.
TEST(LookUpGregorianFestivals, TheDayOfPeaceMovesTo21SeptemberIn2002) {
  struct Row {
    int y, m, d;
    bool peace;
  };
  for (const Row& r : {
           Row{1980, 9, 16, false},  // before its first year
           Row{1981, 9, 15, true},
           Row{2001, 9, 18, true},
           Row{2001, 9, 21, false},
           Row{2002, 9, 17, false},  // the third Tuesday of 2002
           Row{2002, 9, 21, true},
           Row{2008, 9, 16, false},
           Row{2011, 9, 20, false},
           Row{2026, 9, 15, false},
           Row{2026, 9, 21, true},
       }) {
    const auto names = GregorianFestivalNamesOf(r.y, r.m, r.d);
    const bool peace = std::find(names.begin(), names.end(), "国际和平日") != names.end();
    EXPECT_EQ(peace, r.peace) << r.y << '-' << r.m << '-' << r.d;
    const auto cell = LookUpGregorianCellFestival(r.y, r.m, r.d);
    EXPECT_EQ(cell && cell->Text == "和平日", r.peace) << r.y << '-' << r.m << '-' << r.d;
  }
}

TEST(LookUpGregorianCellFestival, LaterRowWinsAndColoursTheDayNumber) {
  auto f = LookUpGregorianCellFestival(2012, 10, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text, "国庆节");
  EXPECT_EQ(f->DayNumberColour, kRed);
  f = LookUpGregorianCellFestival(2012, 10, 8);  // not a first Monday, a later day
  EXPECT_FALSE(f);
  f = LookUpGregorianCellFestival(2013, 10, 7);  // first Monday of October 2013
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text, "住房日");
  EXPECT_EQ(f->DayNumberColour, kBlue);
  EXPECT_FALSE(LookUpGregorianCellFestival(1909, 3, 8));
  EXPECT_EQ(LookUpGregorianCellFestival(1910, 3, 8)->Text, "妇女节");
  EXPECT_FALSE(LookUpGregorianCellFestival(2006, 3, 21));  // 世界森林日 has no cell text
}

TEST(LookUpStarSign, BoundariesAreInclusive) {
  struct Row {
    int m, d;
    const char* name;
    int number;
  };
  for (const Row& r :
       {Row{1, 19, "摩羯座", 10}, Row{1, 20, "水瓶座", 11}, Row{2, 29, "双鱼座", 12}, Row{3, 20, "双鱼座", 12},
        Row{3, 21, "牡羊座", 1}, Row{6, 21, "双子座", 3}, Row{6, 22, "巨蟹座", 4}, Row{10, 30, "天蝎座", 8},
        Row{11, 21, "天蝎座", 8}, Row{11, 22, "射手座", 9}, Row{12, 21, "射手座", 9}, Row{12, 22, "摩羯座", 10},
        Row{12, 31, "摩羯座", 10}, Row{1, 1, "摩羯座", 10}}) {
    const auto s = LookUpStarSign(r.m, r.d);
    EXPECT_EQ(s.Name, r.name) << r.m << '-' << r.d;
    EXPECT_EQ(s.Number, r.number) << r.m << '-' << r.d;
  }
}

TEST(LookUpStarSign, EveryDayOfTheYearHasOneSign) {
  for (DayNumber n = DayNumberOf(2000, 1, 1); n <= DayNumberOf(2000, 12, 31); ++n) {
    const CivilDate d = CivilDateOf(n);
    EXPECT_NE(LookUpStarSign(d.Month, d.Day).Number, 0) << d.Month << '-' << d.Day;
  }
}

TEST(LookUpLunarFestival, PanelNamesAndTheTwentyNinthRule) {
  EXPECT_EQ(LookUpLunarFestival("正月初一"), "春节（大年初一）");
  EXPECT_EQ(LookUpLunarFestival("正月初二"), "祭财神(大年初二)");
  EXPECT_EQ(LookUpLunarFestival("腊月廿三"), "小年(祭灶)");
  EXPECT_EQ(LookUpLunarFestival("腊月三十"), "除夕");
  EXPECT_EQ(LookUpLunarFestival("腊月廿九", "正月初一"), "除夕");
  EXPECT_EQ(LookUpLunarFestival("腊月廿九", "腊月三十"), "");
  EXPECT_EQ(LookUpLunarFestival("闰五月初五"), "");
  EXPECT_EQ(LookUpLunarFestival(""), "");
}

TEST(LookUpLunarCellFestival, GridNamesColoursAndDayNumber) {
  auto f = LookUpLunarCellFestival("正月初一");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text, "春节");
  EXPECT_TRUE(f->RedDayNumber);
  f = LookUpLunarCellFestival("七月十五");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Colour, kBlack);
  EXPECT_FALSE(LookUpLunarCellFestival("正月初二"));
  EXPECT_FALSE(LookUpLunarCellFestival("腊月廿四"));
  EXPECT_EQ(LookUpLunarCellFestival("腊月廿三")->Text, "小年");
  EXPECT_EQ(LookUpLunarCellFestival("腊月廿九", "正月初一")->Text, "除夕");
  EXPECT_FALSE(LookUpLunarCellFestival("腊月廿九", "腊月三十"));
}

TEST(LunarFestivalTextOf, PanelTextOfADay) {
  struct Row {
    int y, m, d;
    const char* text;
  };
  for (const Row& r :
       {Row{2006, 1, 29, " ★春节（大年初一）"}, Row{2006, 1, 30, " ★祭财神(大年初二)"}, Row{2006, 1, 28, " ★除夕"},
        Row{2007, 2, 16, ""}, Row{2007, 2, 17, " ★除夕"}, Row{2050, 1, 22, " ★除夕"}, Row{2009, 5, 28, " ★端午节"},
        Row{2009, 6, 27, ""}, Row{2006, 9, 7, ""}, Row{2033, 9, 8, " ★中秋节"}, Row{2033, 10, 7, ""},
        Row{2050, 1, 23, " ★春节（大年初一）"}, Row{2101, 1, 28, " ★除夕"}, Row{1900, 1, 30, ""},
        Row{2101, 1, 29, ""}}) {
    EXPECT_EQ(LunarFestivalTextOf(DayNumberOf(r.y, r.m, r.d)), r.text) << r.y << '-' << r.m << '-' << r.d;
  }
}

TEST(IsNewYearsEve, EveryLunarNewYearIsPrecededByOne) {
  int eves = 0;
  for (DayNumber n = kFirstLunarDay; n <= kLastLunarDay; ++n) {
    if (!IsNewYearsEve(n)) continue;
    ++eves;
    const auto next = NextLunarDay(*LunarDateOf(n));
    if (n == kLastLunarDay) {
      EXPECT_FALSE(next) << "the range ends with lunar 2100's New Year's Eve";
    } else {
      ASSERT_TRUE(next);
      EXPECT_EQ(next->Month, LunarMonthNumber{1});
      EXPECT_EQ(next->Day, 1);
    }
    EXPECT_EQ(LunarFestivalTextOf(n), " ★除夕");
  }
  EXPECT_EQ(eves, 201);
  EXPECT_FALSE(IsNewYearsEve(DayNumberOf(2007, 2, 16)));
}

}  // namespace
}  // namespace calvox::engine

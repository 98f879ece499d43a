/*
 * Tests the record that holds everything shown for one day, in three ways. A table compares single
 * fields, rendered as text, with literal strings at the turning points. A day-by-day sweep
 * compares the record with the separate look-up functions for weekday, lunar texts, festivals,
 * terms and cell. Last, a walk that reuses one record is compared with records built afresh, under
 * each pairing of solar term and ganzhi mode, so the sweep vouches for the fresh record and the
 * fresh record for the walk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/CellAnnotation.h"
#include "engine/ChosenSolarTerms.h"
#include "engine/DayRecord.h"
#include "engine/Festivals.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

// Eight bytes hold the hash sign, six hex digits and the terminating zero exactly. This counts on
// channels of at most 255; a larger value would be cut off by snprintf.
std::string HexOf(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.R, c.G, c.B);
  return text;
}

// One field of the record as text, by the name a row gives.
std::string FieldOf(const DayRecord& p, std::string_view field) {
  if (field == "InLunarRange") return p.InLunarRange() ? "true" : "false";
  if (field == "LunarText") return std::string(p.LunarText);
  if (field == "YearText") return std::string(p.YearText);
  if (field == "GanzhiLine") return p.GanzhiLine();
  if (field == "GanzhiTooltip") return std::string(p.GanzhiTooltip);
  if (field == "ZodiacNumber") return std::to_string(p.ZodiacNumber);
  if (field == "ZodiacTooltip") return p.ZodiacTooltip();
  if (field == "LunarFestivalText") return p.LunarFestivalText;
  if (field == "GregorianFestivalText") return p.GregorianFestivalText;
  if (field == "FestivalLine") return p.FestivalLine();
  if (field == "WeekdayName") return std::string(p.WeekdayName);
  if (field == "WeekdayColour") return HexOf(p.WeekdayColour);
  if (field == "StarSignName") return std::string(p.Star.Name);
  if (field == "StarSignNumber") return std::to_string(p.Star.Number);
  if (field == "StarSignTooltip") return p.StarSignTooltip();
  if (field == "SolarTermName") return std::string(p.SolarTermName);
  if (field == "SolarTermCaption") return p.SolarTermCaption();
  if (field == "SolarTermTooltip") return p.SolarTermTooltip();
  // A misspelt field name has to fail by itself: many rows expect an empty string, and the empty
  // return below would satisfy them. ADD_FAILURE does not leave the function, so the return is
  // still needed.
  ADD_FAILURE() << "no field " << field;
  return {};
}

// Expected values are text whatever the field's type, so one table can hold flags, numbers and
// colours; FieldOf does the conversion.
struct PanelRow {
  int y, m, d;
  const char* field;
  const char* expected;
};

// The panel's texts at the days where they change: New Year's Day and Eve, a plain day, a
// term, two festivals on one day, the ends of the range and the days just outside it.
constexpr PanelRow kPanelRows[] = {
    {2006, 1, 29, "InLunarRange", "true"},
    {2006, 1, 29, "LunarText", "正月初一"},
    {2006, 1, 29, "YearText", "丙戌(狗)年"},
    {2006, 1, 29, "GanzhiLine", "庚寅月戊午日"},
    {2006, 1, 29, "GanzhiTooltip", "年月干支按照农历月(未按节气)划分"},
    {2006, 1, 29, "ZodiacNumber", "11"},
    {2006, 1, 29, "ZodiacTooltip", "丙戌(狗)年[屋上土]"},
    {2006, 1, 29, "LunarFestivalText", " ★春节（大年初一）"},
    {2006, 1, 29, "FestivalLine", " ★春节（大年初一）"},
    {2006, 1, 29, "WeekdayName", "星期日"},
    {2006, 1, 29, "WeekdayColour", "#FF0000"},

    {2006, 1, 28, "LunarText", "腊月廿九"},
    {2006, 1, 28, "YearText", "乙酉(鸡)年"},
    {2006, 1, 28, "GanzhiLine", "己丑月丁巳日"},
    {2006, 1, 28, "ZodiacNumber", "10"},
    {2006, 1, 28, "ZodiacTooltip", "乙酉(鸡)年[泉中水]"},
    {2006, 1, 28, "LunarFestivalText", " ★除夕"},
    {2006, 1, 28, "WeekdayColour", "#008000"},

    {2006, 10, 30, "GregorianFestivalText", ""},
    {2006, 10, 30, "StarSignName", "天蝎座"},
    {2006, 10, 30, "StarSignNumber", "8"},
    {2006, 10, 30, "StarSignTooltip", "本日星座:天蝎座"},
    {2006, 10, 30, "SolarTermName", ""},
    {2006, 10, 30, "SolarTermCaption", ""},
    {2006, 10, 30, "SolarTermTooltip", ""},
    {2006, 10, 30, "LunarFestivalText", " ★重阳节"},
    {2006, 10, 30, "WeekdayName", "星期一"},

    {2006, 12, 22, "SolarTermName", "冬至"},
    {2006, 12, 22, "SolarTermCaption", "本日冬至"},
    {2006, 12, 22, "SolarTermTooltip", "本日冬至（12月22日）"},

    {2020, 10, 1, "FestivalLine", " ★中秋节 ☆国庆节"},

    {1900, 1, 31, "InLunarRange", "true"},
    {1900, 1, 31, "LunarText", "正月初一"},
    {1900, 1, 31, "ZodiacNumber", "1"},
    {1900, 1, 31, "ZodiacTooltip", "庚子(鼠)年[壁上土]"},

    {2050, 1, 22, "InLunarRange", "true"},
    {2050, 1, 22, "YearText", "己巳(蛇)年"},
    {2050, 1, 22, "LunarFestivalText", " ★除夕"},
    {2101, 1, 28, "InLunarRange", "true"},
    {2101, 1, 28, "YearText", "庚申(猴)年"},
    {2101, 1, 28, "LunarFestivalText", " ★除夕"},

    {1900, 1, 1, "FestivalLine", " ☆元旦"},
};

TEST(DayRecord, PanelTextsAtTheTurningPoints) {
  for (const PanelRow& r : kPanelRows) {
    // The record is a temporary that lasts until the end of this statement. FieldOf returns a
    // string of its own, so the comparison never reads from a destroyed record.
    EXPECT_EQ(FieldOf(DayRecordOf(DayNumberOf(r.y, r.m, r.d)), r.field), r.expected)
        << r.y << '-' << r.m << '-' << r.d << ' ' << r.field;
  }
}

TEST(DayRecord, OutsideTheRangeOnlyTheGregorianPartRemains) {
  // The day after the last lunar day, the day before the first one, and a day further out that has
  // a Gregorian festival.
  for (DayNumber n : {DayNumberOf(2101, 1, 29), DayNumberOf(1900, 1, 30), DayNumberOf(1900, 1, 1)}) {
    const DayRecord p = DayRecordOf(n);
    EXPECT_FALSE(p.InLunarRange()) << n;
    EXPECT_FALSE(p.Lunar) << n;
    for (const char* field :
         {"LunarText", "YearText", "GanzhiLine", "GanzhiTooltip", "ZodiacTooltip", "LunarFestivalText"})
      EXPECT_EQ(FieldOf(p, field), "") << n << ' ' << field;
    EXPECT_EQ(p.ZodiacNumber, 0) << n;
    // The star sign follows the Gregorian date, so it must be present even where the lunar part is
    // missing.
    EXPECT_NE(p.Star.Number, 0) << n;
  }
}

// The record takes shortcuts (pair numbers instead of searching the year text, lunar numbers
// instead of comparing month-day texts, one conversion for everything). Over every day from
// before the range to after it, each shortcut must give what the plain look-ups give.
TEST(DayRecord, AgreesWithThePlainLookUpsOnEveryDay) {
  // The sweep starts two months before the first lunar day and ends more than a year after the
  // last, so both edges are crossed. The assertions are fatal: the first wrong day ends the test
  // instead of flooding the output.
  for (DayNumber n = DayNumberOf(1899, 12, 1); n <= DayNumberOf(2102, 3, 1); ++n) {
    const DayRecord r = DayRecordOf(n);
    const CivilDate d = CivilDateOf(n);
    ASSERT_EQ(r.Date, d);
    ASSERT_EQ(r.Weekday, WeekdayOf(n));
    ASSERT_EQ(r.Lunar.has_value(), IsInLunarRange(n)) << n;
    // Outside the range the view is empty, and the look-ups below are then asked about an empty
    // text, just as the record must have no nayin and a zodiac number of 0. The view may point
    // into r, which lives until the end of this pass.
    const std::string_view yearText = r.Lunar ? r.Lunar->LunarYearText : std::string_view{};
    ASSERT_EQ(r.Nayin, NayinOf(yearText)) << n;
    // For 1900-01-31 the year is 庚子, pair 36 counted from 0, so the number is 36 % 12 + 1 = 1.
    ASSERT_EQ(r.ZodiacNumber, ZodiacNumberOf(yearText)) << n;
    // The record was built without options, so this also ties its default to the Formula mode.
    ASSERT_EQ(r.SolarTermName, SolarTermNameOn(n, SolarTermMode::Formula)) << n;
    ASSERT_EQ(r.LunarFestivalText, LunarFestivalTextOf(n)) << n;
    ASSERT_EQ(r.GregorianFestivalText, LookUpGregorianFestivals(d.Year, d.Month, d.Day)) << n;
    ASSERT_EQ(r.GregorianFestivalNames, GregorianFestivalNamesOf(d.Year, d.Month, d.Day)) << n;
    ASSERT_EQ(r.FestivalLine(), r.LunarFestivalText + r.GregorianFestivalText) << n;
    ASSERT_EQ(r.WeekdayName, WeekdayNames[static_cast<std::size_t>(r.Weekday)]) << n;

    const CellAnnotation cell = CellAnnotationOf(n);
    ASSERT_EQ(r.Cell.Text, cell.Text) << n;
    ASSERT_EQ(r.Cell.Tooltip, cell.Tooltip) << n;
    ASSERT_TRUE(r.Cell.TextColour == cell.TextColour && r.Cell.DayNumberColour == cell.DayNumberColour &&
                r.Cell.Bold == cell.Bold)
        << n;

    // The next day's text matters only on 腊月廿九, which is 除夕 when 正月初一 follows and an ordinary day
    // when 腊月三十 does; on other days it stays empty. On kLastLunarDay the following day lies
    // outside the range, so its text is written in by hand instead of looked up.
    if (r.Lunar) {
      // the grid's festival by text, as the annotation pass compares it
      std::string next;
      // (past the range's last day, a 腊月廿九, the next day's text is lunar 2101's New Year)
      if (r.Lunar->LunarMonthDayText == "腊月廿九")
        next = n == kLastLunarDay ? "正月初一" : std::string(LunarDateTextsOf(n + 1)->LunarMonthDayText);
      const auto byText = LookUpLunarCellFestival(r.Lunar->LunarMonthDayText, next);
      const LunarYmd& numbers = r.Lunar->Date;
      const auto byNumber = LookUpLunarCellFestival(numbers, next == "正月初一");
      // Both results must agree on whether there is a festival before their texts are read; being
      // fatal, this check also keeps the dereference of byNumber below valid.
      ASSERT_EQ(byText.has_value(), byNumber.has_value()) << n;
      if (byText) {
        ASSERT_EQ(byText->Text, byNumber->Text) << n;
      }
      ASSERT_EQ(LookUpLunarFestival(r.Lunar->LunarMonthDayText, next),
                LookUpLunarFestival(numbers, next == "正月初一"));
      ASSERT_EQ(r.Cell.Tooltip, "农历:" + std::string(r.Lunar->LunarMonthDayText)) << n;
      // The conversion is made again on its own, to show that the texts kept in the record are
      // those a direct call gives.
      const auto full = LunarDateTextsOf(n);
      ASSERT_EQ(full->LunarYearText, r.Lunar->LunarYearText) << n;
      ASSERT_EQ(full->LunarMonthDayText, r.Lunar->LunarMonthDayText) << n;
      ASSERT_EQ(full->MonthGanzhiText, r.Lunar->MonthGanzhiText) << n;
      ASSERT_EQ(full->DayGanzhiText, r.Lunar->DayGanzhiText) << n;
    } else {
      ASSERT_EQ(r.Cell.Tooltip, "") << n;
    }
  }
}

// Every field of two records, the first difference named.
testing::AssertionResult SameRecord(const DayRecord& a, const DayRecord& b) {
  // The message takes its date from b, the freshly built record in the walk test, so it names the
  // right day even when the walked record's own date is wrong.
  const auto differs = [&](const char* field) {
    return testing::AssertionFailure() << "day " << b.Day << " (" << b.Date.Year << '-' << b.Date.Month << '-'
                                       << b.Date.Day << "): " << field << " differs";
  };
  if (a.Day != b.Day || a.Date != b.Date || a.Weekday != b.Weekday) return differs("the day");
  if (a.WeekdayName != b.WeekdayName || a.WeekdayColour != b.WeekdayColour) return differs("the weekday");
  // This has to come before the lunar comparison: once both sides agree on has_value, testing
  // a.Lunar alone is enough to dereference both.
  if (a.InLunarRange() != b.InLunarRange() || a.Lunar.has_value() != b.Lunar.has_value()) return differs("the range");
  if (a.Lunar) {
    const LunarDateTexts& x = *a.Lunar;
    const LunarDateTexts& y = *b.Lunar;
    if (x.Date != y.Date) return differs("the lunar date");
    if (x.LunarYearText != y.LunarYearText || x.LunarMonthDayText != y.LunarMonthDayText ||
        x.MonthGanzhiText != y.MonthGanzhiText || x.DayGanzhiText != y.DayGanzhiText)
      return differs("the conversion's texts");
  }
  if (a.LunarText != b.LunarText || a.YearText != b.YearText || a.MonthGanzhiText != b.MonthGanzhiText ||
      a.DayGanzhiText != b.DayGanzhiText || a.GanzhiTooltip != b.GanzhiTooltip || a.Nayin != b.Nayin ||
      a.ZodiacNumber != b.ZodiacNumber)
    return differs("the lunar texts");
  if (a.LunarFestivalName != b.LunarFestivalName || a.LunarFestivalText != b.LunarFestivalText ||
      a.GregorianFestivalNames != b.GregorianFestivalNames || a.GregorianFestivalText != b.GregorianFestivalText)
    return differs("the festivals");
  if (a.Star.Name != b.Star.Name || a.Star.Number != b.Star.Number) return differs("the star sign");
  if (a.SolarTermName != b.SolarTermName || a.SolarTermIndex != b.SolarTermIndex ||
      a.SolarTermYear != b.SolarTermYear || a.TermMode != b.TermMode)
    return differs("the solar term");
  if (a.Cell.Text != b.Cell.Text || a.Cell.TextColour != b.Cell.TextColour || a.Cell.Bold != b.Cell.Bold ||
      a.Cell.DayNumberColour != b.Cell.DayNumberColour || a.Cell.Tooltip != b.Cell.Tooltip)
    return differs("the cell");
  // Reaching this line means only that the fields listed above agree. A field added to DayRecord
  // needs its own comparison here, or a stale value left by the walk would pass unnoticed.
  return testing::AssertionSuccess();
}

// The walk steps the dates on and fills one record again each day; whatever a day leaves in
// it (a festival, a term, the lunar part at the range's end) must be gone the next day. Over
// the whole range and beyond it, in every mode, and at the ends of the years 1..9999, each of
// its records is the day's own.
TEST(DayRecordWalk, GivesEveryDaysOwnRecordInEveryMode) {
  // Both ends are part of the span.
  struct Span {
    DayNumber From, To;
  };
  // The first span crosses both edges of the lunar range; the other two cover the first three
  // months of year 1 and the last two of year 9999.
  const Span spans[] = {{DayNumberOf(1899, 12, 1), DayNumberOf(2102, 3, 31)},
                        {DayNumberOf(1, 1, 1), DayNumberOf(1, 3, 31)},
                        {DayNumberOf(9999, 11, 1), DayNumberOf(9999, 12, 31)}};
  // Two term modes, two ganzhi modes and three spans make twelve walks.
  for (const SolarTermMode terms : {SolarTermMode::Formula, SolarTermMode::Astronomical})
    for (const GanzhiMode ganzhi : {GanzhiMode::Lunar, GanzhiMode::Jieqi})
      for (const Span& span : spans) {
        const DayOptions options{terms, ganzhi};
        // A new walk stands on its first day already, so Record() is read before the first Next().
        // The same options go to DayRecordOf below; differing ones would compare two different
        // calendars.
        DayRecordWalk walk(span.From, options);
        // The day counter and the walk advance together in the loop header, which keeps n the day
        // that the walk's record should describe.
        for (DayNumber n = span.From;; ++n, walk.Next()) {
          ASSERT_TRUE(SameRecord(walk.Record(), DayRecordOf(n, options))) << NameOf(terms) << ' ' << NameOf(ganzhi);
          // The test for the end sits in the body, after the comparison and before the step, so
          // the last day is compared but the walk is never moved past it. For the third span that
          // means no step beyond 9999-12-31.
          if (n == span.To) break;
        }
      }
}

}  // namespace
}  // namespace calvox::engine

/*
 * Checks ParseArrangement, which turns the text of a yearly holiday notice plus its year into
 * either an Arrangement or a ParseError. The accepting tests compare whole Period, WorkingDay and
 * OneTimeHoliday values, including the line number each one came from. The rejecting tests feed
 * one fault at a time and compare the reported line and message. Most bodies go through
 * WithHeader, which puts the three header lines in front, so the line numbers expected there count
 * from 4.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "holidays/Arrangement.h"

namespace calvox::holidays {
namespace {

using engine::DayNumberOf;

// Exactly three lines, each ended by a newline. Adding or removing one shifts the line numbers
// expected by the tests that use WithHeader.
constexpr std::string_view kHeader =
    "title: 国务院办公厅关于2026年部分节假日安排的通知\n"
    "published: 2025-11-04\n"
    "source: https://www.gov.cn/zhengce/content/notice-2026.htm\n";

std::string WithHeader(std::string_view body) { return std::string(kHeader) + std::string(body); }

// One text mixes the tolerated variations: byte-order mark, CR LF, indentation, tabs, a blank line
// and a last line without a newline.
TEST(ParseArrangement, ReadsHeadersPeriodsAndWorkingDaysInTheirOrder) {
  const std::string text =
      "\xEF\xBB\xBF# a file saved by an editor that writes a byte-order mark and CR LF\r\n"
      "title: 国务院办公厅关于2026年部分节假日安排的通知\r\n"
      "published: 2025-11-04\r\n"
      "source: https://www.gov.cn/a#b\r\n"
      "amendment: 国务院办公厅关于调整的通知 2026-01-27 https://www.gov.cn/c\r\n"
      "\r\n"
      "  休   2026-02-15\t2026-02-23 春节  \r\n"
      "班 2026-02-14 春节\r\n"
      "班 2026-02-28 春节\r\n"
      "休 2025-12-31 2025-12-31 元旦";  // December of the year before, no final newline
  // The year is passed in separately because the dates are checked against it; the text itself has
  // no key for it.
  const auto parsed = ParseArrangement(text, 2026);
  // The message after << is evaluated only when the assertion fails, so std::get<ParseError>
  // cannot throw on a successful parse.
  ASSERT_TRUE(std::holds_alternative<Arrangement>(parsed)) << std::get<ParseError>(parsed).Message;
  const Arrangement& a = std::get<Arrangement>(parsed);
  EXPECT_EQ(a.Year, 2026);
  EXPECT_EQ(a.Title, "国务院办公厅关于2026年部分节假日安排的通知");
  EXPECT_EQ(a.Published, "2025-11-04");
  // The '#' inside the address stays in the value; it does not start a comment in the middle of a
  // line.
  EXPECT_EQ(a.Source, "https://www.gov.cn/a#b");
  ASSERT_EQ(a.Amendments.size(), 1u);
  EXPECT_EQ(a.Amendments[0], "国务院办公厅关于调整的通知 2026-01-27 https://www.gov.cn/c");
  ASSERT_EQ(a.Periods.size(), 2u);
  EXPECT_EQ(a.Periods[0],
            (Period{DayNumberOf(2026, 2, 15), DayNumberOf(2026, 2, 23), Festival::SpringFestival, 7, {}}));
  // The period of 2025-12-31 stays second although it is earlier than the first: entries keep the
  // order of the file and are not sorted by date.
  EXPECT_EQ(a.Periods[1], (Period{DayNumberOf(2025, 12, 31), DayNumberOf(2025, 12, 31), Festival::NewYear, 10, {}}));
  ASSERT_EQ(a.WorkingDays.size(), 2u);
  EXPECT_EQ(a.WorkingDays[0], (WorkingDay{DayNumberOf(2026, 2, 14), Festival::SpringFestival, 8, {}}));
  EXPECT_EQ(a.WorkingDays[1], (WorkingDay{DayNumberOf(2026, 2, 28), Festival::SpringFestival, 9, {}}));
}

TEST(ParseArrangement, KnowsEveryFestivalName) {
  // The index is cast to Festival below, so the order of FestivalNames must match the enumerators.
  // Inserting a name in only one of them makes this loop fail.
  for (std::size_t i = 0; i < FestivalNames.size(); ++i) {
    const auto parsed = ParseArrangement(WithHeader("休 2026-03-01 2026-03-01 " + std::string(FestivalNames[i])), 2026);
    ASSERT_TRUE(std::holds_alternative<Arrangement>(parsed)) << FestivalNames[i];
    EXPECT_EQ(std::get<Arrangement>(parsed).Periods.at(0).Name, static_cast<Festival>(i)) << FestivalNames[i];
  }
}

// The onetime line must come before the lines that use its name. From then on the name is accepted
// where a festival name is, in both 休 and 班 lines.
TEST(ParseArrangement, AOneTimeHolidayIsDeclaredWithItsNoticeAndThenNamedLikeAFestival) {
  const auto parsed = ParseArrangement(
      WithHeader("onetime: 胜利纪念日 国务院关于纪念日调休放假的通知 2026-05-13 https://www.gov.cn/one\n"
                 "休 2026-09-03 2026-09-05 胜利纪念日\n"
                 "班 2026-09-06 胜利纪念日\n"
                 "休 2026-10-01 2026-10-07 国庆节\n"),
      2026);
  ASSERT_TRUE(std::holds_alternative<Arrangement>(parsed)) << std::get<ParseError>(parsed).Message;
  const Arrangement& a = std::get<Arrangement>(parsed);
  ASSERT_EQ(a.OneTime.size(), 1u);
  EXPECT_EQ(a.OneTime[0],
            (OneTimeHoliday{"胜利纪念日", "国务院关于纪念日调休放假的通知", "2026-05-13", "https://www.gov.cn/one"}));
  ASSERT_EQ(a.Periods.size(), 2u);
  // Name holds only the marker Festival::OneTime; the text that tells one such holiday from
  // another travels in the last field, OwnName.
  EXPECT_EQ(a.Periods[0],
            (Period{DayNumberOf(2026, 9, 3), DayNumberOf(2026, 9, 5), Festival::OneTime, 5, "胜利纪念日"}));
  EXPECT_EQ(DisplayNameOf(a.Periods[0]), "胜利纪念日");
  EXPECT_EQ(a.WorkingDays.at(0), (WorkingDay{DayNumberOf(2026, 9, 6), Festival::OneTime, 6, "胜利纪念日"}));
  EXPECT_EQ(DisplayNameOf(a.Periods[1]), "国庆节");
  // OwnName stays empty for a built-in festival, so DisplayNameOf has to get 国庆节 from the Name
  // value instead.
  EXPECT_EQ(a.Periods[1].OwnName, "");
}

// One faulty body with the place and wording expected. Says needs to be only a part of the
// message, so longer messages can be checked by their telling piece.
struct FaultRow {
  std::string Body;  // after the three headers (lines 1..3)
  int Line;
  std::string Says;
};

// Where two lines contradict each other, the error carries the later line and its message names
// the earlier one, whichever of the two is the day off.
TEST(ParseArrangement, NamesTheLineOfTheFirstFault) {
  const FaultRow rows[] = {
      {"休 2026-02-30 2026-03-01 春节", 4, "\"2026-02-30\" is not a date"},
      {"休 2026-2-15 2026-02-23 春节", 4, "\"2026-2-15\" is not a date"},
      {"班 2026-13-01 春节", 4, "\"2026-13-01\" is not a date"},
      {"休 2025-11-30 2025-12-02 元旦", 4, "2025-11-30 lies outside 2025-12-01 .. 2026-12-31"},
      {"班 2027-01-01 元旦", 4, "2027-01-01 lies outside 2025-12-01 .. 2026-12-31"},
      {"休 2026-02-23 2026-02-15 春节", 4, "the period ends (2026-02-15) before it begins (2026-02-23)"},
      {"休 2026-02-15 2026-02-23 春假", 4, "\"春假\" is not one of 元旦 春节"},
      {"休 2026-02-15 春节", 4, "expected \"休 FROM TO NAME\""},
      {"班 2026-02-14 2026-02-15 春节", 4, "expected \"班 DATE NAME\""},
      {"休息 2026-02-15 2026-02-23 春节", 4, "expected \"休\" or \"班\""},
      {"# fine\n\n休 2026-02-15 2026-02-23 春节\n休 2026-02-23 2026-02-24 春节", 7,
       "2026-02-23 is already a day off (line 6)"},
      {"休 2026-02-15 2026-02-23 春节\n班 2026-02-20 春节", 5,
       "2026-02-20 is both a day off and a working day (line 4)"},
      {"班 2026-02-20 春节\n休 2026-02-15 2026-02-23 春节", 5,
       "2026-02-20 is both a day off and a working day (line 4)"},
      {"班 2026-02-14 春节\n班 2026-02-14 春节", 5, "2026-02-14 is already a working day (line 4)"},
      {"title: again", 4, "a second \"title:\" line"},
      {"colour: red", 4, "unknown key \"colour\""},
      {"source:", 4, "\"source:\" has no value"},
      {"2026-02-15 2026-02-23 春节", 4, "expected \"key: value\""},
      {"休 2026-02-15 2026-02-23 \xE6\x98", 4, "not UTF-8 text"},
      {"# \xC0\xAF is an overlong slash", 4, "not UTF-8 text"},
      {std::string("# a NUL \0 byte", 13), 4, "not UTF-8 text"},
      {"休 2026-09-03 2026-09-05 胜利纪念日", 4, "\"胜利纪念日\" is not one of 元旦"},                  // not declared
      {"休 2026-09-03 2026-09-05 胜利纪念日\nonetime: 胜利纪念日 t 2026-05-13 u", 4, "is not one of"},  // too late
      {"onetime: 国庆节 t 2026-05-13 u", 4, "\"国庆节\" is a festival, not a one-time holiday"},
      {"onetime: 纪念日 t 2026-05-13", 4, "expected \"onetime: NAME TITLE PUBLISHED SOURCE\""},
      {"onetime: 纪念日 t 13.5.2026 u", 4, "\"13.5.2026\" is not a date"},
      {"onetime: 纪念日 t 2026-05-13 u\nonetime: 纪念日 t2 2026-05-14 u2", 5,
       "a second \"onetime:\" line for \"纪念日\""},
      {"onetime: 纪念日 t 2026-05-13 u\n休 2026-09-03 2026-09-05 纪念日\n班 2026-09-04 纪念日", 6,
       "2026-09-04 is both a day off and a working day (line 5)"},
      {"amendment: \x1B]0;owned\x07 2026-01-27 https://www.gov.cn/c", 4, "control character U+001B"},
      {"# a bell \x07 in a comment", 4, "control character U+0007"},
      {"休 2026-02-15 2026-02-23 春节\x7F", 4, "control character U+007F"},
      {"休 2026-02-15 2026-02-23 春节\r\r", 4, "control character U+000D"},
      {"amendment: a \xC2\x9B"
       "31m red 2026-01-27 https://www.gov.cn/c",
       4, "control character U+009B"},
  };
  for (const FaultRow& row : rows) {
    const auto parsed = ParseArrangement(WithHeader(row.Body), 2026);
    // A failed ASSERT leaves the test, so later rows are not run; the EXPECT checks below let the
    // loop go on.
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << row.Body;
    const ParseError& e = std::get<ParseError>(parsed);
    EXPECT_EQ(e.Line, row.Line) << row.Body << "\n" << e.Message;
    EXPECT_NE(e.Message.find(row.Says), std::string::npos) << row.Body << "\nsays: " << e.Message;
  }
}

// The texts a file names are printed as they are, so a terminal's escape sequence in one
// rejects the file before anything of it is shown.
TEST(ParseArrangement, RejectsAHeaderWithAControlCharacter) {
  const struct {
    std::string Text;
    int Line;
  } rows[] = {
      {"title: 通知\x1B[2J\npublished: 2025-11-04\nsource: https://www.gov.cn/a\n", 1},
      {"title: 通知\npublished: 2025-11-04\nsource: https://www.gov.cn/\x1B]8;;https://x.example/\x1B\\a\n", 3},
  };
  for (const auto& row : rows) {
    const auto parsed = ParseArrangement(row.Text, 2026);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << row.Text;
    EXPECT_EQ(std::get<ParseError>(parsed).Line, row.Line);
    EXPECT_EQ(std::get<ParseError>(parsed).Message, "control character U+001B");
  }
}

TEST(ParseArrangement, RequiresTheThreeHeaders) {
  const struct {
    std::string Text;
    std::string Says;
  } rows[] = {
      {"published: 2025-11-04\nsource: x\n休 2026-02-15 2026-02-23 春节\n", "no \"title:\" line"},
      {"title: t\nsource: x\n", "no \"published:\" line"},
      {"title: t\npublished: 2025-11-04\n", "no \"source:\" line"},
      {"", "no \"title:\" line"},
  };
  for (const auto& row : rows) {
    const auto parsed = ParseArrangement(row.Text, 2026);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << row.Text;
    EXPECT_EQ(std::get<ParseError>(parsed).Line, 0);
    EXPECT_EQ(std::get<ParseError>(parsed).Message, row.Says);
  }
  // A published line that is present but holds no valid date is a fault of that line, hence 2 and
  // not 0.
  const auto bad = ParseArrangement("title: t\npublished: 4 November 2025\nsource: x\n", 2026);
  ASSERT_TRUE(std::holds_alternative<ParseError>(bad));
  EXPECT_EQ(std::get<ParseError>(bad).Line, 2);
}

// For 2019 the accepted days are 2018-12-01 to 2019-12-31, both ends included; 2018-11-30 is one
// day too early.
TEST(ParseArrangement, TheRangeOfAYearRunsFromTheDecemberBefore) {
  // The 2019 notice's New Year period begins on 2018-12-30.
  EXPECT_TRUE(std::holds_alternative<Arrangement>(ParseArrangement(WithHeader("休 2018-12-30 2019-01-01 元旦"), 2019)));
  EXPECT_TRUE(std::holds_alternative<Arrangement>(ParseArrangement(WithHeader("班 2018-12-01 元旦"), 2019)));
  EXPECT_TRUE(std::holds_alternative<ParseError>(ParseArrangement(WithHeader("班 2018-11-30 元旦"), 2019)));
  EXPECT_TRUE(std::holds_alternative<Arrangement>(ParseArrangement(WithHeader("班 2019-12-31 元旦"), 2019)));
}

}  // namespace
}  // namespace calvox::holidays

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "engine/Almanac.h"

namespace {

using Result = calvox::cli_test::CliResult;

// Runs a program as its own process, standard output and error into files; NO_COLOR is
// removed, so that each case decides the colours itself.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
  std::vector<std::string> changes{"NO_COLOR"};
  changes.insert(changes.end(), env.begin(), env.end());
  return calvox::cli_test::RunProgramInTempFiles(program, args, changes);
}

// The command line alone (status 3 where the window would open).
Result Calvox(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return RunProgram(CALVOX_CLI_DRIVER, args, env);
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!text.empty() && text.back() == sep && sep == '\t') parts.push_back("");
  return parts;
}

TEST(CommandLine, BadInputGetsOneLineOnStandardErrorAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases{
      {"dump", "2006-02-30", "2006-03-01"},
      {"dump", "2006-13-01", "2006-12-31"},
      {"dump", "0-01-01", "1-01-01"},
      {"dump", "2006-01-01", "10000-01-01"},
      {"dump", "2006-02-02", "2006-02-01"},
      {"dump", "2006-01-01"},
      {"dump", "yesterday", "2006-01-01"},
      {"day", "2006-1"},
      {"day", "2006-02-29"},
      {"day", "2006-02-03x"},
      {"month", "2006-13"},
      {"month", "2006-02-01"},
      {"month", "--bogus"},
      {"frobnicate"},
      {"--bogus"},
      {"ics", "1899"},
      {"ics", "2100", "2101"},
      {"ics", "2007", "2006"},
      {"ics", "twenty"},
      {"day", "--format", "{bogus}"},
      {"day", "--format", "{lunar"},
      {"day", "--format", "}"},
      {"day", "--format", "{}"},
      {"day", "--format", "{ lunar}"},
      {"day", "--format", "{Lunar}"},
      {"day", "--format", "{{{x}"},
      {"day", "--json", "--format", "{lunar}"},
      {"day", "--json", "--waybar"},
      {"day", "--format"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const Result r = Calvox(args);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    ASSERT_FALSE(r.err.empty()) << shown;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << ": " << r.err;
  }
}

TEST(CommandLine, DatesAreStrict) {
  // YYYY-MM-DD or YYYY-M-D, a year of one to four digits; months YYYY-MM or YYYY-M.
  const std::vector<std::pair<std::string, std::string>> good{
      {"2006-10-30", "2006-10-30"}, {"2006-1-5", "2006-01-05"}, {"2006-01-5", "2006-01-05"},
      {"0001-01-01", "0001-01-01"}, {"1-1-1", "0001-01-01"},    {"999-12-31", "0999-12-31"},
      {"9999-12-31", "9999-12-31"}};
  for (const auto& [arg, date] : good) {
    const Result r = Calvox({"day", arg, "--format", "{date}"});
    EXPECT_EQ(r.status, 0) << arg << ": " << r.err;
    EXPECT_EQ(r.out, date + "\n") << arg;
  }
  for (const char* arg :
       {"002006-1-5", "02006-01-05", "2006-001-05", "2006-01-005", "+2006-01-05", "2006-+1-05", " 2006-01-05",
        "2006-01-05 ", "2006--01-05", "2006-01-05-", "-2006-01-05", "２００６-01-05", "2006/01/05", "20060105", ""}) {
    const Result r = Calvox({"day", arg});
    EXPECT_EQ(r.status, 2) << "\"" << arg << "\"";
    EXPECT_EQ(r.out, "") << arg;
  }
  for (const char* arg : {"2006-1", "2006-01", "1-12"}) EXPECT_EQ(Calvox({"month", arg}).status, 0) << arg;
  for (const char* arg : {"2006-001", "02006-01", "2006-1-", "2006"})
    EXPECT_EQ(Calvox({"month", arg}).status, 2) << arg;
  for (const char* arg : {"02026", "+2026", "2026 "}) EXPECT_EQ(Calvox({"ics", arg}).status, 2) << arg;
}

TEST(CommandLine, ErrorsNameTheProblem) {
  EXPECT_NE(Calvox({"dump", "2006-02-30", "2006-03-01"}).err.find("2006-02-30"), std::string::npos);
  EXPECT_NE(Calvox({"dump", "2006-02-02", "2006-02-01"}).err.find("after"), std::string::npos);
  EXPECT_NE(Calvox({"day", "0-01-01"}).err.find("1..9999"), std::string::npos);
  EXPECT_NE(Calvox({"frobnicate"}).err.find("frobnicate"), std::string::npos);
}

TEST(CommandLine, VersionHelpAndTheWindow) {
  Result r = Calvox({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Calvox 1.0.3\n");
  r = Calvox({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* sub : {"month", "day", "dump", "ics"}) {
    EXPECT_NE(r.out.find(sub), std::string::npos) << sub;
  }
  EXPECT_EQ(Calvox({"dump", "--help"}).status, 0);
  // no subcommand, or only the toolkit's own options: the window opens
  EXPECT_EQ(Calvox({}).status, 3);
  EXPECT_EQ(Calvox({"-platform", "offscreen"}).status, 3);
}

TEST(Dump, TwentyTwoColumnsInAndOutOfTheLunarRange) {
  const Result r = Calvox({"dump", "1900-01-30", "1900-01-31"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Split(r.out, '\n');
  ASSERT_EQ(lines.size(), 2u);
  const auto out = Split(lines[0], '\t');
  const auto in = Split(lines[1], '\t');
  ASSERT_EQ(out.size(), 22u) << lines[0];
  ASSERT_EQ(in.size(), 22u) << lines[1];
  EXPECT_EQ(out,
            (std::vector<std::string>{"1900-01-30", "31", "3",      "",   "", "", "", "",        "",  "",        "",
                                      "0",          "",   "水瓶座", "11", "", "", "", "#000000", "0", "#000000", ""}));
  EXPECT_EQ(in, (std::vector<std::string>{"1900-01-31",
                                          "32",
                                          "4",
                                          "1900",
                                          "1",
                                          "1",
                                          "庚子(鼠)年",
                                          "正月初一",
                                          "戊寅月",
                                          "甲辰日",
                                          "[壁上土]",
                                          "1",
                                          "",
                                          "水瓶座",
                                          "11",
                                          "",
                                          " ★春节（大年初一）",
                                          "春节",
                                          "#FF0000",
                                          "1",
                                          "#FF0000",
                                          "农历:正月初一"}));
}

TEST(Dump, RowsWhereThingsMeet) {
  const Result r = Calvox({"dump", "2006-08-24", "2006-08-24"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "2006-08-24\t38953\t5\t2006\t-7\t1\t丙戌(狗)年\t闰七月初一\t丙申月\t乙酉日\t[屋上土]\t11\t\t处女座\t6\t\t\t"
            "闰七月\t#000000\t0\t#000000\t农历:闰七月初一\n");
  for (const char* eve : {"2050-01-22", "2101-01-28"}) {
    const auto line = Split(Calvox({"dump", eve, eve}).out, '\n').at(0);
    const auto f = Split(line, '\t');
    EXPECT_EQ(f.at(16), " ★除夕") << eve;
    EXPECT_EQ(f.at(17), "除夕") << eve;
  }
  const auto early = Split(Split(Calvox({"dump", "0001-01-01", "0001-01-01"}).out, '\n').at(0), '\t');
  EXPECT_EQ(early.at(0), "0001-01-01");
  EXPECT_EQ(early.at(2), "2");  // a Monday
  EXPECT_EQ(early.at(15), " ☆元旦");
}

TEST(Dump, EveryDayOfTheWholeRangeHasItsLine) {
  const Result r = Calvox({"dump", "1899-12-01", "2102-03-01"});
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  std::string line;
  long count = 0;
  long previousDay = 0;
  while (std::getline(in, line)) {
    const auto f = Split(line, '\t');
    ASSERT_EQ(f.size(), 22u) << line;
    const long day = std::stol(f[1]);
    if (count > 0) {
      ASSERT_EQ(day, previousDay + 1) << line;
    }
    previousDay = day;
    ++count;
  }
  EXPECT_EQ(count, 73840 - (-29) + 1);  // day numbers of 1899-12-01 and 2102-03-01
}

TEST(Day, PanelAsTextAndJson) {
  Result r = Calvox({"day", "2006-10-30"});
  ASSERT_EQ(r.status, 0);
  for (const char* text :
       {"2006年10月30日", "星期一", "九月初九", "丙戌(狗)年[屋上土]", "戊戌月壬辰日", "狗", "天蝎座", " ★重阳节"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("\x1b["), std::string::npos);  // not a terminal: no colour

  r = Calvox({"day", "2006-12-22", "--json"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(R"("solarTermTooltip": "本日冬至（12月22日）")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("inLunarRange": true)"), std::string::npos) << r.out;

  // the almanac: the week always, the line of what applies
  r = Calvox({"day", "2025-07-30"}, {"XDG_DATA_HOME=/nonexistent/calvox-test"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\n周:第31周\n月相：蛾眉月 · 三伏：中伏第1天\n"), std::string::npos) << r.out;
  r = Calvox({"day", "2025-07-30", "--json"}, {"XDG_DATA_HOME=/nonexistent/calvox-test"});
  ASSERT_EQ(r.status, 0);
  const auto almanac = nlohmann::json::parse(r.out).at("almanac");
  EXPECT_EQ(almanac.at("moon"), "蛾眉月");
  EXPECT_EQ(almanac.at("week"), 31);
  EXPECT_EQ(almanac.at("fu"), "中伏第1天");
  EXPECT_EQ(almanac.at("line"), "月相：蛾眉月 · 三伏：中伏第1天");

  r = Calvox({"day", "2101-01-29"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("提示:本程序农历查询界限为1900年1月31日至2101年1月28日。"), std::string::npos);
  EXPECT_EQ(r.out.find("农历:"), std::string::npos);
}

// The installed holiday data only, whatever the user running the tests keeps.
const std::vector<std::string> kNoUserData{"XDG_DATA_HOME=/nonexistent/calvox-test"};

// A lunar date of a month whose new moon lies minutes from midnight says so under it, in the
// text and in the JSON; the day after that month says nothing.
TEST(Day, ANearMidnightNewMoonMarksItsMonthsDates) {
  Result r = Calvox({"day", "2057-09-28"}, kNoUserData);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("农历:九月初一\n朔日接近午夜，日期可能相差一日\n"), std::string::npos) << r.out;
  r = Calvox({"day", "2057-09-28", "--json"}, kNoUserData);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out).at("lunarTooltip"), "朔日接近午夜，日期可能相差一日");
  r = Calvox({"day", "2057-10-28"}, kNoUserData);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("朔日接近午夜"), std::string::npos) << r.out;
  r = Calvox({"day", "2057-10-28", "--json"}, kNoUserData);
  EXPECT_EQ(nlohmann::json::parse(r.out).at("lunarTooltip"), "");
}

// The stem-branches by the 节 rest on the solar terms alone: outside the lunar range
// `calvox day` still gives them, without a lunar date.
TEST(Day, TheStemBranchByTheJieOutsideTheLunarRange) {
  for (const char* date : {"1900-01-15", "2101-03-01"}) {
    const Result r = Calvox({"day", date, "--ganzhi", "jieqi"}, kNoUserData);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("农历:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("年干支:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("提示:本程序农历查询界限为"), std::string::npos) << r.out;
  }
  const Result r = Calvox({"day", "1900-01-15", "--ganzhi", "jieqi"}, kNoUserData);
  EXPECT_NE(r.out.find("年干支:己亥(猪)年[平地木]\n月日干支:丁丑月戊子日\n生肖:猪\n"), std::string::npos) << r.out;
  EXPECT_EQ(Calvox({"day", "1900-01-15"}, kNoUserData).out.find("年干支:"), std::string::npos);
}

TEST(Day, FormatFillsTheNamedFields) {
  struct Row {
    const char* date;
    const char* format;
    std::string line;
  };
  // The full moon's minute as the engine's table has it (its check against PyEphem is
  // tests/engine/check_almanac.py).
  const std::string fullMoonTime = [] {
    const auto phase = calvox::engine::MoonPhaseOf(calvox::engine::DayNumberOf(2026, 12, 24));
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", phase->Hour(), phase->MinuteOfHour());
    return std::string(text);
  }();
  const std::vector<Row> rows{
      {"2026-12-18", "{date} {weekday} {lunar} {year} {zodiac}", "2026-12-18 星期五 冬月初十 丙午(马)年 马"},
      {"2026-12-22", "{term}", "冬至"},
      {"2006-10-30", "{festival}", "重阳节"},
      {"2026-01-01", "[{festival}]", "[元旦]"},
      {"2026-10-01", "{holiday}", "法定节假日：国庆节（放假第1天，共7天）"},
      {"2026-10-10", "{holiday}", "调休上班（国庆节）"},
      {"2026-12-18", "[{term}{festival}{holiday}]", "[]"},
      {"2050-01-23", "[{lunar}|{year}|{zodiac}]{date}", "[正月初一|庚午(马)年|马]2050-01-23"},
      {"2101-01-29", "[{lunar}|{year}|{zodiac}]{date}", "[||]2101-01-29"},
      {"2026-12-18", "{{lunar}} }} {{{lunar}}}", "{lunar} } {冬月初十}"},
      {"2026-12-18", "", ""},
      // the almanac's fields
      {"2026-12-24", "{moon} {phase_time} {week}", "望 " + fullMoonTime + " 第52周"},
      {"2026-12-25", "[{moon}|{phase_time}]", "[亏凸月|]"},
      {"2025-07-30", "{fu}|{jiu}|{mei}", "中伏第1天||"},
      {"2027-01-12", "{jiu}", "三九第4天"},
  };
  for (const auto& row : rows) {
    const Result r = Calvox({"day", row.date, "--format", row.format}, kNoUserData);
    EXPECT_EQ(r.status, 0) << row.format << ": " << r.err;
    EXPECT_EQ(r.out, row.line + "\n") << row.date << " " << row.format;
  }
}

TEST(Day, UnknownFieldIsNamedWithTheFieldsThereAre) {
  const Result r = Calvox({"day", "--format", "{lunar} {sun}"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("{sun}"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("{holiday}"), std::string::npos) << r.err;
}

TEST(Day, WaybarWritesOneLineOfJsonWithThePanelAsTooltip) {
  struct Row {
    const char* date;
    const char* text;
    const char* cssClass;
  };
  const std::vector<Row> rows{
      {"2026-10-01", "八月廿一", "holiday"},  {"2026-10-10", "九月初一", "workday"},
      {"2006-10-30", "九月初九", "festival"}, {"2026-12-22", "冬月十四", "term"},
      {"2026-12-18", "冬月初十", ""},
  };
  for (const auto& row : rows) {
    const Result r = Calvox({"day", row.date, "--waybar"}, kNoUserData);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("text"), row.text) << row.date;
    EXPECT_EQ(j.at("class"), row.cssClass) << row.date;
    std::string panel = Calvox({"day", row.date}, kNoUserData).out;
    panel.pop_back();
    EXPECT_EQ(j.at("tooltip"), panel) << row.date;
  }
  // A template gives the text; its own markup stays.
  const Result r = Calvox({"day", "2026-12-22", "--waybar", "--format", "<b>{lunar}</b> {term}"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out).at("text"), "<b>冬月十四</b> 冬至");
}

TEST(Month, GridKeepsItsColumnsAndListsTheTerms) {
  const Result r = Calvox({"month", "2006-02"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("立春：2月4日\n雨水：2月19日"), std::string::npos) << r.out;
  // 1 February 2006 is a Wednesday: day 1 stands in the fourth column, 4 (立春) in the seventh
  std::istringstream in(r.out);
  std::string title, heads, numbers, texts;
  std::getline(in, title);
  std::getline(in, heads);
  std::getline(in, numbers);
  std::getline(in, texts);
  EXPECT_EQ(numbers, "                             1       2       3       4");
  EXPECT_EQ(texts, "                           初四    初五    初六    立春");
  EXPECT_EQ(Calvox({"month", "2006-02", "--json"}).out.find(R"("text": "立春")") == std::string::npos, false);
}

TEST(Month, ColoursOnlyOnATerminalAndNeverWithNoColor) {
  // A pseudo-terminal is not at hand here; NO_COLOR and a file both switch colour off.
  EXPECT_EQ(Calvox({"month", "2006-01"}, {"NO_COLOR=1"}).out.find("\x1b["), std::string::npos);
  EXPECT_EQ(Calvox({"month", "2006-01"}).out.find("\x1b["), std::string::npos);
}

}  // namespace

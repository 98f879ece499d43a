// The solar-term and stem-branch modes on the command line, and calvox terms.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempFolder.h"

namespace {

using Result = calvox::cli_test::CliResult;

// Each call starts a fresh process, so nothing carries over between runs except what `env` or the
// file system holds; `env` takes whole "NAME=value" entries.
Result Calvox(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return calvox::cli_test::RunProgramInTempFiles(CALVOX_CLI_DRIVER, args, env);
}

// The dump line of one day, split into its columns.
std::vector<std::string> DumpColumns(const std::string& day, const std::vector<std::string>& options) {
  // The day is both ends of the range, so the dump's first line is the day asked for.
  std::vector<std::string> args{"dump", day, day};
  args.insert(args.end(), options.begin(), options.end());
  const Result r = Calvox(args);
  // ASSERT_* cannot be used in a function that returns a value, so a failed run is recorded here
  // and parsing goes on with whatever was printed.
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> columns;
  std::stringstream line(r.out.substr(0, r.out.find('\n')));
  // An empty column between two tabs is kept as "", which holds the later indices in place; an
  // empty column at the very end of the line yields no element.
  for (std::string column; std::getline(line, column, '\t');) columns.push_back(column);
  return columns;
}

// Zero-based positions in a dump line, which must move together with the order in which dump
// writes its columns.
constexpr std::size_t kYearText = 6, kMonthGanzhi = 8, kNayin = 10, kZodiac = 11, kSolarTerm = 12, kCellText = 17;

TEST(TermsOptions, DumpFollowsTheChosenModes) {
  EXPECT_EQ(DumpColumns("2026-06-05", {})[kSolarTerm], "");
  EXPECT_EQ(DumpColumns("2026-06-06", {})[kSolarTerm], "芒种");
  EXPECT_EQ(DumpColumns("2026-06-05", {"--terms", "astronomical"})[kSolarTerm], "芒种");
  EXPECT_EQ(DumpColumns("2026-06-06", {"--terms", "astronomical"})[kSolarTerm], "");
  EXPECT_EQ(DumpColumns("2023-06-21", {"--terms", "astronomical"})[kCellText], "夏至");

  // 2026-02-16 lies between 立春 and the lunar new year of 02-17, where the two modes disagree: by
  // the 节 it is already 丙午 and 庚寅, by lunar month still 乙巳 and 己丑.
  const auto jieqi = DumpColumns("2026-02-16", {"--ganzhi", "jieqi"});
  EXPECT_EQ(jieqi[kYearText], "丙午(马)年");
  EXPECT_EQ(jieqi[kMonthGanzhi], "庚寅月");
  EXPECT_EQ(jieqi[kNayin], "[天河水]");
  EXPECT_EQ(jieqi[kZodiac], "7");
  // Outside the lunar range the pairs by the 节 remain, by lunar month nothing does.
  const auto early = DumpColumns("1900-01-15", {"--ganzhi", "jieqi"});
  // 15 January comes before 立春, so the year pair is still that of 1899, 己亥, whose animal is the
  // twelfth.
  EXPECT_EQ(early[kYearText], "己亥(猪)年");
  EXPECT_EQ(early[kMonthGanzhi], "丁丑月");
  EXPECT_EQ(early[kNayin], "[平地木]");
  EXPECT_EQ(early[kZodiac], "12");
  EXPECT_EQ(DumpColumns("1900-01-15", {})[kYearText], "");
  const auto lunar = DumpColumns("2026-02-16", {"--ganzhi", "lunar"});
  EXPECT_EQ(lunar[kYearText], "乙巳(蛇)年");
  EXPECT_EQ(lunar[kMonthGanzhi], "己丑月");
}

TEST(TermsOptions, WithoutTheOptionsTheWindowsPreferencesAreNotRead) {
  // A user whose window shows the sky's terms and the almanac's months.
  const calvox::test::TempFolder home("calvox_terms_home");
  // An ofstream creates no folders: without this the preferences would silently not be written and
  // the comparison would prove nothing.
  std::filesystem::create_directories(home / ".config/Calvox");
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before calvox starts.
  std::ofstream(home / ".config/Calvox/Calvox.ini") << "[Options]\nSolarTerms=astronomical\nGanzhi=jieqi\n";
  const std::vector<std::string> env{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string()};
  const Result plain = Calvox({"dump", "2026-01-01", "2026-12-31"});
  const Result withPreferences = Calvox({"dump", "2026-01-01", "2026-12-31"}, env);
  const Result formula = Calvox({"dump", "2026-01-01", "2026-12-31", "--terms", "formula", "--ganzhi", "lunar"});
  ASSERT_EQ(plain.status, 0);
  // Compared inside EXPECT_TRUE, so a mismatch does not print two whole years of lines.
  EXPECT_TRUE(withPreferences.out == plain.out);
  EXPECT_TRUE(formula.out == plain.out) << "the defaults named are the defaults";
}

// The solar-term events of an export: UID to start day.
std::map<std::string, std::string> TermEvents(const std::string& ics) {
  // An event is stored when its CATEGORIES line is met, so UID and DTSTART have to precede it
  // within the event. Events sharing a UID collapse into one entry, which the callers' count of 24
  // would reveal.
  std::map<std::string, std::string> events;
  std::string uid, start;
  std::istringstream in(ics);
  for (std::string line; std::getline(in, line);) {
    // getline cuts at LF only; with the CR of the CRLF left on, the whole-line comparisons below
    // would never match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cleared at each event, so one without a UID or date cannot inherit those of the event
    // before.
    if (line == "BEGIN:VEVENT") uid.clear(), start.clear();
    if (line.rfind("UID:", 0) == 0) uid = line.substr(4);
    if (line.rfind("DTSTART;VALUE=DATE:", 0) == 0) start = line.substr(19);
    if (line == "CATEGORIES:节气") events[uid] = start;
  }
  return events;
}

TEST(TermsOptions, ATermKeepsItsUidWhicheverWayItIsComputed) {
  const Result formula = Calvox({"ics", "2026", "--terms", "formula"});
  const Result sky = Calvox({"ics", "2026", "--terms", "astronomical"});
  ASSERT_EQ(formula.status, 0) << formula.err;
  ASSERT_EQ(sky.status, 0) << sky.err;
  const auto byFormula = TermEvents(formula.out);
  const auto bySky = TermEvents(sky.out);
  ASSERT_EQ(byFormula.size(), 24U);
  ASSERT_EQ(bySky.size(), 24U);
  int movedDays = 0;
  for (const auto& [uid, day] : byFormula) {
    // Checked before `at`, which would throw for an absent UID and hide the message.
    ASSERT_TRUE(bySky.contains(uid)) << uid << " on " << day << " has no event of the same UID by the sky";
    movedDays += bySky.at(uid) != day;
  }
  // 芒种 is on 06-06 by the formula and on 06-05 by the sky: one event moved, not two.
  EXPECT_GE(movedDays, 1);
  // Another year's terms are other events.
  for (const auto& [uid, day] : TermEvents(Calvox({"ics", "2027"}).out)) EXPECT_FALSE(byFormula.contains(uid)) << uid;
}

TEST(TermsOptions, EveryDayCommandTakesThemAndRejectsOtherWords) {
  const Result day = Calvox({"day", "2026-06-05", "--terms", "astronomical"});
  EXPECT_EQ(day.status, 0);
  EXPECT_NE(day.out.find("节气:本日芒种（6月5日 23:48）"), std::string::npos) << day.out;
  const Result month = Calvox({"month", "2026-06", "--terms", "astronomical", "--json"});
  ASSERT_EQ(month.status, 0) << month.err;
  EXPECT_EQ(nlohmann::json::parse(month.out)["solarTerms"][0]["date"], "2026-06-05");
  const Result ics = Calvox({"ics", "2026", "--terms", "astronomical", "--ganzhi", "jieqi"});
  EXPECT_EQ(ics.status, 0) << ics.err;
  EXPECT_NE(ics.out.find("DTSTART;VALUE=DATE:20260605"), std::string::npos);
  // In turn an unknown word, a known word in the wrong case, and an option with its value left
  // out.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"dump", "2026-01-01", "2026-01-02", "--terms", "sky"},
                                                               {"day", "2026-06-05", "--ganzhi", "Jieqi"},
                                                               {"month", "2026-06", "--terms"}}) {
    const Result r = Calvox(bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(TermsCommand, TheYearsTermsSideBySide) {
  const Result text = Calvox({"terms", "2026"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("2026年节气（时刻为北京时间 UTC+8）"), std::string::npos) << text.out;
  // The fourth column is the sky's time less the formula's in minutes: from 01:01 back to 23:48 is
  // 73, and as midnight lies between, the dates differ.
  EXPECT_NE(text.out.find("芒种  2026-06-06 01:01  2026-06-05 23:48:21     -73  日期不同"), std::string::npos)
      << text.out;

  const Result json = Calvox({"terms", "1979", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["terms"].size(), 24u);
  // Terms are in calendar order from January, so index 0 is 小寒 and index 1 大寒.
  const auto& dahan = j["terms"][1];
  EXPECT_EQ(dahan["name"], "大寒");
  EXPECT_EQ(dahan["astronomical"]["moment"], "1979-01-20T23:59:54+08:00");
  // The moment falls six seconds before midnight on the 20th, yet the day is the 21st: `day`
  // cannot be derived by cutting the date off `moment`.
  EXPECT_EQ(dahan["astronomical"]["day"], "1979-01-21");
  EXPECT_EQ(dahan["astronomical"]["published"], true);

  // In 1927 the offset is Beijing's local mean time, with seconds in it, and not the +08:00 of
  // 1979.
  const Result old = Calvox({"terms", "1927", "--json"});
  EXPECT_EQ(nlohmann::json::parse(old.out)["terms"][16]["astronomical"]["moment"], "1927-09-08T23:51:05+07:45:40");
  const Result uncertain = Calvox({"terms", "2051", "--json"});
  EXPECT_EQ(nlohmann::json::parse(uncertain.out)["terms"][5]["astronomical"]["uncertain"], true);

  EXPECT_EQ(Calvox({"terms"}).status, 2);
  EXPECT_EQ(Calvox({"terms", "20x6"}).status, 2);
}

}  // namespace

/*
 * Runs the calvox program as a child process on a temporary data folder and checks its exit
 * status, standard output and standard error for the holiday features. The fixture writes three
 * small year files before each test, so the expected texts for those years follow from constants
 * here; the 2015 case relies on data it does not write. Calls within one test share the folder, so
 * what one call stores is seen by the next. JSON output is parsed, and exported calendars are
 * unfolded where long lines matter.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using calvox::cli_test::Slurp;
using Result = calvox::cli_test::CliResult;

// The user's holiday files of these cases: they take the place of whatever the program
// has installed for the same years.
const std::string k2026 =
    "title: 国务院办公厅关于2026年部分节假日安排的通知\n"
    "published: 2025-11-04\n"
    "source: https://www.gov.cn/notice-2026\n"
    "休 2026-02-15 2026-02-23 春节\n"
    "班 2026-02-14 春节\n"
    "班 2026-02-28 春节\n"
    "休 2026-10-01 2026-10-07 国庆节\n"
    "班 2026-09-20 国庆节\n"
    "班 2026-10-10 国庆节\n";
// The one period begins in December 2018, so this file serves two calendar years: a lookup of
// 2018-12-30 has to find data kept under 2019.
const std::string k2019 =
    "title: 国务院办公厅关于2019年部分节假日安排的通知\n"
    "published: 2018-12-06\n"
    "source: https://www.gov.cn/notice-2019\n"
    "休 2018-12-30 2019-01-01 元旦\n"
    "班 2018-12-29 元旦\n";

// GoogleTest builds a new fixture for each test, so a file that one test overwrites or a date it
// adds does not reach another.
class HolidaysCli : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("2026.txt", k2026);
    Write("2019.txt", k2019);
    Write("2025.txt",
          "title: t\npublished: 2024-11-12\nsource: s\n休 2025-10-01 2025-10-08 国庆节\n班 2025-09-28 国庆节\n");
  }

  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(data_ / "calvox/holidays");
    // Binary mode keeps the line breaks as given. The unnamed stream closes at the end of this
    // statement, so the text is in the file before a child process starts.
    std::ofstream(data_ / "calvox/holidays" / name, std::ios::binary) << text;
  }
  fs::path File(const std::string& name) const { return data_ / "calvox/holidays" / name; }

  // Runs the command line as its own process with the user's data folder above.
  Result Calvox(const std::vector<std::string>& args) {
    // XDG_DATA_HOME points at the temporary folder, so the program looks where Write puts the
    // files and not in the data of whoever runs the tests.
    return calvox::cli_test::RunProgram(CALVOX_CLI_DRIVER, args, data_ / "out", data_ / "err",
                                        {"XDG_DATA_HOME=" + data_.string()});
  }

  calvox::test::TempFolder data_{"calvox-holidays-cli"};
};

TEST_F(HolidaysCli, ListsTheNoticeAndEachPeriodWithItsWorkingDays) {
  const Result r = Calvox({"holidays", "2026"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The whole output is compared, so order and punctuation count too. Both ends of a period are
  // included: 15 to 23 February gives 23 - 15 + 1 = 9 days.
  EXPECT_EQ(r.out,
            "国务院办公厅关于2026年部分节假日安排的通知\n"
            "发布:2025-11-04\n"
            "来源:https://www.gov.cn/notice-2026\n"
            "\n"
            "春节 放假 2026-02-15至2026-02-23，共9天；调休上班 2026-02-14（星期六）、2026-02-28（星期六）\n"
            "国庆节 放假 2026-10-01至2026-10-07，共7天；调休上班 2026-09-20（星期日）、2026-10-10（星期六）\n");
}

TEST_F(HolidaysCli, ListsTheYearAsJson) {
  const Result r = Calvox({"holidays", "2019", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["year"], 2019);
  EXPECT_EQ(j["title"], "国务院办公厅关于2019年部分节假日安排的通知");
  EXPECT_EQ(j["published"], "2018-12-06");
  // The size is asserted before the elements are read, because indexing a const nlohmann::json
  // array past its end is undefined.
  ASSERT_EQ(j["periods"].size(), 1u);
  EXPECT_EQ(j["periods"][0]["festival"], "元旦");
  EXPECT_EQ(j["periods"][0]["from"], "2018-12-30");
  EXPECT_EQ(j["periods"][0]["to"], "2019-01-01");
  EXPECT_EQ(j["periods"][0]["days"], 3);
  ASSERT_EQ(j["workingDays"].size(), 1u);
  EXPECT_EQ(j["workingDays"][0]["date"], "2018-12-29");
  // 29 December 2018 is a Saturday, so weekdays run from Sunday as 1 to Saturday as 7, unlike ISO
  // 8601, where Saturday is 6.
  EXPECT_EQ(j["workingDays"][0]["weekday"], 7);
}

TEST_F(HolidaysCli, AYearWithoutDataSaysSoOnStandardErrorAndSucceeds) {
  // Missing data is not an error. Standard output stays empty even with --json, so a caller must
  // expect no JSON document for such a year.
  for (const bool json : {false, true}) {
    std::vector<std::string> args{"holidays", "2100"};
    if (json) args.push_back("--json");
    const Result r = Calvox(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "2100年节假日安排尚未收录\n");
  }
  // Status 2 tells a bad argument from a year without data: 0 and 10000 are numbers but refused as
  // years, while 2100 above is accepted.
  for (const char* bad : {"20x6", "0", "10000"}) {
    const Result r = Calvox({"holidays", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
  }
  EXPECT_EQ(Calvox({"holidays"}).status, 2);
}

TEST_F(HolidaysCli, ABadUserFileIsNamedWithItsLineAndLeftAlone) {
  const std::string bad = k2026 + "班 2026-10-02 国庆节\n";
  Write("2026.txt", bad);
  const Result r = Calvox({"holidays", "2026"});
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 tests for a prefix; what the message says after the semicolon is left
  // open.
  EXPECT_EQ(r.err.rfind("calvox: holiday file ignored: " + File("2026.txt").string() +
                            ":10: 2026-10-02 is both a day off and a working day (line 7); ",
                        0),
            0u)
      << r.err;
  // One line reports the bad file. A second is expected when nothing was listed, so the test holds
  // whether or not the program has other data for 2026.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), r.out.empty() ? 2 : 1) << r.err;
  EXPECT_EQ(Slurp(File("2026.txt")), bad);
}

TEST_F(HolidaysCli, MonthMarksTheDayNumbersAndExplainsTheMarks) {
  const Result r = Calvox({"month", "2026-02"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Index 8 is read below, so at least nine lines must exist first.
  ASSERT_GT(lines.size(), 8u) << r.out;
  // 1 February 2026 is a Sunday; the second week ends on the working Saturday the 14th
  EXPECT_EQ(lines[2], "   1       2       3       4       5       6       7") << r.out;
  EXPECT_EQ(lines[4], "   8       9      10      11      12      13      14班") << r.out;
  EXPECT_EQ(lines[6], "  15休    16休    17休    18休    19休    20休    21休") << r.out;
  EXPECT_EQ(lines[8], "  22休    23休    24      25      26      27      28班") << r.out;
  EXPECT_NE(r.out.find("\n休 法定节假日  班 调休上班\n"), std::string::npos) << r.out;

  // A month of the year without marks keeps the plain grid and has no legend.
  const Result march = Calvox({"month", "2026-03"});
  // Searching for 休 covers the day marks and the legend at once, since the legend contains it too.
  EXPECT_EQ(march.out.find("休"), std::string::npos) << march.out;
  EXPECT_EQ(march.out.find("尚未收录"), std::string::npos) << march.out;
  const Result json = Calvox({"month", "2026-02", "--json"});
  const auto j = nlohmann::json::parse(json.out);
  // The array counts from zero: index 13 is 14 February and index 14 is the 15th, the first day
  // off. A day without a mark holds null.
  EXPECT_EQ(j["days"][13]["holiday"]["kind"], "working");
  EXPECT_EQ(j["days"][14]["holiday"]["line"], "法定节假日：春节（放假第1天，共9天）");
  EXPECT_TRUE(j["days"][0]["holiday"].is_null());
  EXPECT_EQ(j["holidayNotice"], "");

  const Result future = Calvox({"month", "2100-01"});
  EXPECT_NE(future.out.find("\n2100年节假日安排尚未收录\n"), std::string::npos) << future.out;
  EXPECT_EQ(nlohmann::json::parse(Calvox({"month", "2100-01", "--json"}).out)["holidayNotice"],
            "2100年节假日安排尚未收录");
}

TEST_F(HolidaysCli, DayPrintsTheHolidayLineOrTheNotice) {
  // The line breaks around each text make it stand on a line of its own. Days of a period count
  // from 1, so 3 October is the third day of one that starts on the 1st.
  const struct {
    const char* Day;
    const char* Line;
  } rows[] = {
      {"2026-10-03", "\n法定节假日：国庆节（放假第3天，共7天）\n"}, {"2026-10-10", "\n调休上班（国庆节）\n"},
      {"2018-12-30", "\n法定节假日：元旦（放假第1天，共3天）\n"},  // the 2019 notice's
      {"2025-10-01", "\n法定节假日：国庆节（放假第1天，共8天）\n"}, {"2100-05-01", "\n2100年节假日安排尚未收录\n"},
  };
  for (const auto& row : rows) {
    const Result r = Calvox({"day", row.Day});
    EXPECT_EQ(r.status, 0) << row.Day;
    EXPECT_NE(r.out.find(row.Line), std::string::npos) << row.Day << "\n" << r.out << r.err;
  }
  // An ordinary Monday in a year with data gets neither a holiday line nor the notice about
  // missing data.
  const Result plain = Calvox({"day", "2026-10-12"});
  EXPECT_EQ(plain.out.find("法定节假日"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("尚未收录"), std::string::npos) << plain.out;
  const auto j = nlohmann::json::parse(Calvox({"day", "2026-10-03", "--json"}).out);
  EXPECT_EQ(j["holiday"]["festival"], "国庆节");
  EXPECT_EQ(j["holiday"]["dayOfPeriod"], 3);
  EXPECT_EQ(j["holiday"]["periodLength"], 7);
}

TEST_F(HolidaysCli, IcsAddsThePeriodsAndWorkingDaysOnlyWhenAsked) {
  const Result plain = Calvox({"ics", "2026"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out.find("法定节假日"), std::string::npos);

  const Result r = Calvox({"ics", "2026", "--holidays"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Unfold the lines (RFC 5545: a line break followed by a blank continues the line).
  std::string ics;
  // At a fold, i stands on the carriage return; adding 2 and then the loop's own step skips all
  // three bytes. Working on bytes also rejoins a UTF-8 character that a fold has split.
  for (std::size_t i = 0; i < r.out.size(); ++i) {
    if (r.out.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    ics += r.out[i];
  }
  // DTEND is exclusive in iCalendar, so a period whose last day is 7 October ends on 20261008, and
  // a single day ends on the next date.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261001\r\nDTEND;VALUE=DATE:20261008\r\nSUMMARY:国庆节 放假\r\n"
                     "CATEGORIES:法定节假日\r\nDESCRIPTION:国庆节：2026年10月1日至2026年10月7日放假，共7天。"
                     "国务院办公厅关于2026年部分节假日安排的通知\r\n"),
            std::string::npos)
      << ics;
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20260920\r\nDTEND;VALUE=DATE:20260921\r\nSUMMARY:调休上班\r\n"
                     "CATEGORIES:法定节假日\r\n"),
            std::string::npos)
      << ics;
  std::size_t events = 0;
  for (auto at = ics.find("CATEGORIES:法定节假日"); at != std::string::npos;
       at = ics.find("CATEGORIES:法定节假日", at + 1))
    ++events;
  EXPECT_EQ(events, 6u);  // two periods, four working days

  // The 2019 notice's period that begins in 2018 belongs to both years' exports, whole.
  for (const char* year : {"2018", "2019"}) {
    // No unfolding is needed here, as the lines searched for are far below the 75 bytes at which
    // folding starts.
    const Result y = Calvox({"ics", year, "--holidays"});
    EXPECT_NE(y.out.find("DTSTART;VALUE=DATE:20181230\r\nDTEND;VALUE=DATE:20190102\r\nSUMMARY:元旦 放假"),
              std::string::npos)
        << year;
  }
}

// The installed 2015 file: the day off for the 70th anniversary of the victory, given by a
// notice of its own, beside the year's festivals.
TEST_F(HolidaysCli, The2015AnniversaryIsListedShownAndExportedUnderItsOwnName) {
  const std::string name = "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日";
  const Result list = Calvox({"holidays", "2015"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("另行通知:国务院关于" + name +
                          "调休放假的通知 2015-05-13 "
                          "https://www.gov.cn/zhengce/content/2015-05/13/content_9742.htm\n"),
            std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("\n" + name + " 放假 2015-09-03至2015-09-05，共3天；调休上班 2015-09-06（星期日）\n"),
            std::string::npos)
      << list.out;
  const Result json = Calvox({"holidays", "2015", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["oneTime"].at(0)["name"], name);
  EXPECT_EQ(j["oneTime"].at(0)["published"], "2015-05-13");

  // The rows take both ends of the period, the working day after it and a plain day. For the plain
  // day the field is empty, so the whole output is one line break.
  const struct {
    const char* Day;
    std::string Line;
  } days[] = {
      {"2015-09-03", "法定节假日：" + name + "（放假第1天，共3天）"},
      {"2015-09-05", "法定节假日：" + name + "（放假第3天，共3天）"},
      {"2015-09-06", "调休上班（" + name + "）"},
      {"2015-09-07", ""},
  };
  for (const auto& d : days) {
    const Result day = Calvox({"day", d.Day, "--format", "{holiday}"});
    ASSERT_EQ(day.status, 0) << d.Day << day.err;
    EXPECT_EQ(day.out, d.Line + "\n") << d.Day;
  }

  const Result ics = Calvox({"ics", "2015", "--holidays"});
  ASSERT_EQ(ics.status, 0) << ics.err;
  // The name takes 74 bytes in UTF-8, so behind SUMMARY: it passes 75 bytes and is folded. A
  // search in the raw output would miss it.
  std::string unfolded;
  for (std::size_t i = 0; i < ics.out.size(); ++i) {
    if (ics.out.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    unfolded += ics.out[i];
  }
  EXPECT_NE(unfolded.find("DTSTART;VALUE=DATE:20150903\r\nDTEND;VALUE=DATE:20150906\r\nSUMMARY:" + name +
                          " 放假\r\nCATEGORIES:法定节假日\r\nDESCRIPTION:" + name +
                          "：2015年9月3日至2015年9月5日放假，共3天。国务院关于" + name + "调休放假的通知\r\n"),
            std::string::npos)
      << unfolded;
  EXPECT_NE(unfolded.find("DTSTART;VALUE=DATE:20150906\r\nDTEND;VALUE=DATE:20150907\r\nSUMMARY:调休上班\r\n"),
            std::string::npos);
}

// The summaries of an export's events, in order.
std::vector<std::string> Summaries(const std::string& ics) {
  std::vector<std::string> found;
  std::istringstream in(ics);
  // getline leaves the carriage return on the line. The length drops the 8 bytes of the prefix,
  // and one more when that character is there, as the comparison counts as 0 or 1. Folded lines
  // are not rejoined, so this suits short summaries.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SUMMARY:", 0) == 0) found.push_back(line.substr(8, line.size() - 8 - (line.back() == '\r')));
  return found;
}

TEST_F(HolidaysCli, IcsWritesOnlyTheDaysOffOrOnlyTheWorkingDaysWhenAsked) {
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> summaries;
  };
  // off and 休 must give equal results. The four working days share one summary, so the last row
  // checks their number and not their dates.
  const Row rows[] = {
      {{"ics", "2026", "--holidays", "--only", "off"}, {"春节 放假", "国庆节 放假"}},
      {{"ics", "2026", "--holidays", "--only", "休"}, {"春节 放假", "国庆节 放假"}},
      {{"ics", "2026", "--holidays", "--only", "work"}, {"调休上班", "调休上班", "调休上班", "调休上班"}},
  };
  for (const auto& row : rows) {
    const Result r = Calvox(row.args);
    ASSERT_EQ(r.status, 0) << row.args.back() << r.err;
    EXPECT_EQ(Summaries(r.out), row.summaries) << row.args.back();
    EXPECT_EQ(r.out.find("节气"), std::string::npos) << "no solar terms in a holiday calendar";
  }
  // One case has --only without --holidays, the other an unknown value. Neither may leave part of
  // a calendar on standard output.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"ics", "2026", "--only", "off"},
                                                               {"ics", "2026", "--holidays", "--only", "both"}}) {
    const Result r = Calvox(bad);
    EXPECT_EQ(r.status, 2) << bad.back();
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(HolidaysCli, IcsWritesTheHolidaysAndThePersonalDatesInOneFile) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966"}).status, 0);
  const Result r = Calvox({"ics", "2026", "--holidays", "--dates", "--only", "off"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The age is 2026 - 1966 = 60. The birthday falls in autumn yet comes before the Spring
  // Festival, so personal dates are written first and the holidays after them. Choosing the days
  // off drops the working days but not the birthday.
  EXPECT_EQ(Summaries(r.out), (std::vector<std::string>{"妈妈生日（60岁）", "春节 放假", "国庆节 放假"}));
  EXPECT_NE(r.out.find("X-WR-CALNAME:Calvox 纪念日与法定节假日"), std::string::npos) << r.out;
  std::size_t calendars = 0;
  for (auto at = r.out.find("BEGIN:VCALENDAR"); at != std::string::npos; at = r.out.find("BEGIN:VCALENDAR", at + 1))
    ++calendars;
  EXPECT_EQ(calendars, 1U);
  const Result all = Calvox({"ics", "2026", "--holidays", "--dates"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(Summaries(all.out).size(), 7U);  // the birthday, two periods, four working days
}

TEST_F(HolidaysCli, DumpKeepsItsTwentyTwoColumnsOnHolidays) {
  // The first date is a working Saturday and the second a day off, so either mark would show if it
  // got into the dump.
  const Result r = Calvox({"dump", "2026-02-14", "2026-02-15"});
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // 22 columns have 21 tabs between them.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 21) << line;
    EXPECT_EQ(line.find("休"), std::string::npos) << line;
    EXPECT_EQ(line.find("班"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 2);
}

}  // namespace

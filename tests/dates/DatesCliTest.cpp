// `calvox dates` and `calvox ics --dates` as their own processes, on a private database.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../cli/CliProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

using calvox::cli_test::Slurp;
using Result = calvox::cli_test::CliResult;

class DatesCli : public testing::Test {
 protected:
  void SetUp() override { env_ = {"XDG_DATA_HOME=" + (dir_ / "data").string(), "TZ=Asia/Shanghai"}; }

  fs::path Database() const { return dir_ / "data" / "calvox" / "calvox.db"; }

  // Today is fixed at `today` (YYYY-MM-DD) with libfaketime.
  void FakeToday(const std::string& today) {
    if (!fs::exists(kFaketime)) GTEST_SKIP() << "libfaketime is not installed";
    env_.push_back(std::string("LD_PRELOAD=") + kFaketime);
    env_.push_back("FAKETIME=@" + today + " 10:00:00");
    env_.push_back("NO_FAKE_STAT=1");
    env_.push_back("DONT_FAKE_MONOTONIC=1");
    // In a sanitizer build libfaketime comes before the sanitizer's runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env_.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                   "verify_asan_link_order=0");
  }

  pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    return calvox::cli_test::StartProgram(CALVOX_CLI_DRIVER, args, out, err, env_);
  }

  Result Calvox(const std::vector<std::string>& args) {
    return calvox::cli_test::RunProgram(CALVOX_CLI_DRIVER, args, dir_ / "out", dir_ / "err", env_);
  }

  calvox::test::TempFolder dir_{"calvox_dates_cli"};
  std::vector<std::string> env_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The id in "added N: …" when the first line goes on with `rest` after the number; empty
// when it does not.
std::string AddedId(const std::string& out, std::string_view rest) {
  constexpr std::string_view kAdded = "added ";
  if (!out.starts_with(kAdded)) return {};
  const auto end = out.find_first_not_of("0123456789", kAdded.size());
  if (end == kAdded.size() || end == std::string::npos || out.compare(end, rest.size(), rest) != 0) return {};
  return out.substr(kAdded.size(), end - kAdded.size());
}

TEST_F(DatesCli, AddsListsAndRemoves) {
  const Result added =
      Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "1", "--note", "买月饼"});
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = AddedId(added.out, ": 妈妈生日 (农历八月十五)");
  ASSERT_FALSE(id.empty()) << added.out;
  ASSERT_EQ(Calvox({"dates", "add", "结婚", "--solar", "02-29", "--kind", "纪念日", "--remind", "none"}).status, 0);

  const Result list = Calvox({"dates", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  const auto lines = Lines(list.out);
  ASSERT_EQ(lines.size(), 2U) << list.out;
  EXPECT_EQ(lines[0].rfind(id + "\t妈妈生日\t生日\t农历八月十五\t1966\t提前1天\t", 0), 0U) << lines[0];
  EXPECT_NE(lines[0].find("\t买月饼"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\t结婚\t纪念日\t公历2月29日\t\t不提醒\t"), std::string::npos) << lines[1];

  const Result removed = Calvox({"dates", "remove", id});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(Lines(Calvox({"dates", "list"}).out).size(), 1U);
}

TEST_F(DatesCli, RefusesBadInputWithOneLineAndStatusTwoAndChangesNothing) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15"}).status, 0);
  const std::string before = Calvox({"dates", "list", "--json"}).out;
  const std::vector<std::vector<std::string>> bad{
      {"dates", "add", "x", "--lunar", "13-01"},
      {"dates", "add", "x", "--lunar", "1-31"},
      {"dates", "add", "x", "--solar", "02-30"},
      {"dates", "add", "x", "--solar", "4-31"},
      {"dates", "add", "x", "--solar", "0229"},
      {"dates", "add", "", "--solar", "01-01"},
      {"dates", "add", "   ", "--solar", "01-01"},
      {"dates", "add", std::string(41, 'n'), "--solar", "01-01"},
      {"dates", "add", "x", "--solar", "01-01", "--note", std::string(201, 'n')},
      {"dates", "add", "x"},
      {"dates", "add", "x", "--lunar", "1-1", "--solar", "01-01"},
      {"dates", "add", "x", "--solar", "01-01", "--leap"},
      {"dates", "add", "x", "--lunar", "4-15", "--leap", "--year", "2021"},
      {"dates", "add", "x", "--solar", "02-29", "--year", "2023"},
      {"dates", "add", "x", "--solar", "01-01", "--year", "0"},
      {"dates", "add", "x", "--solar", "01-01", "--remind", "2"},
      {"dates", "add", "x", "--solar", "01-01", "--kind", "朋友"},
      {"dates", "remove", "99"},
      {"dates", "remove", "abc"},
      {"dates", "upcoming", "--days", "-1"},
      {"dates", "upcoming", "--days", "99999"},
      {"dates"},
      {"dates", "rename"},
  };
  for (const auto& args : bad) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const Result r = Calvox(args);
    EXPECT_EQ(r.status, 2) << shown << r.err;
    EXPECT_TRUE(r.out.empty()) << shown << r.out;
    EXPECT_EQ(Lines(r.err).size(), 1U) << shown << r.err;
    EXPECT_EQ(r.err.rfind("calvox: ", 0), 0U) << shown << r.err;
  }
  EXPECT_EQ(Calvox({"dates", "list", "--json"}).out, before);
}

TEST_F(DatesCli, UpcomingListsTheComingDaysByDate) {
  FakeToday("2026-09-20");
  Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966"});
  Calvox({"dates", "add", "结婚纪念日", "--solar", "09-20", "--kind", "纪念日", "--year", "2016"});
  Calvox({"dates", "add", "除夕", "--lunar", "12-30"});

  const Result r = Calvox({"dates", "upcoming"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "2026-09-20\t星期日\t结婚纪念日\t八月初十\t今天\t10周年\n"
            "2026-09-25\t星期五\t妈妈生日\t八月十五\t还有5天\t60岁\n");

  const Result far = Calvox({"dates", "upcoming", "--days", "150", "--json"});
  ASSERT_EQ(far.status, 0) << far.err;
  EXPECT_NE(far.out.find("\"date\": \"2027-02-05\""), std::string::npos) << far.out;  // 腊月廿九, a 29-day 腊月
  EXPECT_NE(far.out.find("\"daysUntil\": 138"), std::string::npos) << far.out;
  EXPECT_NE(far.out.find("\"lunarText\": \"腊月廿九\""), std::string::npos) << far.out;
}

TEST_F(DatesCli, ExportsEachOccurrenceAsItsOwnDatedEvent) {
  Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "3"});
  Calvox({"dates", "add", "春节", "--lunar", "1-1", "--kind", "其他", "--remind", "none"});
  const Result r = Calvox({"ics", "--dates", "2026", "2027"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"DTSTART;VALUE=DATE:20260925", "DTSTART;VALUE=DATE:20270915", "DTSTART;VALUE=DATE:20260217",
                           "DTSTART;VALUE=DATE:20270206", "SUMMARY:妈妈生日（60岁）", "SUMMARY:妈妈生日（61岁）",
                           "UID:date-1-2026@calvox", "UID:date-2-2027@calvox", "TRIGGER:-P2DT15H"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  EXPECT_EQ(r.out.find("RRULE"), std::string::npos) << "no rule for clients to expand";
  EXPECT_NE(r.out.find("农历:丙午(马)年八月十五"), std::string::npos);
  // Two alarms only: the 春节 entry has none.
  std::size_t alarms = 0;
  for (std::size_t at = 0; (at = r.out.find("BEGIN:VALARM", at)) != std::string::npos; ++at) ++alarms;
  EXPECT_EQ(alarms, 2U);
  // The same UIDs in the next export.
  const auto uids = [](const std::string& text) {
    std::set<std::string> found;
    for (const auto& line : Lines(text))
      if (line.rfind("UID:", 0) == 0) found.insert(line);
    return found;
  };
  EXPECT_EQ(uids(Calvox({"ics", "--dates", "2026", "2027"}).out), uids(r.out));
  EXPECT_EQ(uids(r.out).size(), 4U);
}

TEST_F(DatesCli, SetsADamagedDatabaseAsideSayingSoOnce) {
  fs::create_directories(Database().parent_path());
  std::ofstream(Database()) << "not a database at all, but the user's bytes";
  const Result first = Calvox({"dates", "list"});
  EXPECT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(Lines(first.err).size(), 1U) << first.err;
  EXPECT_NE(first.err.find("set aside as"), std::string::npos) << first.err;
  EXPECT_EQ(Calvox({"dates", "add", "x", "--solar", "1-1"}).status, 0);
  const Result second = Calvox({"dates", "list"});
  EXPECT_TRUE(second.err.empty()) << second.err;
  EXPECT_EQ(Lines(second.out).size(), 1U);
}

TEST_F(DatesCli, ReadingADamagedPageSetsTheFileAsideToo) {
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(Calvox({"dates", "add", "x", "--solar", "1-1", "--note", std::string(190, 'n')}).status, 0);
  {
    sqlite3* db = nullptr;
    sqlite3_open(Database().c_str(), &db);
    sqlite3_exec(db,
                 "INSERT INTO personal_dates (name, kind, calendar, month, day, note) SELECT name, kind, calendar, "
                 "month, day, note FROM personal_dates, (SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION "
                 "SELECT 5 UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9 UNION SELECT 10 UNION SELECT 11 "
                 "UNION SELECT 12 UNION SELECT 13 UNION SELECT 14 UNION SELECT 15 UNION SELECT 16 UNION SELECT 17 "
                 "UNION SELECT 18 UNION SELECT 19 UNION SELECT 20)",
                 nullptr, nullptr, nullptr);
    // The root pages of the table and of the date index, whichever a reader goes through.
    std::vector<long> roots;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage FROM sqlite_schema WHERE name IN ('personal_dates', 'personal_dates_by_date')",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) roots.push_back(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_EQ(roots.size(), 2U);
    std::fstream f(Database(), std::ios::in | std::ios::out | std::ios::binary);
    for (const long root : roots) {
      f.seekp((root - 1) * 4096 + 8);  // the cell pointers of the root page
      f << std::string(600, '\x5A');
    }
  }
  const Result r = Calvox({"dates", "upcoming"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("set aside as"), std::string::npos) << r.err;
  EXPECT_EQ(Lines(r.err).size(), 1U) << r.err;
}

// calvox day names the day's 纪念日 as the panel does, in each of its styles.
TEST_F(DatesCli, DayNamesTheDaysDatesInEveryStyle) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "none"}).status, 0);
  ASSERT_EQ(Calvox({"dates", "add", "结婚", "--solar", "09-25", "--kind", "纪念日", "--year", "2016"}).status, 0);
  const std::string items = "妈妈生日（农历八月十五，60岁）；结婚（公历9月25日，10周年）";
  const std::string line = "纪念日：" + items;

  Result r = Calvox({"day", "2026-09-25"});  // 中秋节
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(Lines(r.out).empty());
  EXPECT_EQ(Lines(r.out).back(), line) << r.out;
  r = Calvox({"day", "2026-09-25", "--format", "{lunar} {dates}"});
  EXPECT_EQ(r.out, "八月十五 " + items + "\n");
  r = Calvox({"day", "2026-09-25", "--json"});
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["dates"], nlohmann::json::array({"妈妈生日（农历八月十五，60岁）", "结婚（公历9月25日，10周年）"}));
  EXPECT_EQ(j["datesLine"], line);
  r = Calvox({"day", "2026-09-25", "--waybar"});
  const std::string tooltip = nlohmann::json::parse(r.out)["tooltip"];
  EXPECT_TRUE(tooltip.ends_with("\n" + line)) << tooltip;

  // A day without any: no line, an empty field.
  r = Calvox({"day", "2026-09-26"});
  EXPECT_EQ(r.out.find("纪念日"), std::string::npos) << r.out;
  EXPECT_EQ(Calvox({"day", "2026-09-26", "--format", "[{dates}]"}).out, "[]\n");
  EXPECT_EQ(nlohmann::json::parse(Calvox({"day", "2026-09-26", "--json"}).out)["dates"], nlohmann::json::array());
}

// A store that cannot be read leaves the day shown without its 纪念日, says why in one line
// and gives status 1.
TEST_F(DatesCli, DayWithAnUnreadableStoreStillShowsTheDay) {
  fs::create_directories(Database());  // a folder where the file should be
  const Result r = Calvox({"day", "2026-09-25"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("农历:八月十五"), std::string::npos) << r.out;
  EXPECT_EQ(Lines(r.err).size(), 1U) << r.err;
  EXPECT_EQ(r.err.rfind("calvox: ", 0), 0U) << r.err;
}

// Names and notes that another program stored with control characters reach the terminal
// escaped, in every command that prints them; the command line refuses them on input.
TEST_F(DatesCli, StoredTextReachesTheTerminalWithItsControlsEscaped) {
  FakeToday("2026-12-18");
  ASSERT_EQ(Calvox({"dates", "add", "placeholder", "--solar", "12-20"}).status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE personal_dates SET name = 'a' || char(27) || ']0;pwned' || char(7) || char(155) || "
                         "'2J' || char(8232) || 'b', "
                         "note = char(27) || '[31mred' || char(133)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto raw = [](const std::string& text) {
    for (const char* control : {"\x1b", "\x07", "\xc2\x9b", "\xc2\x85", "\xe2\x80\xa8"})
      if (text.find(control) != std::string::npos) return true;
    return false;
  };
  for (const std::vector<std::string>& command : {std::vector<std::string>{"dates", "list"},
                                                  {"dates", "upcoming"},
                                                  {"day", "2026-12-20"},
                                                  {"day", "2026-12-20", "--format", "{dates}"}}) {
    const Result r = Calvox(command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(raw(r.out)) << command[1] << ": " << r.out;
    EXPECT_NE(r.out.find("a\\x1b]0;pwned\\x07\\u009b2J\\u2028b"), std::string::npos) << command[1] << ": " << r.out;
  }
  EXPECT_NE(Calvox({"dates", "list"}).out.find("\\x1b[31mred\\u0085"), std::string::npos);

  for (const std::string name : {"\u009b31m", "a\u0085b", "a\u2028b", "\u00a0\u00a0"}) {
    const Result r = Calvox({"dates", "add", name, "--solar", "01-01"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_FALSE(raw(r.out + r.err)) << r.out << r.err;
  }
}

// The write-ahead log and the shared-memory index that a run on the read-only database left
// read-only do not keep later adds failing once the database is writable again; a file that
// stays read-only is named in the message.
TEST_F(DatesCli, AReadOnlyLeftoverOfTheDatabaseIsMadeWritableOrNamed) {
  // Root may write any file: then the commands run as another user.
  const bool root = ::geteuid() == 0;
  if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
  const auto run = [&](std::vector<std::string> args) {
    if (!root) return Calvox(args);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", CALVOX_CLI_DRIVER});
    return calvox::cli_test::RunProgram("/usr/bin/setpriv", args, dir_ / "out", dir_ / "err", env_);
  };
  fs::create_directories(Database().parent_path());
  if (root) {
    for (const fs::path& p : {dir_.path(), dir_ / "data", Database().parent_path()})
      ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(run({"dates", "add", "A", "--solar", "01-01"}).status, 0);
  const fs::path shm = Database().string() + "-shm";

  fs::permissions(Database(), fs::perms::owner_read);
  ASSERT_EQ(run({"dates", "list"}).status, 0);
  ASSERT_TRUE(fs::exists(shm)) << "left by the run on the read-only database";
  ASSERT_EQ(fs::status(shm).permissions() & fs::perms::owner_write, fs::perms::none);
  Result r = run({"dates", "add", "B", "--solar", "01-02"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/calvox.db\" is read-only"), std::string::npos) << r.err;

  fs::permissions(Database(), fs::perms::owner_read | fs::perms::owner_write);
  r = run({"dates", "add", "C", "--solar", "01-03"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = run({"dates", "list"});
  EXPECT_NE(r.out.find("\tC\t"), std::string::npos) << r.out;

  if (root) {
    // Another user's index cannot be made writable: the message names it.
    std::ofstream(shm, std::ios::binary) << std::string(32768, '\0');
    ASSERT_EQ(::chmod(shm.c_str(), 0644), 0);
    r = run({"dates", "add", "D", "--solar", "01-04"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/calvox.db-shm\" is read-only"), std::string::npos) << r.err;
  }
}

// An add checks the file's header and schema, not every page, so that its cost does not
// grow with the store; after a program ended without closing the store it checks the whole
// file, and a damaged one is set aside.
TEST_F(DatesCli, AnAddChecksTheWholeFileOnlyAfterAnUncleanEnd) {
  for (const bool unclean : {false, true}) {
    SCOPED_TRACE(unclean ? "after an unclean end" : "after a clean end");
    fs::remove_all(dir_ / "data");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Calvox({"dates", "add", "x", "--solar", "1-1"}).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO personal_dates (name, kind, calendar, month, day, note) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "SELECT 'n' || i, '生日', 'solar', 1, 1, printf('%.150c', 'z') FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno FROM dbstat WHERE name = 'personal_dates' AND pagetype = 'leaf' ORDER "
                                 "BY pageno LIMIT 1 OFFSET 2",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const long page = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);  // the last connection: the log is written back into the file
    {
      // A leaf in the middle of the table, which an add does not touch: its cells point nowhere.
      std::fstream f(Database(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp((page - 1) * 4096 + 8);
      f << std::string(200, '\xFF');
    }
    if (unclean) {
      // A program that changes the store and ends without closing it.
      const pid_t pid = ::fork();
      if (pid == 0) {
        sqlite3* crashing = nullptr;
        sqlite3_open(Database().c_str(), &crashing);
        sqlite3_exec(crashing, "INSERT INTO shown_reminders (date_id, occurrence_day) VALUES (1, 1)", nullptr, nullptr,
                     nullptr);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(fs::exists(Database().string() + "-wal"));
    }
    const Result added = Calvox({"dates", "add", "y", "--solar", "1-2"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err.find("set aside as") != std::string::npos, unclean) << added.err;
  }
}

// Commands started together on a database that does not exist yet: each add that said
// "added" is listed afterwards, none gives up before the lock's time, nothing is set aside.
TEST_F(DatesCli, CommandsStartedTogetherOnANewDatabaseKeepEveryConfirmedAdd) {
  struct Race {
    const char* what;
    int rounds;
    int adds;
    bool upcoming;  // an upcoming started with them
  };
  const Race races[] = {
      {"two adds", 100, 2, false}, {"an add and upcoming", 100, 1, true}, {"sixty adds", 3, 60, false}};
  for (const Race& race : races) {
    SCOPED_TRACE(race.what);
    for (int round = 0; round < race.rounds && !HasFailure(); ++round) {
      fs::remove_all(dir_ / "data");
      std::vector<pid_t> pids;
      std::vector<std::string> names;
      for (int i = 0; i < race.adds; ++i) {
        names.push_back("n" + std::to_string(i));
        pids.push_back(Start({"dates", "add", names.back(), "--solar", "01-" + std::to_string(1 + i % 28)},
                             dir_ / ("out" + std::to_string(i)), dir_ / ("err" + std::to_string(i))));
      }
      if (race.upcoming) pids.push_back(Start({"dates", "upcoming"}, dir_ / "out-upcoming", dir_ / "err-upcoming"));
      for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        ::waitpid(pids[i], &status, 0);
        const std::string err = Slurp(dir_ / (i < names.size() ? "err" + std::to_string(i) : "err-upcoming"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": " << err;
        EXPECT_TRUE(err.empty()) << "round " << round << ": " << err;
      }
      const Result list = Calvox({"dates", "list"});
      ASSERT_EQ(list.status, 0) << list.err;
      for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string said = Slurp(dir_ / ("out" + std::to_string(i)));
        if (said.rfind("added ", 0) != 0) continue;
        EXPECT_NE(list.out.find("\t" + names[i] + "\t"), std::string::npos)
            << "round " << round << ": " << names[i] << " was confirmed and is not listed\n"
            << list.out;
      }
      for (const auto& e : fs::directory_iterator(Database().parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos)
            << "round " << round << ": " << e.path();
    }
  }
}

// The seed of a test's random choices: CALVOX_TEST_SEED when it is set, so that a failing
// run can be repeated, a fresh one otherwise; printed either way.
std::uint32_t TestSeed() {
  const char* given = std::getenv("CALVOX_TEST_SEED");
  const std::uint32_t seed =
      given != nullptr && *given != '\0' ? static_cast<std::uint32_t>(std::stoul(given)) : std::random_device{}();
  std::cout << "CALVOX_TEST_SEED=" << seed << std::endl;  // flushed, or every child would write it again
  testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

// A burst of adds, each its own process, some killed with SIGKILL at a random moment of
// their run: every add that had said "added" is there, and the file is sound.
TEST_F(DatesCli, KeepsEveryConfirmedAddThroughKills) {
  std::mt19937 random(TestSeed());
  std::uniform_int_distribution<int> killOne(0, 9);
  std::uniform_int_distribution<int> killAfterUs(0, 40000);
  std::set<std::string> confirmed;
  int killed = 0;
  const fs::path out = dir_ / "out";
  const fs::path err = dir_ / "err";
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "n" + std::to_string(i);
    fs::remove(out);  // a process killed before it opens its output must not show the last one's
    const pid_t pid = Start({"dates", "add", name, "--solar", "01-01"}, out, err);
    if (killOne(random) == 0) {
      ::usleep(static_cast<useconds_t>(killAfterUs(random)));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    const std::string said = Slurp(out);
    if (said.rfind("added ", 0) == 0 && said.find(": " + name + " (") != std::string::npos) confirmed.insert(name);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << Slurp(err);
    }
  }
  EXPECT_GT(killed, 0);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  std::set<std::string> stored;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM personal_dates", -1, &stmt, nullptr), SQLITE_OK);
  while (sqlite3_step(stmt) == SQLITE_ROW) stored.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  for (const auto& name : confirmed) EXPECT_TRUE(stored.count(name)) << name << " was confirmed and is lost";
  EXPECT_LE(stored.size(), 1000U);
  EXPECT_GE(stored.size(), confirmed.size());
  std::cout << confirmed.size() << " confirmed, " << stored.size() << " stored, " << killed << " killed\n";
}

}  // namespace

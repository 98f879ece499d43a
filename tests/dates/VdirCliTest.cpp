// `calvox dates export`: the calendar folder as its own processes see it, on a private
// database, with today fixed by libfaketime.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iomanip>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../cli/CliProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

using calvox::cli_test::Slurp;
using Result = calvox::cli_test::CliResult;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of an .ics text with the folded ones joined again.
std::vector<std::string> Unfolded(const std::string& text) {
  std::vector<std::string> lines;
  for (auto& line : Lines(text)) {
    if (!line.empty() && line.front() == ' ' && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// The value of a property line of an .ics text, or "(none)".
std::string Property(const std::string& text, const std::string& name) {
  for (const auto& line : Unfolded(text))
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  return "(none)";
}

struct FileState {
  ino_t inode = 0;
  std::int64_t mtime = 0;  // ns
  std::string bytes;
  friend bool operator==(const FileState&, const FileState&) = default;
};

// Every file of the folder (hidden ones too) with what would show that it was written.
std::map<std::string, FileState> Snapshot(const fs::path& folder) {
  std::map<std::string, FileState> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    files[entry.path().filename().string()] =
        FileState{st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                  entry.is_regular_file() ? Slurp(entry.path()) : std::string("(folder)")};
  }
  return files;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// date-ID-YEAR@calvox.ics
bool IsOurName(std::string_view name) {
  constexpr std::string_view head = "date-", tail = "@calvox.ics";
  if (!name.starts_with(head) || !name.ends_with(tail) || name.size() <= head.size() + tail.size()) return false;
  const std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
  const auto dash = middle.find('-');
  return dash != std::string_view::npos && AllDigits(middle.substr(0, dash)) && AllDigits(middle.substr(dash + 1));
}

std::vector<std::string> Ours(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && IsOurName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Vdir : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_ / "vdir";
    fs::create_directories(folder_);
    env_ = {"XDG_DATA_HOME=" + (dir_ / "data").string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
            "TZ=Asia/Shanghai"};
    FakeToday("2026-06-01");
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  void FakeToday(const std::string& today) {
    if (!fs::exists(kFaketime)) GTEST_SKIP() << "libfaketime is not installed";
    std::erase_if(env_, [](const std::string& e) { return e.rfind("FAKETIME=", 0) == 0; });
    if (std::find(env_.begin(), env_.end(), std::string("LD_PRELOAD=") + kFaketime) == env_.end()) {
      env_.push_back(std::string("LD_PRELOAD=") + kFaketime);
      env_.push_back("NO_FAKE_STAT=1");
      env_.push_back("DONT_FAKE_MONOTONIC=1");
      const char* asan = std::getenv("ASAN_OPTIONS");
      env_.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                     "verify_asan_link_order=0");
    }
    env_.push_back("FAKETIME=@" + today + " 10:00:00");
  }

  Result Calvox(const std::vector<std::string>& args) {
    return calvox::cli_test::RunProgram(CALVOX_CLI_DRIVER, args, dir_ / "out", dir_ / "err", env_);
  }
  Result Export(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"dates", "export", "--vdir", folder_.string()};
    args.insert(args.end(), more.begin(), more.end());
    return Calvox(args);
  }

  void Sql(const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "data" / "calvox" / "calvox.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // The folder becomes a tmpfs of `kib` KiB; false (with the reason) where mounting is not allowed.
  bool MountSmallFolder(int kib, std::string& why) {
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = std::string("cannot mount a tmpfs here (") + std::strerror(errno) +
            "); the test needs root in a mount namespace that allows it";
      return false;
    }
    mounted_ = true;
    return true;
  }

  fs::path File(int id, int year) const {
    return folder_ / ("date-" + std::to_string(id) + "-" + std::to_string(year) + "@calvox.ics");
  }

  calvox::test::TempFolder dir_{"calvox_vdir"};
  fs::path folder_;
  std::vector<std::string> env_;
  bool mounted_ = false;
};

TEST_F(Vdir, WritesOneDatedEventPerOccurrenceNamedByItsUid) {
  ASSERT_EQ(
      Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15", "--year", "1966", "--remind", "1", "--note", "买月饼"})
          .status,
      0);
  ASSERT_EQ(Calvox({"dates", "add", "结婚", "--solar", "02-29", "--kind", "纪念日", "--remind", "none"}).status, 0);
  const Result r = Export();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, folder_.string() + ": 40 written, 0 removed, 0 unchanged\n");

  const auto names = Ours(folder_);
  ASSERT_EQ(names.size(), 40U);
  EXPECT_EQ(names.front(), "date-1-2026@calvox.ics");
  EXPECT_TRUE(fs::exists(File(1, 2045)));
  EXPECT_FALSE(fs::exists(File(1, 2046)));

  const std::string text = Slurp(File(1, 2026));
  EXPECT_EQ(text.rfind("BEGIN:VCALENDAR\r\n", 0), 0U) << text;
  EXPECT_EQ(Property(text, "UID"), "date-1-2026@calvox");
  EXPECT_EQ(Property(text, "DTSTART;VALUE=DATE"), "20260925");
  EXPECT_EQ(Property(text, "SUMMARY"), "妈妈的生日（农历八月十五，60岁）");
  EXPECT_EQ(Property(text, "DESCRIPTION"), "农历八月十五\\n农历:丙午(马)年八月十五\\n买月饼");
  EXPECT_EQ(Property(text, "SEQUENCE"), "0");
  EXPECT_NE(Property(text, "LAST-MODIFIED"), "(none)");
  EXPECT_EQ(Property(text, "TRIGGER"), "-PT15H");  // 09:00 the day before
  EXPECT_EQ(Property(text, "METHOD"), "(none)") << "a stored CalDAV object carries no METHOD";
  std::size_t events = 0;
  for (const auto& line : Lines(text)) events += line == "BEGIN:VEVENT";
  EXPECT_EQ(events, 1U);

  const std::string feb = Slurp(File(2, 2027));
  EXPECT_EQ(Property(feb, "DTSTART;VALUE=DATE"), "20270228");
  EXPECT_EQ(Property(feb, "SUMMARY"), "结婚（公历2月29日）");
  EXPECT_EQ(feb.find("BEGIN:VALARM"), std::string::npos);
  EXPECT_EQ(Property(Slurp(File(2, 2028)), "DTSTART;VALUE=DATE"), "20280229");

  const Result few = Export({"--years", "3"});
  ASSERT_EQ(few.status, 0) << few.err;
  EXPECT_EQ(Ours(folder_).size(), 6U);
}

TEST_F(Vdir, ARunThatChangesNothingWritesNothing) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15", "--year", "1966"}).status, 0);
  ASSERT_EQ(Export().status, 0);
  const auto before = Snapshot(folder_);
  const Result again = Export();
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, folder_.string() + ": 0 written, 0 removed, 20 unchanged\n");
  EXPECT_EQ(Snapshot(folder_), before);

  // Without its note the folder is read file by file, and is still found unchanged.
  fs::remove(folder_ / ".calvox-vdir");
  ASSERT_EQ(Export().status, 0);
  auto after = Snapshot(folder_);
  after.erase(".calvox-vdir");
  auto expected = before;
  expected.erase(".calvox-vdir");
  EXPECT_EQ(after, expected);
}

TEST_F(Vdir, AnEditRewritesOnlyTheChangedFilesWithTheSequenceRaised) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15", "--year", "1966"}).status, 0);
  ASSERT_EQ(Calvox({"dates", "add", "结婚", "--solar", "05-01", "--kind", "纪念日"}).status, 0);
  ASSERT_EQ(Export().status, 0);
  const auto before = Snapshot(folder_);

  FakeToday("2026-06-02");
  Sql("UPDATE personal_dates SET name = '母亲', remind_days_before = 7 WHERE id = 1");
  const Result r = Export();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, folder_.string() + ": 20 written, 0 removed, 20 unchanged\n");
  const std::string text = Slurp(File(1, 2030));
  EXPECT_EQ(Property(text, "SUMMARY"), "母亲（农历八月十五，64岁）");
  EXPECT_EQ(Property(text, "SEQUENCE"), "1");
  EXPECT_EQ(Property(text, "LAST-MODIFIED"), "20260602T020000Z");
  EXPECT_EQ(Property(text, "TRIGGER"), "-P6DT15H");
  const auto after = Snapshot(folder_);
  for (int year = 2026; year < 2046; ++year) {
    const std::string name = File(2, year).filename().string();
    EXPECT_EQ(after.at(name), before.at(name)) << name << " was not changed";
  }

  // The next edit raises it again, even with the note gone.
  fs::remove(folder_ / ".calvox-vdir");
  Sql("UPDATE personal_dates SET note = '买月饼' WHERE id = 1");
  ASSERT_EQ(Export().status, 0);
  EXPECT_EQ(Property(Slurp(File(1, 2030)), "SEQUENCE"), "2");
}

TEST_F(Vdir, RemovedDatesAndPastYearsGoWhileOtherProgramsFilesStay) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15"}).status, 0);
  ASSERT_EQ(Calvox({"dates", "add", "结婚", "--solar", "05-01"}).status, 0);
  // What others keep in the folder, some of it named much like ours.
  const std::vector<std::string> theirs{"event-1.ics",
                                        "date-1-2026@other.ics",
                                        "date-1-2026@calvox.ics.bak",
                                        "date-x-2026@calvox.ics",
                                        ".hidden",
                                        "displayname",
                                        "color"};
  for (const auto& name : theirs) std::ofstream(folder_ / name) << "their bytes " << name;
  fs::create_directory(folder_ / "date-9-2026@calvox.ics");  // a folder of that name is not ours either
  ASSERT_EQ(Export().status, 0);

  ASSERT_EQ(Calvox({"dates", "remove", "2"}).status, 0);
  FakeToday("2027-01-01");
  const Result r = Export();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, folder_.string() + ": 1 written, 21 removed, 19 unchanged\n");
  const auto names = Ours(folder_);
  ASSERT_EQ(names.size(), 20U);
  EXPECT_EQ(names.front(), "date-1-2027@calvox.ics");
  EXPECT_TRUE(fs::exists(File(1, 2046)));
  for (const auto& name : theirs) EXPECT_EQ(Slurp(folder_ / name), "their bytes " + name) << name;
  EXPECT_TRUE(fs::is_directory(folder_ / "date-9-2026@calvox.ics"));
}

TEST_F(Vdir, AFolderThatCannotBeKeptGetsOneLineAndStatusOne) {
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15"}).status, 0);
  std::ofstream(dir_ / "a-file") << "keep me";
  struct Row {
    const char* what;
    fs::path folder;
    const char* says;
  };
  const Row rows[] = {
      {"missing", dir_ / "missing", "does not exist"},
      {"a file", dir_ / "a-file", "is not a folder"},
      {"under a file", dir_ / "a-file" / "sub", "is not a folder"},
  };
  for (const auto& row : rows) {
    const Result r = Calvox({"dates", "export", "--vdir", row.folder.string()});
    EXPECT_EQ(r.status, 1) << row.what;
    EXPECT_TRUE(r.out.empty()) << row.what << r.out;
    EXPECT_EQ(Lines(r.err).size(), 1U) << row.what << r.err;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << row.what << r.err;
  }
  EXPECT_EQ(Slurp(dir_ / "a-file"), "keep me");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  const Result bad = Export({"--years", "0"});
  EXPECT_EQ(bad.status, 2) << bad.err;
  const Result none = Calvox({"dates", "export"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("[Sync]"), std::string::npos) << none.err;
}

TEST_F(Vdir, AFullOrReadOnlyFileSystemReportsAndLosesNothing) {
  std::string why;
  if (!MountSmallFolder(96, why)) GTEST_SKIP() << why;
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15"}).status, 0);
  std::ofstream(folder_ / "theirs.ics") << "their bytes";
  ASSERT_EQ(Export({"--years", "5"}).status, 0);
  const auto before = Snapshot(folder_);

  // 40 more need far more than 96 KiB; the 4-KiB pages of a tmpfs fill after a few.
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(Calvox({"dates", "add", "朋友" + std::to_string(i), "--solar", "03-01"}).status, 0);
  Sql("UPDATE personal_dates SET name = '母亲' WHERE id = 1");
  const Result full = Export({"--years", "5"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(Lines(full.err).size(), 1U) << full.err;
  EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
  EXPECT_EQ(Snapshot(folder_), before) << "the folder is as it was, without leftovers";

  ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  const Result readOnly = Export({"--years", "5"});
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_EQ(Lines(readOnly.err).size(), 1U) << readOnly.err;
  EXPECT_NE(readOnly.err.find("cannot write"), std::string::npos) << readOnly.err;
  EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(Vdir, AKilledExportLeavesEachFileOldOrNew) {
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(Calvox({"dates", "add", "旧" + std::to_string(i), "--solar", "03-01"}).status, 0);
  ASSERT_EQ(Export().status, 0);
  Sql("UPDATE personal_dates SET name = '新' || id");

  // Killed once its first new file is there, half-way through its writes.
  const pid_t pid = calvox::cli_test::StartProgram(CALVOX_CLI_DRIVER, {"dates", "export", "--vdir", folder_.string()},
                                                   dir_ / "out", dir_ / "err", env_);
  bool seen = false;
  while (!seen) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) break;  // done before it could be caught
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind(".calvox-tmp-", 0) == 0) seen = true;
    if (!seen) std::this_thread::yield();
  }
  if (seen) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  for (const auto& name : Ours(folder_)) {
    const std::string summary = Property(Slurp(folder_ / name), "SUMMARY");
    const bool oldOrNew = summary.starts_with("旧") || summary.starts_with("新");
    const std::string_view number = std::string_view(summary).substr(std::min<std::size_t>(3, summary.size()));
    const auto bracket = number.find("（公历3月1日）");
    EXPECT_TRUE(oldOrNew && bracket != std::string_view::npos && AllDigits(number.substr(0, bracket)) &&
                number.ends_with("（公历3月1日）"))
        << name << ": " << summary;
    EXPECT_EQ(Lines(Slurp(folder_ / name)).back(), "END:VCALENDAR") << name << " is complete";
  }
  EXPECT_EQ(Ours(folder_).size(), 2000U);

  const Result after = Export();
  ASSERT_EQ(after.status, 0) << after.err;
  for (const auto& name : Ours(folder_))
    EXPECT_EQ(Property(Slurp(folder_ / name), "SUMMARY").rfind("新", 0), 0U) << name;
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_NE(entry.path().filename().string().rfind(".calvox-tmp-", 0), 0U) << "left over: " << entry.path();
}

// A lunar 三十 and a leap-month date on their days in each of the 20 years. The days come from
// the Hong Kong Observatory's conversion tables: the lunar New Year's days 2026-2045 (除夕,
// where 腊月三十 is kept, is the day before) and the start of 闰六月 in 2036.
TEST_F(Vdir, LunarThirtiethsAndLeapMonthsFallOnTheirDaysInEveryYear) {
  ASSERT_EQ(Calvox({"dates", "add", "除夕", "--lunar", "12-30"}).status, 0);
  ASSERT_EQ(Calvox({"dates", "add", "闰六月初一", "--lunar", "6-1", "--leap"}).status, 0);
  ASSERT_EQ(Export().status, 0);
  const char* newYears[] = {"20260217", "20270206", "20280126", "20290213", "20300203", "20310123", "20320211",
                            "20330131", "20340219", "20350208", "20360128", "20370215", "20380204", "20390124",
                            "20400212", "20410201", "20420122", "20430210", "20440130", "20450217"};
  // The lunar year 2025's 除夕 is 2026-02-16, and so on: one a year.
  for (int i = 0; i < 20; ++i) {
    const std::string text = Slurp(File(1, 2025 + i));
    ASSERT_FALSE(text.empty()) << "lunar year " << 2025 + i;
    std::tm t{};
    std::istringstream(newYears[i]) >> std::get_time(&t, "%Y%m%d");
    t.tm_mday -= 1;
    t.tm_hour = 12;
    std::mktime(&t);
    char eve[9];
    std::strftime(eve, sizeof eve, "%Y%m%d", &t);
    EXPECT_EQ(Property(text, "DTSTART;VALUE=DATE"), eve) << "lunar year " << 2025 + i;
  }
  EXPECT_EQ(Ours(folder_).size(), 40U);
  for (int year = 2026; year < 2046; ++year) {
    const std::string text = Slurp(File(2, year));
    const std::string lunar = Property(text, "DESCRIPTION");
    if (year == 2036) {
      EXPECT_EQ(Property(text, "DTSTART;VALUE=DATE"), "20360723");
      EXPECT_NE(lunar.find("闰六月初一"), std::string::npos) << lunar;
    } else {
      EXPECT_NE(lunar.find("年六月初一"), std::string::npos) << year << ": " << lunar;
    }
  }
}

TEST_F(Vdir, ChangesFromTheCommandLineReachTheFolderOfTheSettings) {
  fs::create_directories(dir_ / "config" / "Calvox");
  std::ofstream(dir_ / "config" / "Calvox" / "Calvox.ini")
      << "[SetLog]\nfrmMainX=1\n\n[Sync]\nVdir=" << folder_.string() << "\n";
  ASSERT_EQ(Calvox({"dates", "add", "妈妈的生日", "--lunar", "8-15"}).status, 0);
  EXPECT_EQ(Ours(folder_).size(), 20U);
  const Result r = Calvox({"dates", "export"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, folder_.string() + ": 0 written, 0 removed, 20 unchanged\n");
  ASSERT_EQ(Calvox({"dates", "remove", "1"}).status, 0);
  EXPECT_TRUE(Ours(folder_).empty());

  // A folder that has gone: the change is kept, and the failed export said so.
  fs::remove_all(folder_);
  const Result added = Calvox({"dates", "add", "结婚", "--solar", "05-01"});
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.out.find("added 2"), std::string::npos) << added.out;
  EXPECT_NE(added.err.find("does not exist"), std::string::npos) << added.err;
  EXPECT_EQ(Lines(Calvox({"dates", "list"}).out).size(), 1U);
}

}  // namespace

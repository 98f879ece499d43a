/*
 * Checks HolidayCalendar, which finds the arrangement of a year in a user folder or an installed
 * folder and answers what a given day is. The fixture builds both folders under a temporary root,
 * and each test writes year files, makes a calendar and compares its marks and the lines it
 * reports. A year is read on first demand and then kept, so files must be in place before the
 * first question about their year, and a changed file needs a new calendar. The last tests cover
 * the default folder paths and the display texts.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "holidays/HolidayCalendar.h"
#include "holidays/HolidayTexts.h"
#include "support/TempFolder.h"

namespace calvox::holidays {
namespace {

namespace fs = std::filesystem;
using engine::DayNumberOf;

std::string Header(int year) {
  return "title: 国务院办公厅关于" + std::to_string(year) +
         "年部分节假日安排的通知\npublished: " + std::to_string(year - 1) + "-11-04\nsource: https://www.gov.cn/" +
         std::to_string(year) + "\n";
}

// The installed 2026 file of these tests: the 春节 and 国庆节 parts of the notice.
const std::string kInstalled2026 = Header(2026) +
                                   "休 2026-02-15 2026-02-23 春节\n"
                                   "班 2026-02-14 春节\n"
                                   "班 2026-02-28 春节\n"
                                   "休 2026-10-01 2026-10-07 国庆节\n"
                                   "班 2026-09-20 国庆节\n"
                                   "班 2026-10-10 国庆节\n";

// Reads in binary mode so that the comparison of a file before and after covers its exact bytes.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the missing parent folders first. The temporary stream is closed at the end of the
// statement, so the whole text is in the file when this returns.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Gives each test its own pair of folders, with only the 2026 file installed and the user folder
// empty.
class HolidayCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = {root_ / "user", root_ / "installed"};
    fs::create_directories(folders_.User);
    Write(folders_.Installed / "2026.txt", kInstalled2026);
  }
  // Only adds permission bits, and takes an error_code so that a folder a test has removed does
  // not throw during tear-down.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folders_.User, fs::perms::owner_all, fs::perm_options::add, ignored);
  }

  // Every call makes a new calendar with nothing read yet. The callback holds this, so a calendar
  // must not outlive the fixture; it copies each line into a string because the view may not last
  // beyond the call.
  HolidayCalendar Calendar() {
    return HolidayCalendar(folders_, [this](std::string_view line) { reports_.emplace_back(line); });
  }

  calvox::test::TempFolder root_{"calvox-holidays"};
  HolidayFolders folders_;
  // Shared by all calendars of a test, so a test that loops over cases has to clear it between
  // them.
  std::vector<std::string> reports_;
};

// A day off carries its place and the length of its period: 2026-02-15 to 2026-02-23 is 9 days,
// and the 21st is 21 - 15 + 1 = 7. A working day has no period, so both numbers are 0.
TEST_F(HolidayCalendarTest, MarksDaysOffWithTheirPlaceInThePeriodAndWorkingDays) {
  HolidayCalendar calendar = Calendar();
  const struct {
    engine::DayNumber Day;
    std::optional<HolidayMark> Mark;
  } rows[] = {
      {DayNumberOf(2026, 2, 13), std::nullopt},
      {DayNumberOf(2026, 2, 14), HolidayMark{DayKind::Working, Festival::SpringFestival, 0, 0, {}}},
      {DayNumberOf(2026, 2, 15), HolidayMark{DayKind::Off, Festival::SpringFestival, 1, 9, {}}},
      {DayNumberOf(2026, 2, 21), HolidayMark{DayKind::Off, Festival::SpringFestival, 7, 9, {}}},  // a Saturday inside
      {DayNumberOf(2026, 2, 23), HolidayMark{DayKind::Off, Festival::SpringFestival, 9, 9, {}}},
      {DayNumberOf(2026, 2, 24), std::nullopt},
      {DayNumberOf(2026, 10, 3), HolidayMark{DayKind::Off, Festival::National, 3, 7, {}}},
      {DayNumberOf(2026, 10, 10), HolidayMark{DayKind::Working, Festival::National, 0, 0, {}}},
      {DayNumberOf(2025, 10, 3), std::nullopt},  // no 2025 file
  };
  for (const auto& row : rows) EXPECT_EQ(calendar.MarkOf(row.Day), row.Mark) << row.Day;
  // Asks about the year and not the day: 1 June has no mark of its own, yet 2026 has an
  // arrangement.
  EXPECT_TRUE(calendar.HasArrangementFor(DayNumberOf(2026, 6, 1)));
  EXPECT_FALSE(calendar.HasArrangementFor(DayNumberOf(2027, 1, 1)));
  // The questions about 2025 and 2027 met no file, and a missing file is not worth a report.
  EXPECT_EQ(reports_, std::vector<std::string>{});
}

// The 2018 file calls 30 December a working day, the 2019 file the first of three days off (30,
// 31, 1). A December day therefore has to be looked up in the next year's file before its own.
TEST_F(HolidayCalendarTest, ADecemberDayOfTwoNoticesBelongsToTheLaterOne) {
  Write(folders_.Installed / "2018.txt", Header(2018) + "班 2018-12-29 国庆节\n班 2018-12-30 国庆节\n");
  Write(folders_.Installed / "2019.txt", Header(2019) + "休 2018-12-30 2019-01-01 元旦\n班 2018-12-29 元旦\n");
  HolidayCalendar calendar = Calendar();
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2018, 12, 30)), (HolidayMark{DayKind::Off, Festival::NewYear, 1, 3, {}}));
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2018, 12, 29)), (HolidayMark{DayKind::Working, Festival::NewYear, 0, 0, {}}));
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2019, 1, 1)), (HolidayMark{DayKind::Off, Festival::NewYear, 3, 3, {}}));
}

// Three cases in one: 2026 exists in both folders, 2025 only in the installed one and 2027 only in
// the user's.
TEST_F(HolidayCalendarTest, AUserFileTakesThePlaceOfTheInstalledOneForItsYearOnly) {
  Write(folders_.User / "2026.txt", Header(2026) + "休 2026-10-01 2026-10-08 中秋节、国庆节\n");
  Write(folders_.Installed / "2025.txt", Header(2025) + "休 2025-10-01 2025-10-08 中秋节、国庆节\n");
  Write(folders_.User / "2027.txt", Header(2027) + "休 2027-01-01 2027-01-01 元旦\n");
  HolidayCalendar calendar = Calendar();
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2026, 10, 8)),
            (HolidayMark{DayKind::Off, Festival::MidAutumnNational, 8, 8, {}}));
  // The user's 2026 file lists only the October period. The installed 春节 days must vanish with the
  // rest of that file, as the two are never merged.
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2026, 2, 15)), std::nullopt) << "the installed 2026 file was mixed in";
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2025, 10, 3)),
            (HolidayMark{DayKind::Off, Festival::MidAutumnNational, 3, 8, {}}));
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2027, 1, 1)), (HolidayMark{DayKind::Off, Festival::NewYear, 1, 1, {}}));
  ASSERT_NE(calendar.ArrangementOf(2026), nullptr);
  EXPECT_EQ(calendar.ArrangementOf(2026)->Periods.size(), 1u);
  EXPECT_EQ(reports_, std::vector<std::string>{});
}

// Make puts the bad entry at the path it is given, whose folder exists and is empty. An empty Says
// means that no report is expected.
struct BadUserFile {
  std::string Name;
  std::function<void(const fs::path&)> Make;
  std::string Says;  // after "holiday file ignored: <path>"
};

TEST_F(HolidayCalendarTest, ABadUserFileIsReportedOnceLeftAloneAndTheInstalledYearUsed) {
  const std::string good = Header(2026) + "休 2026-10-01 2026-10-08 国庆节\n";
  const std::vector<BadUserFile> rows = {
      {"unparsable", [&](const fs::path& p) { Write(p, Header(2026) + "休 2026-10-01 国庆节\n"); },
       ":4: expected \"休 FROM TO NAME\""},
      {"contradictory", [&](const fs::path& p) { Write(p, good + "班 2026-10-03 国庆节\n"); },
       ":5: 2026-10-03 is both a day off and a working day (line 4)"},
      {"out of range", [&](const fs::path& p) { Write(p, good + "班 2027-01-09 元旦\n"); },
       ":5: 2027-01-09 lies outside 2025-12-01 .. 2026-12-31"},
      {"without title", [&](const fs::path& p) { Write(p, "休 2026-10-01 2026-10-08 国庆节\n"); },
       ": no \"title:\" line"},
      {"a folder", [&](const fs::path& p) { fs::create_directories(p); }, ": not a regular file"},
      {"a FIFO", [&](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ": not a regular file"},
      {"a link to a folder", [&](const fs::path& p) { fs::create_directory_symlink(p.parent_path(), p); },
       ": not a regular file"},
      {"too large", [&](const fs::path& p) { Write(p, good + std::string(HolidayCalendar::kMaxFileSize, '#')); },
       ": larger than 64 KiB"},
      {"a dangling link", [&](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // Removes whatever the last row made, be it file, folder, FIFO or link, so that the same path
    // is free again.
    fs::remove_all(folders_.User);
    fs::create_directories(folders_.User);
    reports_.clear();
    const fs::path file = folders_.User / "2026.txt";
    row.Make(file);
    // Only regular files are read: opening a FIFO for reading would block until a writer came. The
    // check follows links, so a link to a folder or to nothing is left out too.
    const std::string before = fs::is_regular_file(file) ? Slurp(file) : "";

    // Has to be new for each row, since the calendar of the last row keeps its answer for 2026.
    HolidayCalendar calendar = Calendar();
    // 15 February is only in the installed file, so this mark proves the fallback.
    EXPECT_EQ(calendar.MarkOf(DayNumberOf(2026, 2, 15)),
              (HolidayMark{DayKind::Off, Festival::SpringFestival, 1, 9, {}}))
        << "the installed year is not used";
    // 8 October is a day off only in the user's text; a mark here would mean that part of a
    // rejected file got through.
    EXPECT_EQ(calendar.MarkOf(DayNumberOf(2026, 10, 8)), std::nullopt);
    // One more question about the same year. If the failed read were not remembered, it would add
    // another report and the count below would be wrong.
    calendar.MarkOf(DayNumberOf(2026, 3, 1));
    if (row.Says.empty()) {
      // A link to nothing is a missing file: nothing to say.
      EXPECT_EQ(reports_, std::vector<std::string>{});
    } else {
      ASSERT_EQ(reports_.size(), 1u) << "reported more or less than once";
      EXPECT_EQ(reports_[0],
                "holiday file ignored: " + file.string() + row.Says + "; the installed file of 2026 is used");
    }
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(Slurp(file), before) << "the user's file was changed";
    }
  }
}

// Root reads files without read permission through two capabilities. While it lives, this
// thread goes without them (they stay permitted, so they come back), and a file of mode 000
// is as unreadable to root as to anyone else.
class WithoutReadingPast {
 public:
  // Keeps the full sets in saved_ before changing anything. If either call fails, lowered_ stays
  // false and the thread keeps its capabilities, so a user of this class must still check that the
  // file is really unreadable.
  WithoutReadingPast() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    // Clears the bits in the effective set only; raising them again is allowed because they remain
    // in the permitted set. Both capabilities have numbers below 32, so they are in the first of
    // the two structs.
    lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  // Restores only what was really lowered; after a failed capget, saved_ holds zeros and must not
  // be applied.
  ~WithoutReadingPast() {
    if (lowered_) syscall(SYS_capset, &header_, saved_);
  }
  // A copy would restore the capabilities when it is destroyed, while the first object still
  // relies on their absence.
  WithoutReadingPast(const WithoutReadingPast&) = delete;
  WithoutReadingPast& operator=(const WithoutReadingPast&) = delete;

 private:
  // The 0 is the process id and stands for the calling thread. Version 3 of the interface splits
  // each 64-bit set over two structs, hence the array of two below.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

TEST_F(HolidayCalendarTest, AnUnreadableUserFileFallsBackToTheInstalledYear) {
  const fs::path file = folders_.User / "2026.txt";
  Write(file, Header(2026));
  fs::permissions(file, fs::perms::none);
  // Must be alive from here until the calendar has read the file, so it is a named object; a
  // temporary would give the capabilities back at once.
  const WithoutReadingPast unprivileged;
  // access() would answer for the real user, whose root keeps the permitted capabilities
  if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    ::close(fd);
    // Skipping also leaves the test, so the expectations below run only where opening the file was
    // refused.
    GTEST_SKIP() << "this process reads files without read permission";
  }
  HolidayCalendar calendar = Calendar();
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2026, 10, 1)), (HolidayMark{DayKind::Off, Festival::National, 1, 7, {}}));
  ASSERT_EQ(reports_.size(), 1u);
  // The system's error text takes the place of a line number and message, because no line was ever
  // parsed.
  EXPECT_EQ(reports_[0],
            "holiday file ignored: " + file.string() + ": Permission denied; the installed file of 2026 is used");
}

// Without an installed 2027 file there is nothing to fall back to, so the report ends with "no
// holiday data for 2027".
TEST_F(HolidayCalendarTest, ABadFileWithoutAnInstalledYearLeavesTheYearWithoutData) {
  const fs::path file = folders_.User / "2027.txt";
  Write(file, Header(2027) + "班 2027-02-30 春节\n");
  HolidayCalendar calendar = Calendar();
  EXPECT_EQ(calendar.ArrangementOf(2027), nullptr);
  EXPECT_FALSE(calendar.HasArrangementFor(DayNumberOf(2027, 2, 1)));
  // Two questions were asked about 2027 and one report came: a year that failed is remembered like
  // one that was read.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "holiday file ignored: " + file.string() +
                             ":4: \"2027-02-30\" is not a date YYYY-MM-DD; no holiday data for 2027");
}

TEST_F(HolidayCalendarTest, AYearIsReadWhenFirstAskedForAndThenKept) {
  HolidayCalendar calendar = Calendar();
  // Written after the calendar was made: found, so nothing was read ahead.
  Write(folders_.User / "2030.txt", Header(2030) + "休 2030-01-01 2030-01-01 元旦\n");
  // This first question reads the file, with its period of one day.
  ASSERT_NE(calendar.ArrangementOf(2030), nullptr);
  Write(folders_.User / "2030.txt", Header(2030) + "休 2030-01-01 2030-01-03 元旦\n");
  // The file now says three days; 1 of 1 shows that the answer still comes from the first reading.
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(2030, 1, 1)), (HolidayMark{DayKind::Off, Festival::NewYear, 1, 1, {}}));
}

// Year files have four digits in their names, so 1 and 10000 can have none. The last day of 9999
// matters because a December day can belong to the next year's notice, here 10000.
TEST_F(HolidayCalendarTest, YearsOutsideTheFileNamesHaveNoData) {
  HolidayCalendar calendar = Calendar();
  EXPECT_EQ(calendar.ArrangementOf(1), nullptr);
  EXPECT_EQ(calendar.ArrangementOf(10000), nullptr);
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(1, 1, 1)), std::nullopt);
  EXPECT_EQ(calendar.MarkOf(DayNumberOf(9999, 12, 31)), std::nullopt);
}

// A year file is a four-digit year followed by ".txt" and nothing more; the backup, the .ics file,
// "19.txt" and "x.txt" are passed over.
TEST_F(HolidayCalendarTest, TheFirstYearOfDataIsTheEarliestYearFileOfEitherFolder) {
  const struct {
    const char* name;
    std::vector<fs::path> files;
    std::optional<int> first;
  } rows[] = {
      {"the installed year alone", {}, 2026},
      {"an earlier user year", {folders_.User / "2019.txt"}, 2019},
      {"an earlier installed year", {folders_.Installed / "2007.txt", folders_.User / "2030.txt"}, 2007},
      {"names that are no year files",
       {folders_.User / "2001.txt.bak", folders_.User / "1999.ics", folders_.User / "19.txt",
        folders_.Installed / "x.txt"},
       2026},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each file gets the header of 2019, whatever its name. The expected 2007 thus shows that the
    // year is taken from the name and not from the content.
    for (const fs::path& file : row.files) Write(file, Header(2019));
    EXPECT_EQ(Calendar().FirstYearOfData(), row.first);
    // Takes the row's files away again, so that the next row starts from the installed 2026 file
    // alone.
    for (const fs::path& file : row.files) fs::remove(file);
  }
  fs::remove(folders_.Installed / "2026.txt");
  EXPECT_EQ(Calendar().FirstYearOfData(), std::nullopt) << "no files at all";
  // A folder that does not exist and an empty path both count as having no files; neither is an
  // error.
  EXPECT_EQ(HolidayCalendar({root_ / "none", {}}).FirstYearOfData(), std::nullopt) << "no folder";
}

TEST(DefaultHolidayFolders, TheUserFolderComesFromXdgDataHomeOrHome) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied at once, because setenv may invalidate what getenv returned. The pointers are used
  // later only to tell an unset variable from an empty one.
  const std::string data = savedData ? savedData : "", home = savedHome ? savedHome : "";
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(DefaultHolidayFolders().User, fs::path("/data/here/calvox/holidays"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is treated like an unset one, and the path under HOME is used.
  EXPECT_EQ(DefaultHolidayFolders().User, fs::path("/home/someone/.local/share/calvox/holidays"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultHolidayFolders().User, fs::path("/home/someone/.local/share/calvox/holidays"));
  // A test runs from the build tree, so it gets the source tree's data.
  EXPECT_EQ(DefaultHolidayFolders().Installed, fs::path(CALVOX_SOURCE_DIR) / "data" / "holidays");
  // Puts the environment back for the tests that follow in this process. The checks above are
  // EXPECT and not ASSERT, so a failing one does not skip this.
  savedData ? ::setenv("XDG_DATA_HOME", data.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

// Place and length appear in the line for a day off only; for a working day they are 0 and left
// out, and the festival is named as the reason for the shifted work.
TEST(HolidayTexts, PanelLinesAndTheNoticeOfAYearWithoutData) {
  EXPECT_EQ(HolidayLineOf({DayKind::Off, Festival::National, 3, 8, {}}), "法定节假日：国庆节（放假第3天，共8天）");
  EXPECT_EQ(HolidayLineOf({DayKind::Off, Festival::MidAutumnNational, 1, 8, {}}),
            "法定节假日：中秋节、国庆节（放假第1天，共8天）");
  EXPECT_EQ(HolidayLineOf({DayKind::Working, Festival::SpringFestival, 0, 0, {}}), "调休上班（春节）");
  EXPECT_EQ(MissingArrangementNotice(2027), "2027年节假日安排尚未收录");
  EXPECT_EQ(BadgeTextOf(DayKind::Off), "休");
  EXPECT_EQ(BadgeTextOf(DayKind::Working), "班");
}

}  // namespace
}  // namespace calvox::holidays

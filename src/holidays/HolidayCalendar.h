#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DayNumber.h"
#include "holidays/Arrangement.h"

namespace calvox::holidays {

enum class DayKind : std::uint8_t { Off, Working };

// What the arrangements say about one day.
struct HolidayMark {
  DayKind Kind = DayKind::Off;
  Festival Name = Festival::NewYear;
  int DayOfPeriod = 0;   // 1-based place in its period; 0 for a working day
  int PeriodLength = 0;  // days of its period, weekends included; 0 for a working day
  std::string OwnName;   // a OneTime holiday's name; empty otherwise
  friend bool operator==(const HolidayMark&, const HolidayMark&) = default;
};

// Where the year files are looked for. A user's file of a year takes the place of the
// installed one of that year.
struct HolidayFolders {
  std::filesystem::path User;       // $XDG_DATA_HOME/calvox/holidays; empty for none
  std::filesystem::path Installed;  // the program's own data
};

// The folders of this process: the user's from the environment, the installed one next
// to the program (or the source tree's when the program runs from its build tree).
HolidayFolders DefaultHolidayFolders();

// The holiday arrangements by year, each year's file read when that year is first asked
// for and kept for the rest of the run. A user's file that cannot be read or is not a
// sound arrangement is left as it is and reported once, in one line naming the file and
// the line; the installed file of that year is used instead. Files are only ever read.
class HolidayCalendar {
 public:
  using Reporter = std::function<void(std::string_view line)>;

  // The default reporter writes the line to standard error.
  explicit HolidayCalendar(HolidayFolders folders = DefaultHolidayFolders(), Reporter report = {});

  // The arrangement of the notice for `year`, or nullptr when no file of that year is
  // there (or none that is sound). The pointer stays valid as long as the calendar.
  const Arrangement* ArrangementOf(int year);

  // The day's mark, or nothing for an ordinary day or a year without data. A December day
  // named by both its own year's notice and the next year's belongs to the later notice.
  std::optional<HolidayMark> MarkOf(engine::DayNumber day);

  // Whether the arrangement for the day's year is there: the days of a year without one
  // are not known to be ordinary.
  bool HasArrangementFor(engine::DayNumber day) { return ArrangementOf(engine::CivilDateOf(day).Year) != nullptr; }

  // The earliest year that has a file in either folder, or nothing without any: the years
  // before it were never collected, unlike a year after it whose notice may still come.
  std::optional<int> FirstYearOfData() const;

  // Forgets what was read for the year, so that its file is read again when next asked for:
  // after the user's file of the year was written.
  void Forget(int year) { years_.erase(year); }

  // Files larger than this are not holiday files; a year's notice takes about 1 KiB.
  static constexpr std::size_t kMaxFileSize = 64 * 1024;

 private:
  struct Year {
    std::optional<Arrangement> Data;
    std::vector<std::pair<engine::DayNumber, HolidayMark>> Marks;  // sorted by day
  };
  const Year& YearOf(int year);
  struct Loaded {
    std::optional<Arrangement> Data;
    std::string Fault;  // file, line and what is wrong; empty when sound or missing
  };
  static Loaded Load(const std::filesystem::path& file, int year);

  HolidayFolders folders_;
  Reporter report_;
  std::map<int, Year> years_;
};

// The result of reading one file.
struct FileText {
  std::string Text;
  std::string Error;  // empty when Text holds the file; "missing" is told by Missing
  bool Missing = false;
};

// Reads a regular file of at most maxSize bytes without blocking on anything that is
// not one (a FIFO, a device) and without following a symbolic link to a non-file.
FileText ReadHolidayFile(const std::filesystem::path& path, std::size_t maxSize);

}  // namespace calvox::holidays

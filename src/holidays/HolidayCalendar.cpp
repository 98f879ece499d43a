/*
 * Finds, reads and caches the holiday files, and answers which mark a day carries. YearOf is the
 * centre: on the first request for a year it loads the user's file, or the installed one if that
 * gives no data, reports faults, and spreads the periods and working days into a list sorted by
 * day. ArrangementOf and MarkOf both go through it, so a question about a day may read files and
 * call the reporter. FirstYearOfData looks only at file names and leaves the cache alone.
 */
#include "holidays/HolidayCalendar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "locations/Locations.h"

namespace calvox::holidays {
namespace {

namespace fs = std::filesystem;
using engine::DayNumber;

// A path from the environment counts only when it is absolute, as the XDG base
// directory rules say; a relative one is ignored.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset.
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// Pads to four digits, so year 2 is "0002.txt". Loading and FirstYearOfData share this function
// and so agree on the names.
std::string YearFileName(int year) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", year);
  return name;
}

void WriteToStandardError(std::string_view line) {
  std::string text = "calvox: ";
  text.append(line).push_back('\n');
  // One write, so that the line is not torn by another process's output.
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

// Either folder may stay empty when its place is unknown; the users of the folders skip an empty
// one.
HolidayFolders DefaultHolidayFolders() {
  HolidayFolders folders;
  // A relative XDG_DATA_HOME gives nothing here, so HOME is tried just as if it were unset.
  if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
    folders.User = *data / "calvox" / "holidays";
  } else if (auto home = AbsoluteFromEnvironment("HOME")) {
    folders.User = *home / ".local" / "share" / "calvox" / "holidays";
  }

  const fs::path program = locations::ProgramPath();
  if (!program.empty() && locations::IsInBuildTree(program)) {
    folders.Installed = CALVOX_SOURCE_HOLIDAYS;
  } else if (!program.empty()) {
    // An installation reads prefix/share/calvox/holidays, wherever the prefix is.
    folders.Installed = locations::InstallationPrefixOf(program) / CALVOX_INSTALLED_HOLIDAYS;
  }
  return folders;
}

// Gives one of three outcomes: Missing, an Error, or the Text. An empty file is the third, with an
// empty Text.
FileText ReadHolidayFile(const fs::path& path, std::size_t maxSize) {
  FileText result;
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO. The type is then
  // checked on the descriptor, so it is the opened file that is judged, even if the path is
  // replaced meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only an absent file is silent; a failure such as denied permission is an error to report.
    if (errno == ENOENT) {
      result.Missing = true;
    } else {
      result.Error = std::strerror(errno);
    }
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.Error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.Error = "not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxSize) {
    result.Error = "larger than " + std::to_string(maxSize / 1024) + " KiB";
  } else {
    // The size may change while reading; never take more than the limit.
    result.Text.resize(maxSize + 1);
    // The buffer has room for one byte beyond the limit. With a limit of 1024, reading 1025 bytes
    // proves the file too large without reading the rest.
    std::size_t used = 0;
    while (used < result.Text.size()) {
      const ssize_t n = ::read(fd, result.Text.data() + used, result.Text.size() - used);
      // A signal interrupted the read before any data came; it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.Error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      used += static_cast<std::size_t>(n);
    }
    if (result.Error.empty() && used > maxSize) result.Error = "larger than " + std::to_string(maxSize / 1024) + " KiB";
    // On an error the text is emptied, so a partly read file cannot be parsed as a whole one.
    result.Text.resize(result.Error.empty() ? used : 0);
  }
  ::close(fd);
  return result;
}

// An empty reporter is replaced here, so YearOf can call report_ without a check.
HolidayCalendar::HolidayCalendar(HolidayFolders folders, Reporter report)
    : folders_(std::move(folders)), report_(report ? std::move(report) : Reporter(WriteToStandardError)) {}

// A missing file gives neither Data nor Fault, which lets YearOf pass over it without a message.
HolidayCalendar::Loaded HolidayCalendar::Load(const fs::path& file, int year) {
  const FileText read = ReadHolidayFile(file, kMaxFileSize);
  Loaded result;
  if (read.Missing) return result;
  if (!read.Error.empty()) {
    result.Fault = file.string() + ": " + read.Error;
    return result;
  }
  auto parsed = ParseArrangement(read.Text, year);
  if (auto* arrangement = std::get_if<Arrangement>(&parsed)) {
    result.Data = std::move(*arrangement);
  } else {
    const ParseError& error = std::get<ParseError>(parsed);
    result.Fault =
        file.string() + (error.Line > 0 ? ":" + std::to_string(error.Line) : std::string()) + ": " + error.Message;
  }
  return result;
}

// The entry is stored even when the year has no data or its files are faulty, so a repeated
// question neither reads the files nor reports the fault again.
const HolidayCalendar::Year& HolidayCalendar::YearOf(int year) {
  if (const auto it = years_.find(year); it != years_.end()) return it->second;
  Year& entry = years_[year];
  // Years whose December-before cannot be written as a date have no files.
  if (year < 2 || year > 9999) return entry;

  const std::string name = YearFileName(year);
  Loaded user;
  if (!folders_.User.empty()) user = Load(folders_.User / name, year);
  Loaded installed;
  // The user's file replaces the installed one as a whole; the two are not merged. A faulty user
  // file falls back to the installed one.
  if (!user.Data && !folders_.Installed.empty()) installed = Load(folders_.Installed / name, year);
  // The message depends on installed.Data, so it must be made before the move below.
  if (!user.Fault.empty())
    report_("holiday file ignored: " + user.Fault +
            (installed.Data ? "; the installed file of " : "; no holiday data for ") + std::to_string(year) +
            (installed.Data ? " is used" : ""));
  if (!installed.Fault.empty())
    report_("holiday file ignored: " + installed.Fault + "; no holiday data for " + std::to_string(year));
  entry.Data = user.Data ? std::move(user.Data) : std::move(installed.Data);

  if (entry.Data) {
    for (const Period& p : entry.Data->Periods) {
      // Both ends count: a period from day 10 to day 16 has length 7, and day 12 is its number 3.
      const int length = p.To - p.From + 1;
      for (DayNumber d = p.From; d <= p.To; ++d)
        entry.Marks.emplace_back(d, HolidayMark{DayKind::Off, p.Name, d - p.From + 1, length, p.OwnName});
    }
    for (const WorkingDay& w : entry.Data->WorkingDays)
      entry.Marks.emplace_back(w.Day, HolidayMark{DayKind::Working, w.Name, 0, 0, w.OwnName});
    // MarkOf searches by halves and needs this order, while the file may list its days in any. The
    // parser lets each day be named once, so no two marks share a day.
    std::sort(entry.Marks.begin(), entry.Marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return entry;
}

// The files are not opened, so a year whose file turns out to be faulty still counts.
std::optional<int> HolidayCalendar::FirstYearOfData() const {
  std::optional<int> first;
  for (const fs::path& folder : {folders_.User, folders_.Installed}) {
    if (folder.empty()) continue;
    // With an error code, a folder that is absent or unreadable ends the loop instead of throwing.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      // sscanf also accepts "2015.txt.bak" or "15.txt"; comparing with the name built from the
      // number refuses both.
      int year = 0;
      // only the names the years' files are read under
      if (std::sscanf(name.c_str(), "%d", &year) != 1 || year < 2 || year > 9999 || name != YearFileName(year))
        continue;
      if (!first || year < *first) first = year;
    }
  }
  return first;
}

const Arrangement* HolidayCalendar::ArrangementOf(int year) {
  const Year& y = YearOf(year);
  return y.Data ? &*y.Data : nullptr;
}

// A day in December may be named by its own year's file or by the next year's, whose first period
// can begin then. The next year is asked first and wins if both name the day.
std::optional<HolidayMark> HolidayCalendar::MarkOf(DayNumber day) {
  const engine::CivilDate date = engine::CivilDateOf(day);
  auto find = [day](const Year& y) -> std::optional<HolidayMark> {
    // Finds the first mark not before the day, which may belong to a later day; hence the
    // comparison that follows.
    const auto it = std::lower_bound(y.Marks.begin(), y.Marks.end(), day,
                                     [](const auto& entry, DayNumber d) { return entry.first < d; });
    if (it == y.Marks.end() || it->first != day) return std::nullopt;
    return it->second;
  };
  if (date.Month == 12) {
    if (auto later = find(YearOf(date.Year + 1))) return later;
  }
  return find(YearOf(date.Year));
}

}  // namespace calvox::holidays

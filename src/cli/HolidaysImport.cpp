// calvox holidays import: a notice of the State Council's General Office, as the user
// brings it, made into the user's year file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "holidays/HolidayCalendar.h"
#include "holidays/HolidayTexts.h"
#include "holidays/NoticeReader.h"
#include "holidays/YearFile.h"

namespace calvox::cli {
namespace {

namespace fs = std::filesystem;
using holidays::Arrangement;
using holidays::DayKind;

// A saved page of gov.cn with its scripts is some hundred KiB; a notice's text 2 KiB.
constexpr std::size_t kMaxNoticeSize = 4 << 20;

// The first line of every file this command writes: a file that has it was written here,
// not by the user's hand.
constexpr std::string_view kWrittenHere = "calvox holidays import";

void Tell(std::string_view line) { std::cerr << "calvox: " << Escaped(line) << std::endl; }

// Reads all of fd, at most kMaxNoticeSize bytes; blocking is right here, for a pipe.
std::optional<std::string> ReadAll(int fd, std::string& error) {
  std::string bytes;
  char block[65536];
  while (true) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return bytes;
    bytes.append(block, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxNoticeSize) {
      error = "larger than " + std::to_string(kMaxNoticeSize >> 20) + " MiB; not a notice";
      return std::nullopt;
    }
  }
}

std::string Cell(engine::DayNumber day, const std::map<engine::DayNumber, DayKind>& marks, bool colour) {
  const int number = engine::CivilDateOf(day).Day;
  std::string cell = (number < 10 ? "  " : " ") + std::to_string(number);
  const auto it = marks.find(day);
  if (it == marks.end()) return cell + "  ";
  return cell + (colour ? StyledBadge(it->second) : std::string(holidays::BadgeTextOf(it->second)));
}

// The weeks of each month that hold a marked day, Sunday first, as the window's grid.
std::string SmallCalendar(const std::map<engine::DayNumber, DayKind>& marks, bool colour) {
  std::string text;
  if (marks.empty()) return text;
  engine::CivilDate month = engine::CivilDateOf(marks.begin()->first);
  const engine::CivilDate last = engine::CivilDateOf(marks.rbegin()->first);
  while (month.Year < last.Year || (month.Year == last.Year && month.Month <= last.Month)) {
    const engine::DayNumber first = engine::DayNumberOf(month.Year, month.Month, 1);
    const engine::CivilDate next =
        month.Month == 12 ? engine::CivilDate{month.Year + 1, 1, 1} : engine::CivilDate{month.Year, month.Month + 1, 1};
    const engine::DayNumber end = engine::DayNumberOf(next.Year, next.Month, 1);
    const auto inMonth = marks.lower_bound(first);
    if (inMonth != marks.end() && inMonth->first < end) {
      text += "      " + std::to_string(month.Year) + "年" + std::to_string(month.Month) + "月\n";
      text += "   日   一   二   三   四   五   六\n";
      // From the Sunday of the week of the 1st.
      for (engine::DayNumber week = first - (engine::WeekdayOf(first) - 1); week < end; week += 7) {
        const auto mark = marks.lower_bound(week);
        if (mark == marks.end() || mark->first >= week + 7 || mark->first >= end) continue;
        std::string row;
        for (engine::DayNumber d = week; d < week + 7; ++d) row += d < first || d >= end ? "     " : Cell(d, marks, colour);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row + "\n";
      }
    }
    month = next;
  }
  return text;
}

// What was read: the notice's header, and per period its line and its days as a small calendar.
std::string ReadingText(const Arrangement& a, bool colour) {
  std::string text = HolidaysHeaderText(a);
  std::vector<std::string> rest;
  const auto lines = PeriodLinesOf(a, &rest);
  for (std::size_t i = 0; i < a.Periods.size(); ++i) {
    const auto& p = a.Periods[i];
    std::map<engine::DayNumber, DayKind> marks;
    for (engine::DayNumber d = p.From; d <= p.To; ++d) marks[d] = DayKind::Off;
    for (const auto& w : a.WorkingDays)
      if (holidays::DisplayNameOf(w) == holidays::DisplayNameOf(p)) marks.emplace(w.Day, DayKind::Working);
    text += "\n" + lines[i] + "\n" + SmallCalendar(marks, colour);
  }
  for (const auto& line : rest) text += "\n" + line + "\n";
  return text;
}

// The lines of `before` and `after` that differ, in their order: "- " what goes, "+ " what comes.
std::vector<std::string> Differences(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const std::size_t n = before.size(), m = after.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> lines;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && before[i] == after[j]) {
      ++i, ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      lines.push_back("- " + before[i++]);
    } else {
      lines.push_back("+ " + after[j++]);
    }
  }
  return lines;
}

}  // namespace

int RunHolidaysImport(const HolidaysImport& request) {
  if (!request.Source.empty() && !holidays::IsNoticeAddress(request.Source)) {
    Tell("--source \"" + request.Source + "\" is not an http or https address");
    return 2;
  }
  std::string error;
  std::optional<std::string> bytes;
  const bool fromStdin = !request.File || *request.File == "-";
  if (fromStdin) {
    bytes = ReadAll(STDIN_FILENO, error);
  } else {
    const int fd = ::open(request.File->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      Tell("cannot read " + *request.File + ": " + std::strerror(errno));
      return 2;
    }
    bytes = ReadAll(fd, error);
    ::close(fd);
  }
  const std::string from = fromStdin ? std::string("standard input") : *request.File;
  if (!bytes) {
    Tell("cannot read " + from + ": " + error);
    return 1;
  }

  auto decoded = holidays::DecodeNotice(*bytes);
  if (auto* fault = std::get_if<holidays::NoticeError>(&decoded)) {
    Tell(from + ": " + fault->Message);
    return 1;
  }
  auto read = holidays::ReadNotice(std::get<holidays::NoticeText>(decoded), request.Source);
  if (auto* fault = std::get_if<holidays::NoticeError>(&read)) {
    Tell(fault->Message);
    return 1;
  }
  const holidays::NoticeReading& reading = std::get<holidays::NoticeReading>(read);
  const Arrangement& a = reading.Result;

  Output out;
  out << ReadingText(a, ColourWanted());
  if (!out.Flush()) return 1;

  const holidays::HolidayFolders folders = holidays::DefaultHolidayFolders();
  if (folders.User.empty()) {
    Tell("no folder for the user's holiday files: neither XDG_DATA_HOME nor HOME is an absolute path");
    return 1;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", a.Year);
  const fs::path target = folders.User / name;
  const std::string text = holidays::YearFileTextOf(a, reading.ItemOfPeriod, kWrittenHere);
  if (std::error_code e; fs::exists(folders.User, e) && !fs::is_directory(folders.User, e)) {
    Tell("cannot create " + folders.User.string() + ": something else than a folder is there; nothing written");
    return 1;
  }
  for (fs::path up = folders.User.parent_path(); !up.empty() && up != up.parent_path(); up = up.parent_path()) {
    if (std::error_code e; fs::exists(up, e)) {
      if (!fs::is_directory(up, e)) {
        Tell("cannot create " + folders.User.string() + ": " + up.string() + " is not a folder; nothing written");
        return 1;
      }
      break;
    }
  }

  // What stands for the year now: the user's file, or else the installed one.
  const holidays::FileText current = holidays::ReadHolidayFile(target, holidays::HolidayCalendar::kMaxFileSize);
  std::optional<std::vector<std::string>> before;
  std::string standing;
  bool userFile = false;
  if (!current.Missing) {
    userFile = true;
    standing = target.string();
    if (!current.Error.empty()) {
      // Not ours to set aside: a file we cannot read is left as it is.
      Tell(target.string() + ": " + current.Error + "; left as it is, nothing written");
      return 1;
    }
    auto parsed = holidays::ParseArrangement(current.Text, a.Year);
    if (auto* old = std::get_if<Arrangement>(&parsed)) before = holidays::EntryLinesOf(*old);
    else before = std::vector<std::string>{};  // every line of the new file is new
  } else {
    holidays::HolidayCalendar installed({fs::path(), folders.Installed});
    if (const Arrangement* old = installed.ArrangementOf(a.Year)) {
      before = holidays::EntryLinesOf(*old);
      standing = "the installed data of " + std::to_string(a.Year);
    }
  }
  const std::vector<std::string> after = holidays::EntryLinesOf(a);
  const bool same = before && *before == after;
  if (same) {
    Tell(standing + " holds this arrangement already; nothing written");
    return 0;
  }
  if (before) {
    out << "\n与" << (userFile ? standing : std::to_string(a.Year) + "年已安装的数据") << "不同：\n";
    for (const auto& line : Differences(*before, after)) out << line << '\n';
    if (!out.Flush()) return 1;
  }
  if (request.DryRun) {
    Tell("--dry-run: nothing written to " + target.string());
    return 0;
  }
  if (before && !request.Replace) {
    Tell("the notice differs from " + standing + "; nothing written (--replace writes " + target.string() +
         (userFile ? ", keeping the old file as " + target.filename().string() + ".bak)" : ")"));
    return 1;
  }

  if (userFile) {
    // The user's own file is kept once, as YYYY.txt.bak; a file this command wrote needs no
    // second copy when the first is there, and an older copy is never overwritten by another.
    const fs::path backup = fs::path(target.string() + ".bak");
    const holidays::FileText kept = holidays::ReadHolidayFile(backup, 16 * holidays::HolidayCalendar::kMaxFileSize);
    const bool writtenHere = current.Text.starts_with("# " + std::string(kWrittenHere));
    if (kept.Missing) {
      if (const std::string fault = holidays::WriteFileAtomically(backup, current.Text); !fault.empty()) {
        Tell(fault + "; nothing written");
        return 1;
      }
    } else if (!(kept.Error.empty() && kept.Text == current.Text) && !writtenHere) {
      Tell(backup.string() + " holds an older copy already; move it away to replace " + target.string() +
           "; nothing written");
      return 1;
    }
  }
  if (const std::string fault = holidays::WriteFileAtomically(target, text); !fault.empty()) {
    Tell(fault);
    return 1;
  }
  out << "\n已写入 " << target.string() << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

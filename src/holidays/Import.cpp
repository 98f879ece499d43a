#include "holidays/Import.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "holidays/HolidayTexts.h"
#include "holidays/YearFile.h"

namespace calvox::holidays {
namespace {

namespace fs = std::filesystem;
using engine::DayNumber;

std::string Iso(DayNumber n) {
  const engine::CivilDate d = engine::CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

std::vector<ReadingMonth> MonthsOf(const std::map<DayNumber, DayKind>& marks) {
  std::vector<ReadingMonth> months;
  if (marks.empty()) return months;
  engine::CivilDate month = engine::CivilDateOf(marks.begin()->first);
  const engine::CivilDate last = engine::CivilDateOf(marks.rbegin()->first);
  while (month.Year < last.Year || (month.Year == last.Year && month.Month <= last.Month)) {
    const DayNumber first = engine::DayNumberOf(month.Year, month.Month, 1);
    const engine::CivilDate next =
        month.Month == 12 ? engine::CivilDate{month.Year + 1, 1, 1} : engine::CivilDate{month.Year, month.Month + 1, 1};
    const DayNumber end = engine::DayNumberOf(next.Year, next.Month, 1);
    if (const auto inMonth = marks.lower_bound(first); inMonth != marks.end() && inMonth->first < end) {
      ReadingMonth shown{month.Year, month.Month, {}};
      // From the Sunday of the week of the 1st, the weeks that hold a marked day.
      for (DayNumber week = first - (engine::WeekdayOf(first) - 1); week < end; week += 7) {
        const auto mark = marks.lower_bound(week);
        if (mark == marks.end() || mark->first >= week + 7 || mark->first >= end) continue;
        std::array<ReadingCell, 7> row{};
        for (int i = 0; i < 7; ++i) {
          const DayNumber d = week + i;
          if (d < first || d >= end) continue;
          const auto it = marks.find(d);
          row[static_cast<std::size_t>(i)] = {engine::CivilDateOf(d).Day,
                                              it == marks.end() ? std::nullopt : std::optional(it->second)};
        }
        shown.Weeks.push_back(row);
      }
      months.push_back(std::move(shown));
    }
    month = next;
  }
  return months;
}

// The lines of `before` and `after` that differ, in their order.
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

std::string DateWithWeekday(DayNumber n) {
  return Iso(n) + "（" + std::string(engine::WeekdayNames[static_cast<std::size_t>(engine::WeekdayOf(n))]) + "）";
}

std::string HolidaysHeaderText(const Arrangement& a) {
  std::string text = a.Title + "\n发布:" + a.Published + "\n来源:" + a.Source + "\n";
  for (const auto& amendment : a.Amendments) text += "修订:" + amendment + "\n";
  for (const auto& h : a.OneTime) text += "另行通知:" + h.Title + " " + h.Published + " " + h.Source + "\n";
  return text;
}

std::vector<std::string> PeriodLinesOf(const Arrangement& a, std::vector<std::string>* unattached) {
  std::vector<std::string> lines;
  std::vector<bool> told(a.WorkingDays.size(), false);
  for (const auto& p : a.Periods) {
    std::string line = std::string(DisplayNameOf(p)) + " 放假 " + Iso(p.From);
    if (p.To != p.From) line += "至" + Iso(p.To);
    line += "，共" + std::to_string(p.To - p.From + 1) + "天";
    bool first = true;
    for (std::size_t i = 0; i < a.WorkingDays.size(); ++i) {
      if (told[i] || DisplayNameOf(a.WorkingDays[i]) != DisplayNameOf(p)) continue;
      told[i] = true;
      line += (first ? "；调休上班 " : "、") + DateWithWeekday(a.WorkingDays[i].Day);
      first = false;
    }
    lines.push_back(std::move(line));
  }
  for (std::size_t i = 0; i < a.WorkingDays.size(); ++i)
    if (!told[i] && unattached != nullptr)
      unattached->push_back(std::string(DisplayNameOf(a.WorkingDays[i])) + " 调休上班 " +
                            DateWithWeekday(a.WorkingDays[i].Day));
  return lines;
}

std::vector<ReadingPeriod> ReadingOf(const Arrangement& a, std::vector<std::string>* unattached) {
  std::vector<ReadingPeriod> periods;
  const auto lines = PeriodLinesOf(a, unattached);
  for (std::size_t i = 0; i < a.Periods.size(); ++i) {
    const auto& p = a.Periods[i];
    std::map<DayNumber, DayKind> marks;
    for (DayNumber d = p.From; d <= p.To; ++d) marks[d] = DayKind::Off;
    for (const auto& w : a.WorkingDays)
      if (DisplayNameOf(w) == DisplayNameOf(p)) marks.emplace(w.Day, DayKind::Working);
    periods.push_back({lines[i], MonthsOf(marks)});
  }
  return periods;
}

std::string ReadingText(const Arrangement& a, const std::function<std::string(DayKind)>& badge) {
  std::string text = HolidaysHeaderText(a);
  std::vector<std::string> rest;
  for (const ReadingPeriod& period : ReadingOf(a, &rest)) {
    text += "\n" + period.Line + "\n";
    for (const ReadingMonth& month : period.Months) {
      text += "      " + std::to_string(month.Year) + "年" + std::to_string(month.Month) + "月\n";
      text += "   日   一   二   三   四   五   六\n";
      for (const auto& week : month.Weeks) {
        std::string row;
        for (const ReadingCell& cell : week) {
          if (cell.Day == 0) {
            row += "     ";
            continue;
          }
          row += (cell.Day < 10 ? "  " : " ") + std::to_string(cell.Day) + (cell.Mark ? badge(*cell.Mark) : "  ");
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row + "\n";
      }
    }
  }
  for (const auto& line : rest) text += "\n" + line + "\n";
  return text;
}

ImportPlan PlanImport(const NoticeReading& reading, const HolidayFolders& folders) {
  const Arrangement& a = reading.Result;
  ImportPlan plan;
  plan.Year = a.Year;
  plan.Text = YearFileTextOf(a, reading.ItemOfPeriod, kImportedMark);
  if (folders.User.empty()) {
    plan.Fault = "no folder for the user's holiday files: neither XDG_DATA_HOME nor HOME is an absolute path";
    return plan;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", a.Year);
  plan.Target = folders.User / name;
  for (fs::path up = folders.User; !up.empty() && up != up.parent_path(); up = up.parent_path()) {
    if (std::error_code e; fs::exists(up, e)) {
      if (!fs::is_directory(up, e)) {
        plan.Fault = "cannot create " + folders.User.string() + ": " + up.string() + " is not a folder";
        return plan;
      }
      break;
    }
  }

  // What stands for the year now: the user's file, or else the installed one.
  const FileText current = ReadHolidayFile(plan.Target, HolidayCalendar::kMaxFileSize);
  std::optional<std::vector<std::string>> before;
  if (!current.Missing) {
    plan.UserFile = true;
    plan.Standing = plan.Target.string();
    if (!current.Error.empty()) {
      // Not ours to set aside: a file that cannot be read is left as it is.
      plan.Fault = plan.Target.string() + ": " + current.Error + "; left as it is";
      return plan;
    }
    auto parsed = ParseArrangement(current.Text, a.Year);
    if (auto* old = std::get_if<Arrangement>(&parsed))
      before = EntryLinesOf(*old);
    else
      before = std::vector<std::string>{};  // every line of the new file is new
  } else {
    HolidayCalendar installed({fs::path(), folders.Installed});
    if (const Arrangement* old = installed.ArrangementOf(a.Year)) {
      before = EntryLinesOf(*old);
      plan.Standing = "the installed data of " + std::to_string(a.Year);
    }
  }
  if (!before) return plan;
  const std::vector<std::string> after = EntryLinesOf(a);
  plan.Same = *before == after;
  if (!plan.Same) plan.Differences = Differences(*before, after);
  return plan;
}

std::string CarryOut(const ImportPlan& plan) {
  if (!plan.Fault.empty()) return plan.Fault;
  if (plan.UserFile) {
    // The user's own file is kept once, as YYYY.txt.bak; a file an import wrote needs no
    // second copy when the first is there, and an older copy is never overwritten by another.
    const FileText current = ReadHolidayFile(plan.Target, HolidayCalendar::kMaxFileSize);
    if (!current.Error.empty()) return plan.Target.string() + ": " + current.Error + "; left as it is";
    const fs::path backup = fs::path(plan.Target.string() + ".bak");
    const FileText kept = ReadHolidayFile(backup, 16 * HolidayCalendar::kMaxFileSize);
    const bool imported = current.Text.starts_with("# " + std::string(kImportedMark));
    if (kept.Missing && !current.Missing) {
      if (std::string fault = WriteFileAtomically(backup, current.Text); !fault.empty()) return fault;
    } else if (!current.Missing && !(kept.Error.empty() && kept.Text == current.Text) && !imported) {
      return backup.string() + " holds an older copy already; move it away to replace " + plan.Target.string();
    }
  }
  return WriteFileAtomically(plan.Target, plan.Text);
}

}  // namespace calvox::holidays

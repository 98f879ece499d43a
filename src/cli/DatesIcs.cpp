#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "calvox/Version.h"
#include "cli/DateEvents.h"
#include "cli/DatesCommand.h"
#include "cli/IcsCalendar.h"
#include "cli/IcsText.h"
#include "cli/Output.h"
#include "dates/Occurrence.h"
#include "engine/LunarConversion.h"
#include "sheet/DaySheet.h"

namespace calvox::cli {

using engine::DayNumber;

std::string DateEventUid(std::int64_t id, int year) {
  return "date-" + std::to_string(id) + "-" + std::to_string(year) + "@calvox";
}

DateEvent DateEventOf(const dates::PersonalDate& d, const dates::Occurrence& o, std::string summary) {
  DateEvent e;
  e.Uid = DateEventUid(d.Id, o.Year);
  e.Day = o.Day;
  e.Summary = std::move(summary);
  e.Description = dates::DateText(d);
  if (const auto lunar = engine::LunarDateTextsOf(o.Day)) {
    e.Description.append("\n").append(sheet::LunarDescriptionOf(lunar));
  }
  if (!d.Note.empty()) e.Description.append("\n").append(d.Note);
  e.Category = dates::NameOf(d.DateKind);
  e.RemindDaysBefore = d.RemindDaysBefore;
  return e;
}

void AppendDateEvent(std::string& out, const DateEvent& e, std::string_view stamp, std::string_view moreLines) {
  AppendIcsEvent(out, {e.Uid, e.Day, e.Day, e.Summary, e.Category, e.Description, e.RemindDaysBefore, moreLines},
                 stamp);
}

void WriteIcsDates(Output& out, const std::vector<dates::PersonalDate>& all, int fromYear, int toYear) {
  const std::string stamp = IcsUtcStamp(std::time(nullptr));
  const DayNumber from = engine::DayNumberOf(fromYear, 1, 1);
  const DayNumber to = engine::DayNumberOf(toYear, 12, 31);
  struct Event {
    dates::Occurrence When;
    const dates::PersonalDate* Date;
  };
  std::vector<Event> events;
  for (const auto& d : all)
    for (const auto& o : dates::OccurrencesBetween(d, from, to)) events.push_back({o, &d});
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.When.Day < b.When.Day; });

  std::string text;
  for (const Event& e : events) {
    const dates::PersonalDate& d = *e.Date;
    std::string summary = d.Name;
    if (const std::string count = dates::CountText(d, e.When.Year); !count.empty()) summary += "（" + count + "）";
    text.clear();
    AppendDateEvent(text, DateEventOf(d, e.When, std::move(summary)), stamp);
    out << text;
    if (out.Failed()) return;
  }
}

}  // namespace calvox::cli

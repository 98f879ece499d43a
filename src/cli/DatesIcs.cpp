#include <libical/ical.h>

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
#include "cli/Output.h"
#include "dates/Occurrence.h"
#include "engine/LunarConversion.h"
#include "sheet/DaySheet.h"

namespace calvox::cli {
namespace {

using engine::DayNumber;

// The reminder as an alarm at 09:00 of its day: the day itself, or so many days before.
icalcomponent* AlarmOf(int daysBefore, const std::string& text) {
  icalcomponent* alarm = icalcomponent_new_valarm();
  icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
  icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
  struct icaltriggertype trigger{};
  trigger.time = icaltime_null_time();
  trigger.duration = icaldurationtype_from_int((9 - 24 * daysBefore) * 3600);
  icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
  return alarm;
}

}  // namespace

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

Component EventOf(const DateEvent& e, icaltimetype stamp) {
  Component event{icalcomponent_new_vevent()};
  icalcomponent_add_property(event.get(), icalproperty_new_uid(e.Uid.c_str()));
  icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
  icalcomponent_add_property(event.get(), icalproperty_new_dtstart(DateOf(engine::CivilDateOf(e.Day))));
  icalcomponent_add_property(event.get(), icalproperty_new_dtend(DateOf(engine::CivilDateOf(e.Day + 1))));
  icalcomponent_add_property(event.get(), icalproperty_new_summary(e.Summary.c_str()));
  icalcomponent_add_property(event.get(), icalproperty_new_categories(e.Category.c_str()));
  icalcomponent_add_property(event.get(), icalproperty_new_description(e.Description.c_str()));
  icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  if (e.RemindDaysBefore) icalcomponent_add_component(event.get(), AlarmOf(*e.RemindDaysBefore, e.Summary));
  return event;
}

void WriteIcsDates(Output& out, const std::vector<dates::PersonalDate>& all, int fromYear, int toYear) {
  const icaltimetype stamp = icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
  const DayNumber from = engine::DayNumberOf(fromYear, 1, 1);
  const DayNumber to = engine::DayNumberOf(toYear, 12, 31);
  struct Event {
    dates::Occurrence When;
    const dates::PersonalDate* Date;
  };
  std::vector<Event> events;
  for (const auto& d : all)
    for (const auto& o : dates::OccurrencesBetween(d, from, to)) events.push_back({o, &d});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.When.Day < b.When.Day; });

  for (const Event& e : events) {
    const dates::PersonalDate& d = *e.Date;
    std::string summary = d.Name;
    if (const std::string count = dates::CountText(d, e.When.Year); !count.empty()) summary += "（" + count + "）";
    out << Serialised(EventOf(DateEventOf(d, e.When, std::move(summary)), stamp).get());
    if (out.Failed()) return;
  }
}

}  // namespace calvox::cli

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "calvox/Version.h"
#include "cli/DatesCommand.h"
#include "cli/IcsCalendar.h"
#include "cli/Output.h"
#include "dates/Occurrence.h"
#include "engine/LunarConversion.h"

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

int RunIcsDates(int fromYear, int toYear) {
  std::vector<dates::PersonalDate> all;
  try {
    all = ReadAllDates();
  } catch (const dates::StoreError& e) {
    return Complain(e.what(), 1);
  }

  Output out;
  const auto frame = CalendarFrameNamed("Calvox 纪念日");
  if (!frame) return 1;
  out << frame->Head;

  const icaltimetype stamp = icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
  const DayNumber from = engine::DayNumberOf(fromYear, 1, 1);
  const DayNumber to = engine::DayNumberOf(toYear, 12, 31);
  struct Event {
    DayNumber Day;
    const dates::PersonalDate* Date;
    int Year;
  };
  std::vector<Event> events;
  for (const auto& d : all)
    for (const auto& o : dates::OccurrencesBetween(d, from, to)) events.push_back({o.Day, &d, o.Year});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.Day < b.Day; });

  for (const Event& e : events) {
    const dates::PersonalDate& d = *e.Date;
    // One event per 纪念日 and year of its own calendar: the same UID in every export, so a
    // calendar that imports it again updates instead of doubling.
    const std::string uid = "date-" + std::to_string(d.Id) + "-" + std::to_string(e.Year) + "@calvox";
    std::string summary = d.Name;
    if (const std::string count = dates::CountText(d, e.Year); !count.empty()) summary += "（" + count + "）";
    std::string description = dates::DateText(d);
    if (engine::IsInLunarRange(e.Day)) {
      const auto lunar = engine::ViewLunarDate(e.Day);
      description += "\n农历:" + std::string(lunar->LunarYearText) + std::string(lunar->LunarMonthDayText);
    }
    if (!d.Note.empty()) description += "\n" + d.Note;

    Component event{icalcomponent_new_vevent()};
    icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(DateOf(engine::CivilDateOf(e.Day))));
    icalcomponent_add_property(event.get(), icalproperty_new_dtend(DateOf(engine::CivilDateOf(e.Day + 1))));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_categories(std::string(dates::NameOf(d.DateKind)).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_description(description.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (d.RemindDaysBefore) icalcomponent_add_component(event.get(), AlarmOf(*d.RemindDaysBefore, summary));
    out << Serialised(event.get());
    if (out.Failed()) return 1;
  }
  out << frame->Tail;
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

#include "cli/IcsCalendar.h"

#include <cstdlib>

#include "calvox/Version.h"

namespace calvox::cli {

std::string Serialised(icalcomponent* c) {
  char* text = icalcomponent_as_ical_string_r(c);
  std::string s = text != nullptr ? text : "";
  std::free(text);
  return s;
}

icaltimetype DateOf(const engine::CivilDate& d) {
  icaltimetype t = icaltime_null_date();
  t.year = d.Year;
  t.month = d.Month;
  t.day = d.Day;
  t.is_date = 1;
  return t;
}

std::optional<CalendarFrame> CalendarFrameNamed(const char* calendarName) {
  Component calendar{icalcomponent_new_vcalendar()};
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kIcsProductId));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
  icalproperty* name = icalproperty_new_x(calendarName);
  icalproperty_set_x_name(name, "X-WR-CALNAME");
  icalcomponent_add_property(calendar.get(), name);
  const std::string frame = Serialised(calendar.get());
  const std::size_t end = frame.rfind("END:VCALENDAR");
  if (end == std::string::npos) return std::nullopt;
  return CalendarFrame{frame.substr(0, end), frame.substr(end)};
}

}  // namespace calvox::cli

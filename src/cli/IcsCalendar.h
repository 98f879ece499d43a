#pragma once
// The parts the iCalendar writers (calvox ics, calvox ics --dates) share, on libical.
#include <libical/ical.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/DayNumber.h"

namespace calvox::sheet {
struct DaySheet;
}

namespace calvox::cli {

class Output;

// calvox ics's events of one day: its festivals and its solar term, each described by the
// sheet's lunar date.
void WriteIcsEventsOf(Output& out, const sheet::DaySheet& sheet);

struct ComponentDeleter {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The component as iCalendar text (libical hands out strings the caller frees).
std::string Serialised(icalcomponent* c);

// A whole day as an iCalendar DATE.
icaltimetype DateOf(const engine::CivilDate& d);

// The calendar's own lines from libical, named `calendarName` (X-WR-CALNAME), cut where its
// events belong: the writer puts Head, then the events one by one, then Tail, so that a long
// export streams. Empty if libical's text has no end line to cut at.
struct CalendarFrame {
  std::string Head;  // BEGIN:VCALENDAR and the calendar's properties
  std::string Tail;  // END:VCALENDAR
};
std::optional<CalendarFrame> CalendarFrameNamed(const char* calendarName);

}  // namespace calvox::cli

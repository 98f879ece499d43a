#pragma once
// iCalendar text written directly (RFC 5545), for the many plain all-day events of
// `calvox ics`: a content line folded at 75 octets, TEXT values escaped. The lines come out
// as libical writes them (IcsCalendar.h), which stays the way for anything richer.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::cli {

// Appends `value` as an iCalendar TEXT: backslash, semicolon and comma escaped, a line
// break as \n; other control characters, which a content line may not hold, left out.
void AppendIcsText(std::string& out, std::string_view value);

// Appends the content line `line` (without its end) and CRLF, folded as libical folds: no
// physical line longer than 75 octets, a break after the last ';', ':' or ' ' in reach, or
// else before a character, never inside one; each further piece starts with a space.
// (Where libical 3.0 would split the CRLF itself, the rest is written whole.)
void AppendFoldedLine(std::string& out, std::string_view line);

// One all-day event as calvox ics and the calendar folder write it, its lines in the order
// libical writes them.
struct IcsEvent {
  std::string_view Uid;
  engine::DayNumber First = 0;  // the days first..last, both included
  engine::DayNumber Last = 0;
  std::string_view Summary;
  std::string_view Category;
  std::string_view Description;
  std::optional<int> RemindDaysBefore;  // an alarm at 09:00 of the day so many days before, naming the summary
  std::string_view MoreLines;           // further properties, content lines each ending in CRLF
};
// Appends the event from BEGIN:VEVENT to END:VEVENT, stamped `stamp` (IcsUtcStamp).
void AppendIcsEvent(std::string& out, const IcsEvent& event, std::string_view stamp);
// Appends the property `name` with the TEXT `value`, escaped and folded.
void AppendIcsProperty(std::string& out, std::string_view name, std::string_view value);

// "20261219T045828Z", the UTC form of a DTSTAMP.
std::string IcsUtcStamp(std::time_t t);

// "20261219", an iCalendar DATE (years 1..9999).
std::string IcsDate(const engine::CivilDate& d);
void AppendIcsDate(std::string& out, const engine::CivilDate& d);

}  // namespace calvox::cli

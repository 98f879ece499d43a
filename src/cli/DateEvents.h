#pragma once
// One occurrence of a 纪念日 as an iCalendar event: what calvox ics --dates and the calendar
// folder both write.
#include <libical/ical.h>

#include <optional>
#include <string>
#include <string_view>

#include "cli/IcsCalendar.h"
#include "dates/Occurrence.h"
#include "dates/PersonalDate.h"

namespace calvox::cli {

struct DateEvent {
  std::string Uid;
  engine::DayNumber Day = 0;
  std::string Summary;
  std::string Description;  // the stored date, the lunar date of the day, the note
  std::string Category;     // the kind: 生日, 纪念日 ...
  std::optional<int> RemindDaysBefore;
};

// One event per 纪念日 and year of its own calendar: the same UID in every export and in
// every folder, so that a calendar that meets it again updates instead of doubling.
std::string DateEventUid(std::int64_t id, int year);

DateEvent DateEventOf(const dates::PersonalDate& date, const dates::Occurrence& occurrence, std::string summary);

// Appends the event with its alarm, stamped `stamp` (IcsUtcStamp), with `moreLines` (content
// lines ending in CRLF) after its own properties.
void AppendDateEvent(std::string& out, const DateEvent& event, std::string_view stamp, std::string_view moreLines = {});

}  // namespace calvox::cli

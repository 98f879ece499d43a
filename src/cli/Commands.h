#pragma once
#include <optional>

#include "cli/DayTemplate.h"
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"

namespace calvox::cli {

// Each command writes to standard output and returns the exit status.

// The month from monthStart as a Sunday-first grid, then its solar terms.
int RunMonth(engine::DayNumber monthStart, bool json, const engine::DayOptions& options = {});

// How calvox day writes the day: the panel as lines, JSON, the --format template, or
// --waybar's one line of JSON (its text from the template when one is given).
struct DayStyle {
  enum class Kind { Panel, Json, Template, Waybar };
  Kind Kind = Kind::Panel;
  std::optional<DayTemplate> Format;
};

// The information panel of one day.
int RunDay(engine::DayNumber day, const DayStyle& style, const engine::DayOptions& options = {});

// One tab-separated line of 22 columns per day, from..to both included.
int RunDump(engine::DayNumber from, engine::DayNumber to, const engine::DayOptions& options = {});

// An iCalendar file of the festivals and solar terms of the Gregorian years from..to; with
// holidays, also the days off and the make-up working days of the holiday arrangements.
int RunIcs(int fromYear, int toYear, bool holidays = false, const engine::DayOptions& options = {});

// What calvox ics writes. The iCalendar writers alone need libical, so they live in the
// module calvox-ics.so (IcsModule.cpp), whose entry calvox_ics_main is an IcsEntry; the
// command line reaches it with ModuleEntry.
enum class IcsContent { Calendar, CalendarWithHolidays, PersonalDates };
using IcsEntry = int(int fromYear, int toYear, IcsContent content, engine::DayOptions options);

// The holiday arrangement of a year: its notice, periods and make-up working days. For a
// year without one, the notice that it is not recorded on standard error, and status 0.
int RunHolidays(int year, bool json);

// The 24 solar terms of a year with their moments by the formula and by the sky side by
// side, and the difference in minutes.
int RunTerms(int year, bool json);

}  // namespace calvox::cli

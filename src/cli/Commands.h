#pragma once
#include "engine/DayNumber.h"

namespace calvox::cli {

// Each command writes to standard output and returns the exit status.

// The month from monthStart as a Sunday-first grid, then its solar terms.
int RunMonth(engine::DayNumber monthStart, bool json);

// The information panel of one day.
int RunDay(engine::DayNumber day, bool json);

// One tab-separated line of 22 columns per day, from..to both included.
int RunDump(engine::DayNumber from, engine::DayNumber to);

// An iCalendar file of the festivals and solar terms of the Gregorian years from..to.
int RunIcs(int fromYear, int toYear);

}  // namespace calvox::cli

#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "holidays/HolidayCalendar.h"

namespace calvox::cli {

// What the month, day and ics commands share about the holiday arrangements.

// A day's mark as JSON: {"kind": "off"|"working", "festival", "dayOfPeriod", "periodLength",
// "line"}, or null.
nlohmann::ordered_json HolidayJson(const std::optional<holidays::HolidayMark>& mark);

// What calvox holidays YEAR prints: the notice's title, date and address, its amendments and
// one-time notices, then one line per period with its working days.
std::string HolidaysText(const holidays::Arrangement& a);

// "休" or "班" white on the badge's colour, for a terminal.
std::string StyledBadge(holidays::DayKind kind);

}  // namespace calvox::cli

#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "holidays/HolidayCalendar.h"

namespace calvox::cli {

// What the month, day and ics commands share about the holiday arrangements.

// A day's mark as JSON: {"kind": "off"|"working", "festival", "dayOfPeriod", "periodLength",
// "line"}, or null.
nlohmann::ordered_json HolidayJson(const std::optional<holidays::HolidayMark>& mark);

// "休" or "班" white on the badge's colour, for a terminal.
std::string StyledBadge(holidays::DayKind kind);

}  // namespace calvox::cli

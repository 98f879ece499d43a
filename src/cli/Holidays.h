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

// "2026-02-14（星期六）"
std::string DateWithWeekday(engine::DayNumber n);

// What calvox holidays YEAR prints: the notice's title, date and address, its amendments and
// one-time notices, then one line per period with its working days.
std::string HolidaysText(const holidays::Arrangement& a);
std::string HolidaysHeaderText(const holidays::Arrangement& a);
// The lines per period ("春节 放假 2026-02-15至2026-02-23，共9天；调休上班 …"), in the notice's
// order; the working days of no period go to `unattached`.
std::vector<std::string> PeriodLinesOf(const holidays::Arrangement& a, std::vector<std::string>* unattached = nullptr);

// "休" or "班" white on the badge's colour, for a terminal.
std::string StyledBadge(holidays::DayKind kind);

}  // namespace calvox::cli

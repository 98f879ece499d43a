#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "engine/DayNumber.h"

namespace calvox::cli {

// A date argument read from the command line, or the one-line reason it is not one.
struct DateError {
  std::string Message;
};

// YYYY-MM-DD (also YYYY-M-D, 2006-1-5): a year of 1 to 4 digits in 1..9999, a month and a
// day of 1 or 2 digits, and a real day of that month.
std::variant<engine::DayNumber, DateError> ParseDate(std::string_view text);

// YYYY-MM (also YYYY-M) with a year as above: the month's first day.
std::variant<engine::DayNumber, DateError> ParseMonth(std::string_view text);

// A year 1..9999 as 1 to 4 decimal digits.
std::variant<int, DateError> ParseYear(std::string_view text);

// Today, the computer's local date.
engine::DayNumber Today();

// 2006-10-30: four-digit year, two-digit month and day.
std::string IsoDate(engine::DayNumber n);
void AppendIsoDate(std::string& to, const engine::CivilDate& date);

}  // namespace calvox::cli

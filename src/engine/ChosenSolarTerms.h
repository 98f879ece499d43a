#pragma once
#include <optional>
#include <string_view>

#include "engine/DayNumber.h"
#include "engine/DayOptions.h"

namespace calvox::engine {

// The solar terms under the way the user chose: the formula's (SolarTerms.h) or the sky's
// (AstronomicalTerms.h), which may fall a day before or after the formula's.

// The day on which term `index` (0 = 小寒 .. 23 = 冬至) of Gregorian year `year` (1..9999)
// falls.
DayNumber SolarTermDay(int year, int index, SolarTermMode mode) noexcept;

// The index of the solar term that falls on day n, if any (any day of the years 1..9999).
std::optional<int> SolarTermIndexOn(DayNumber n, SolarTermMode mode) noexcept;

// The name of the solar term that falls on day n, or an empty text. The grid writes it into
// the cell, the panel into Label12.
std::string_view SolarTermNameOn(DayNumber n, SolarTermMode mode) noexcept;

}  // namespace calvox::engine

#pragma once
#include <cstdint>
#include <string>

namespace calvox::tools {

// The Moon's apparent geocentric ecliptic longitude of date minus the Sun's, in radians
// [0, 2π), at TT `tt` (days from day 0).
double LunarElongation(double tt) noexcept;

// The moment, in TT days from day 0, at which the elongation reaches `quarter` × 90°
// (0 朔, 1 上弦, 2 望, 3 下弦), searched from a first guess within a few days of it.
double PhaseMoment(double guessTT, int quarter) noexcept;

// The moment of a phase in clock time (UTC+8), whole seconds from day 0, rounded down.
std::int64_t PhaseClockSecond(double tt) noexcept;

// The text of src/engine/MoonPhaseTable.h: every principal phase of the Moon from the last new
// moon before 1900-01-31 to past the end of lunar 2100.
std::string GenerateMoonPhaseTable();

}  // namespace calvox::tools

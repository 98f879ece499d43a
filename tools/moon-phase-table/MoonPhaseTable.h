#pragma once
#include <cstdint>
#include <string>

namespace calvox::tools {

// The moment of a phase in clock time (UTC+8), whole seconds from day 0, rounded down.
std::int64_t PhaseClockSecond(double tt) noexcept;

// The text of src/engine/MoonPhaseTable.h: every principal phase of the Moon from the last new
// moon before 1900-01-31 to past the end of lunar 2100.
std::string GenerateMoonPhaseTable();

}  // namespace calvox::tools

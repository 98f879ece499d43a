#pragma once
#include <string>

namespace calvox::tools {

// The text of src/engine/SolarTermTable.h: every solar term of 1900..2100 computed from the
// sky (the engine's ERFA computation), as minutes off the closed formula.
std::string GenerateSolarTermTable();

}  // namespace calvox::tools

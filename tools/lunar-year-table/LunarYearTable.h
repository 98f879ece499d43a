#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace calvox::tools {

// One lunar month as the rules of the official calendar (GB/T 33661-2017) give it.
struct ComputedLunarMonth {
  std::int32_t Start = 0;  // day number of its first day, the new moon's day in UTC+8
  int Year = 0;            // the lunar year it belongs to
  int Number = 0;          // 1..12
  bool Leap = false;
  int Length = 0;                // 29 or 30
  double NewMoonSeconds = 0;     // the computed new moon, seconds after the first day's 00:00 (UTC+8)
  bool DeltaTPredicted = false;  // the new moon's ΔT is a prediction, beyond the leap-second table
  bool Published = false;        // its first day is the published calendar's, not the computed one
};

// Every lunar month of the lunar years 1900..2101: new moons from the Moon of ERFA's eraMoon98
// and the Sun of the solar terms, the twelve 中气 of the solar terms, days in UTC+8, the
// published months of engine/PublishedLunarMonths.h taking the place of the computed days.
std::vector<ComputedLunarMonth> ComputeLunarMonths();

// The text of src/engine/LunarYearTable.h from those months.
std::string GenerateLunarYearTable();

}  // namespace calvox::tools

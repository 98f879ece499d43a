#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/CellAnnotation.h"
#include "engine/DayNumber.h"
#include "engine/Festivals.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {

// Everything the program knows about one day, computed with one lunar conversion: what the
// command line lists and exports. Lunar parts are empty outside the supported range.
struct DayRecord {
  DayNumber Day = 0;
  CivilDate Date;
  int Weekday = 0;                  // 1 = Sunday .. 7 = Saturday
  std::optional<LunarDateView> Lunar;  // only inside the supported range
  std::string_view Nayin;           // of the year text, or empty
  int ZodiacNumber = 0;             // of the year text, or 0
  std::string_view SolarTermName;   // or empty
  StarSign Star;
  std::string GregorianFestivalText;  // " ☆..." or empty
  std::string LunarFestivalText;      // " ★..." or empty
  std::string_view LunarFestivalName;  // the same without the marker
  CellAnnotation Cell;
};

DayRecord DayRecordOf(DayNumber n);

}  // namespace calvox::engine

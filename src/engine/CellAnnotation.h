#pragma once
#include <string>
#include <string_view>

#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"

namespace calvox::engine {

// What the grid pass writes into the cell of one day, after the layout's reset: the
// annotation label under the day number (lblnumber(i + 31)) and the day number's colour
// (lblnumber(i)). Precedence: lunar festival over Gregorian festival over solar term over the
// lunar day (the month's name on its first day). Both texts point into the engine's constant
// tables and stay valid for the whole run.
struct CellAnnotation {
  std::string_view Text;         // caption of the annotation label; empty outside the range on a plain day
  Rgb TextColour = kBlack;       // the annotation's text colour
  bool Bold = false;             // the annotation's bold flag
  Rgb DayNumberColour = kBlack;  // the day number's text colour, weekend rules included
  std::string_view Tooltip;      // both labels' tooltip, 农历:正月初一; empty outside the lunar range
};

// The annotation of day n's cell, DayRecordOf(n).Cell. The cell stands in the column of
// the day's weekday.
CellAnnotation CellAnnotationOf(DayNumber n, const DayOptions& options = {});

// The caption of Label13: one line "name：M月D日" for every solar term on the 31 days from
// monthStart (the pass always walks 31 days), lines joined by a carriage return; empty when
// none falls. The label has no tooltip of its own.
std::string SolarTermListOf(DayNumber monthStart, SolarTermMode mode = SolarTermMode::Formula);
// One line of that list, "冬至：12月22日", after the lines already in `list`.
void AppendSolarTermListLine(std::string& list, std::string_view term, const CivilDate& date);

struct DayRecord;
struct LunarFestival;
struct GregorianCellFestival;
namespace detail {
// The cell from the parts of the record already computed, with the day's lunar festival and
// its Gregorian cell festival (each null when none), written into `cell` (the record's own:
// AnnotateCell reads every part of `day` but its cell).
void AnnotateCell(const DayRecord& day, const LunarFestival* lunarFestival,
                  const GregorianCellFestival* gregorianFestival, CellAnnotation& cell);
}  // namespace detail

}  // namespace calvox::engine

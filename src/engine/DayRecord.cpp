#include "engine/DayRecord.h"

#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {

DayRecord DayRecordOf(DayNumber n) {
  DayRecord r;
  r.Day = n;
  r.Date = CivilDateOf(n);
  r.Weekday = WeekdayOf(n);
  if (IsInLunarRange(r.Date.Year, r.Date.Month, r.Date.Day)) r.Lunar = ConvertToLunar(n);
  r.SolarTermName = FindSolarTerm(n);
  r.Star = LookUpStarSign(r.Date.Month, r.Date.Day);
  r.GregorianFestivalText = LookUpGregorianFestivals(r.Date.Year, r.Date.Month, r.Date.Day);
  r.Cell = detail::AnnotateCell(n, r.Date, r.Weekday, r.SolarTermName, r.Lunar ? &*r.Lunar : nullptr);
  if (r.Lunar) {
    // The year text holds exactly the pair (LunarYear - 4) mod 60: its Nayin row is half the
    // pair number and its animal the pair's branch, as the textual look-ups find them.
    const int pair = ((r.Lunar->LunarYear - 4) % 60 + 60) % 60;
    r.Nayin = NayinTexts[static_cast<std::size_t>(pair / 2)];
    r.ZodiacNumber = pair % 12 + 1;
    std::string_view next;
    std::optional<LunarDate> tomorrow;
    if (r.Lunar->LunarMonth == 12 && r.Lunar->LunarDay == 29) {
      tomorrow = ConvertToLunar(n + 1);
      if (tomorrow) next = tomorrow->LunarMonthDayText;
    }
    r.LunarFestivalName = LookUpLunarFestival(r.Lunar->LunarMonthDayText, next);
    if (!r.LunarFestivalName.empty()) r.LunarFestivalText = std::string(" ★").append(r.LunarFestivalName);
  }
  return r;
}

}  // namespace calvox::engine

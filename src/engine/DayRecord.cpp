#include "engine/DayRecord.h"

#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {

DayRecord DayRecordOf(DayNumber n) {
  DayRecord r;
  r.Day = n;
  r.Date = CivilDateOf(n);
  r.Weekday = WeekdayOf(n);
  if (IsInLunarRange(r.Date.Year, r.Date.Month, r.Date.Day)) r.Lunar = detail::ViewLunarDate(n, r.Date);
  if (const auto term = detail::SolarTermIndexOf(n, r.Date.Year)) r.SolarTermName = SolarTermNames[static_cast<std::size_t>(*term)];
  r.Star = LookUpStarSign(r.Date.Month, r.Date.Day);
  r.GregorianFestivalText = LookUpGregorianFestivals(r.Date.Year, r.Date.Month, r.Date.Day);
  r.Cell = detail::AnnotateCell(n, r.Date, r.Weekday, r.SolarTermName, r.Lunar ? &*r.Lunar : nullptr);
  if (r.Lunar) {
    // The year text holds exactly the pair (LunarYear - 4) mod 60: its Nayin row is half the
    // pair number and its animal the pair's branch, as the textual look-ups find them.
    const int pair = ((r.Lunar->LunarYear - 4) % 60 + 60) % 60;
    r.Nayin = NayinTexts[static_cast<std::size_t>(pair / 2)];
    r.ZodiacNumber = pair % 12 + 1;
    const LunarNumbers day{r.Lunar->LunarYear, r.Lunar->LunarMonth, r.Lunar->LunarDay};
    bool nextIsNewYear = false;
    if (day.LunarMonth == 12 && day.LunarDay == 29) {
      const auto tomorrow = LunarNumbersOf(n + 1);
      nextIsNewYear = tomorrow && tomorrow->LunarMonth == 1 && tomorrow->LunarDay == 1;
    }
    r.LunarFestivalName = LookUpLunarFestival(day, nextIsNewYear);
    if (!r.LunarFestivalName.empty()) r.LunarFestivalText = std::string(" ★").append(r.LunarFestivalName);
  }
  return r;
}

}  // namespace calvox::engine

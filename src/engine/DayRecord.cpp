#include "engine/DayRecord.h"

#include <cstdio>

#include "engine/JieqiGanzhi.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {

DayRecord DayRecordOf(DayNumber n, const DayOptions& options) {
  DayRecord r;
  r.Day = n;
  r.Date = CivilDateOf(n);
  r.Weekday = WeekdayOf(n);
  r.WeekdayName = WeekdayNames[static_cast<std::size_t>(r.Weekday)];
  r.WeekdayColour = WeekdayColourOf(r.Weekday);

  const LunarFestival* lunarFestival = nullptr;
  r.InLunarRange = IsInLunarRange(r.Date.Year, r.Date.Month, r.Date.Day);
  if (r.InLunarRange) {
    r.Lunar = detail::ViewLunarDate(n, r.Date);
    const LunarDateView& lunar = *r.Lunar;
    r.LunarText = lunar.LunarMonthDayText;
    r.YearText = lunar.LunarYearText;
    r.MonthGanzhiText = lunar.MonthGanzhiText;
    r.DayGanzhiText = lunar.DayGanzhiText;
    r.GanzhiTooltip = kGanzhiConventionNote;
    // The year text holds exactly the pair (LunarYear - 4) mod 60: its Nayin row is half the
    // pair number and its animal the pair's branch.
    const int pair = ((lunar.LunarYear - 4) % 60 + 60) % 60;  // [0, 59]
    r.Nayin = NayinTexts[static_cast<std::size_t>(pair / 2)];
    r.ZodiacNumber = pair % 12 + 1;
    if (options.Ganzhi == GanzhiMode::Jieqi) {
      // The almanac's year and month; the animal and the Nayin go with the year's pair.
      const JieqiYearMonth ym = JieqiYearMonthOf(n);
      const int jieqiPair = JieqiYearPair(ym);
      r.YearText = detail::YearTextOfPair(jieqiPair);
      r.MonthGanzhiText = detail::MonthGanzhiTextOfPair(JieqiMonthPair(ym));
      r.GanzhiTooltip = kJieqiGanzhiConventionNote;
      r.Nayin = NayinTexts[static_cast<std::size_t>(jieqiPair / 2)];
      r.ZodiacNumber = jieqiPair % 12 + 1;
    }

    const LunarNumbers day{lunar.LunarYear, lunar.LunarMonth, lunar.LunarDay};
    lunarFestival = LunarFestivalOf(day, IsNewYearsEve(n, day));
    if (lunarFestival != nullptr) {
      r.LunarFestivalName = lunarFestival->PanelName;
      r.LunarFestivalText.append(kLunarFestivalMarker).append(r.LunarFestivalName);
    }
  }

  r.GregorianFestivalNames = GregorianFestivalNamesOf(r.Date.Year, r.Date.Month, r.Date.Day);
  for (const auto name : r.GregorianFestivalNames) r.GregorianFestivalText.append(kGregorianFestivalMarker).append(name);

  r.Star = LookUpStarSign(r.Date.Month, r.Date.Day);

  r.TermMode = options.SolarTerms;
  if (options.SolarTerms == SolarTermMode::Astronomical) {
    if (const auto term = detail::AstronomicalTermOn(n, r.Date.Year)) {
      r.SolarTermYear = term->Year;
      r.SolarTermIndex = term->Index;
    }
  } else if (const auto term = detail::SolarTermIndexOf(n, r.Date.Year)) {
    r.SolarTermYear = r.Date.Year;
    r.SolarTermIndex = *term;
  }
  if (r.SolarTermIndex >= 0) r.SolarTermName = SolarTermNames[static_cast<std::size_t>(r.SolarTermIndex)];

  r.Cell = detail::AnnotateCell(r, lunarFestival);
  return r;
}

std::string DayRecord::GanzhiLine() const { return std::string(MonthGanzhiText).append(DayGanzhiText); }

std::string DayRecord::ZodiacTooltip() const {
  if (ZodiacNumber == 0) return {};
  return std::string(YearText).append(Nayin);
}

std::string DayRecord::FestivalLine() const { return LunarFestivalText + GregorianFestivalText; }

std::string DayRecord::StarSignTooltip() const { return std::string("本日星座:").append(Star.Name); }

std::string DayRecord::SolarTermCaption() const {
  if (SolarTermName.empty()) return {};
  return std::string("本日").append(SolarTermName);
}

std::optional<SolarTermMoment> DayRecord::TermMoment() const {
  if (SolarTermName.empty() || TermMode != SolarTermMode::Astronomical) return std::nullopt;
  return AstronomicalSolarTerm(SolarTermYear, SolarTermIndex);
}

std::string DayRecord::SolarTermTooltip() const {
  if (SolarTermName.empty()) return {};
  std::string tooltip = SolarTermCaption() + "（" + std::to_string(Date.Month) + "月" + std::to_string(Date.Day) + "日";
  // The sky's moment, on the day it falls; a published day that the moment misses keeps the
  // date alone.
  if (const auto moment = TermMoment(); moment && !moment->Published) {
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d", moment->Hour(), moment->MinuteOfHour());
    tooltip += time;
  }
  tooltip += "）";
  if (const auto moment = TermMoment(); moment && moment->Uncertain) tooltip.append("\n").append(kUncertainTermNote);
  return tooltip;
}

}  // namespace calvox::engine

#include "engine/DayRecord.h"

#include <cstdio>

#include "engine/JieqiGanzhi.h"
#include "engine/MonthGrid.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {

namespace {

// The almanac's year and month by the 节 for day n; the animal and the Nayin go with the
// year's pair. None of it needs a lunar date.
void FillJieqiGanzhi(DayRecord& r, DayNumber n, const DayOptions& options) {
  const JieqiYearMonth ym = JieqiYearMonthOf(n, options.SolarTerms);
  const int jieqiPair = JieqiYearPair(ym);
  r.YearText = detail::YearTextOfPair(jieqiPair);
  r.MonthGanzhiText = detail::MonthGanzhiTextOfPair(JieqiMonthPair(ym));
  r.GanzhiTooltip = kJieqiGanzhiConventionNote;
  r.Nayin = NayinTexts[static_cast<std::size_t>(jieqiPair / 2)];
  r.ZodiacNumber = jieqiPair % 12 + 1;
}

// The lunar part of the record of day n inside the supported range; returns the day's lunar
// festival, or null.
const LunarFestival* FillLunarPart(DayRecord& r, DayNumber n, const CivilDate& date, const LunarYmd& day,
                                   const DayOptions& options) {
  LunarDateTexts& lunar = r.Lunar.emplace();
  detail::FillLunarDateTexts(n, date, day, lunar);
  r.LunarText = lunar.LunarMonthDayText;
  r.DayGanzhiText = lunar.DayGanzhiText;
  if (options.Ganzhi == GanzhiMode::Jieqi) {
    FillJieqiGanzhi(r, n, options);
  } else {
    r.YearText = lunar.LunarYearText;
    r.MonthGanzhiText = lunar.MonthGanzhiText;
    r.GanzhiTooltip = kGanzhiConventionNote;
    // The year text holds exactly the pair (LunarYear - 4) mod 60: its Nayin row is half the
    // pair number and its animal the pair's branch.
    const unsigned pair = static_cast<unsigned>(day.Year - 4) % 60;  // [0, 59]: the lunar year is at least 1900
    r.Nayin = NayinTexts[pair / 2];
    r.ZodiacNumber = static_cast<int>(pair % 12) + 1;
  }

  const LunarFestival* festival = LunarFestivalOf(day, IsNewYearsEve(day));
  r.LunarFestivalText.clear();
  if (festival != nullptr) {
    r.LunarFestivalName = festival->PanelName;
    r.LunarFestivalText.append(kLunarFestivalMarker).append(r.LunarFestivalName);
  } else {
    r.LunarFestivalName = {};
  }
  return festival;
}

// Outside the supported range every lunar part is empty; the stem-branches by the 节 rest on
// the solar terms alone and stay.
void ClearLunarPart(DayRecord& r, DayNumber n, const DayOptions& options) {
  r.Lunar.reset();
  r.LunarText = r.YearText = r.MonthGanzhiText = r.DayGanzhiText = r.GanzhiTooltip = r.Nayin = {};
  r.ZodiacNumber = 0;
  r.LunarFestivalName = {};
  r.LunarFestivalText.clear();
  if (options.Ganzhi == GanzhiMode::Jieqi) {
    FillJieqiGanzhi(r, n, options);
    r.DayGanzhiText = detail::DayGanzhiTextOf(n);
  }
}

// Writes every field of r for day n, whose Gregorian date and, inside the supported range,
// lunar date (null outside) the caller has at hand; a record filled for one day can be filled again for
// another and keeps nothing of it.
void FillDayRecord(DayRecord& r, DayNumber n, const CivilDate& date, const LunarYmd* lunarDate,
                   const DayOptions& options) {
  r.Day = n;
  r.Date = date;
  r.Weekday = WeekdayOf(n);
  r.WeekdayName = WeekdayNames[static_cast<std::size_t>(r.Weekday)];
  r.WeekdayColour = WeekdayColourOf(r.Weekday);

  const LunarFestival* lunarFestival = nullptr;
  if (lunarDate) {
    lunarFestival = FillLunarPart(r, n, date, *lunarDate, options);
  } else {
    ClearLunarPart(r, n, options);
  }

  const auto gregorianCell =
      detail::LookUpGregorianFestivals(date.Year, date.Month, date.Day, r.GregorianFestivalNames);
  r.GregorianFestivalText.clear();
  for (const auto name : r.GregorianFestivalNames)
    r.GregorianFestivalText.append(kGregorianFestivalMarker).append(name);

  r.Star = LookUpStarSign(date.Month, date.Day);

  r.TermMode = options.SolarTerms;
  r.SolarTermYear = 0;
  r.SolarTermIndex = -1;
  r.SolarTermName = {};
  if (options.SolarTerms == SolarTermMode::Astronomical) {
    if (const auto term = detail::AstronomicalTermOnOrNone(n, date.Year); term.Index >= 0) {
      r.SolarTermYear = term.Year;
      r.SolarTermIndex = term.Index;
    }
  } else if (const int term = detail::FormulaTermIndexInYear(n, date.Year); term >= 0) {
    r.SolarTermYear = date.Year;
    r.SolarTermIndex = term;
  }
  if (r.SolarTermIndex >= 0) r.SolarTermName = SolarTermNames[static_cast<std::size_t>(r.SolarTermIndex)];

  detail::AnnotateCell(r, lunarFestival, gregorianCell ? &*gregorianCell : nullptr, r.Cell);
}

}  // namespace

DayRecord DayRecordOf(DayNumber n, const DayOptions& options) {
  DayRecord r;
  const CivilDate date = CivilDateOf(n);
  const auto lunar = LunarDateOf(n);
  FillDayRecord(r, n, date, lunar ? &*lunar : nullptr, options);
  return r;
}

DayRecordWalk::DayRecordWalk(DayNumber first, const DayOptions& options)
    : options_(options), record_(DayRecordOf(first, options)) {}

void DayRecordWalk::Next() {
  const DayNumber n = record_.Day + 1;
  const CivilDate date = NextCivilDate(record_.Date);
  LunarYmd next;
  const LunarYmd* lunar = nullptr;
  if (const auto& today = record_.Lunar) {
    // Most days the step is within the month; written out here, since GCC copies the
    // optional of a call through memory in a way that stalls the loop. Past the range's last
    // day NextLunarDay is empty.
    const LunarYmd& d = today->Date;
    if (d.Day < kShortestLunarMonth) {
      next = {d.Year, d.Month, d.Day + 1};
      lunar = &next;
    } else if (const auto stepped = NextLunarDay(d)) {
      next = *stepped;
      lunar = &next;
    }
  } else if (const auto first = LunarDateOf(n)) {
    // the range's first day, with no day before it to step from
    next = *first;
    lunar = &next;
  }
  FillDayRecord(record_, n, date, lunar, options_);
}

std::string DayRecord::GanzhiLine() const { return std::string(MonthGanzhiText).append(DayGanzhiText); }

std::string DayRecord::ZodiacTooltip() const {
  if (ZodiacNumber == 0) return {};
  return std::string(YearText).append(Nayin);
}

std::string_view DayRecord::LunarTooltip() const {
  return InLunarRange() && LunarMonthIsUncertain(Day) ? kUncertainNewMoonNote : std::string_view{};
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

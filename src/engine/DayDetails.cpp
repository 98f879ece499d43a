#include "engine/DayDetails.h"

#include "engine/Festivals.h"
#include "engine/LunarConversion.h"
#include "engine/Sexagenary.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr int kFestivalLineTop = 2760;
constexpr int kSolarTermLineTop = 2500;

std::string_view Trimmed(std::string_view text) noexcept {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

DayDetails DayDetailsOf(DayNumber n) {
  DayDetails p;
  const CivilDate date = CivilDateOf(n);

  p.Weekday = WeekdayOf(n);
  p.WeekdayName = WeekdayNames[static_cast<std::size_t>(p.Weekday)];
  p.WeekdayColour = p.Weekday == 1 ? kRed : (p.Weekday == 7 ? kGreen : kBlack);

  p.InLunarRange = IsInLunarRange(date.Year, date.Month, date.Day);
  if (p.InLunarRange) {
    auto lunar = ConvertToLunar(n);
    p.LunarText = Trimmed(lunar->LunarMonthDayText);
    p.LunarFestivalText = LunarFestivalTextOf(n);
    p.YearText = std::move(lunar->LunarYearText);
    p.MonthGanzhiText = std::move(lunar->MonthGanzhiText);
    p.DayGanzhiText = std::move(lunar->DayGanzhiText);
    p.GanzhiLine = p.MonthGanzhiText + p.DayGanzhiText;
    p.GanzhiTooltip = kGanzhiConventionNote;
    p.Nayin = NayinOf(p.YearText);
    p.ZodiacNumber = ZodiacNumberOf(p.YearText);
    if (p.ZodiacNumber != 0) {
      p.ZodiacTooltip = p.YearText;
      p.ZodiacTooltip.append(p.Nayin);
    }
  }

  p.GregorianFestivalText = LookUpGregorianFestivals(date.Year, date.Month, date.Day);
  const StarSign star = LookUpStarSign(date.Month, date.Day);
  p.StarSignName = star.Name;
  p.StarSignNumber = star.Number;
  p.StarSignTooltip = std::string("本日星座:").append(star.Name);

  p.SolarTermName = FindSolarTerm(n);
  if (!p.SolarTermName.empty()) {
    p.SolarTermCaption = std::string("本日").append(p.SolarTermName);
    p.SolarTermTooltip = p.SolarTermCaption + "（" + std::to_string(date.Month) + "月" + std::to_string(date.Day) + "日）";
    p.FestivalLineTop = kFestivalLineTop;
  } else {
    p.FestivalLineTop = kSolarTermLineTop;
  }
  p.FestivalLine = p.LunarFestivalText + p.GregorianFestivalText;
  return p;
}

}  // namespace calvox::engine

#include <nlohmann/json.hpp>

#include <string>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "engine/DayRecord.h"
#include "engine/Tables.h"
#include "holidays/HolidayTexts.h"

namespace calvox::cli {
namespace {

using engine::kRangeNotice;

std::string LongDate(const engine::CivilDate& d) {
  return std::to_string(d.Year) + "年" + std::to_string(d.Month) + "月" + std::to_string(d.Day) + "日";
}

std::string_view AnimalOf(int zodiacNumber) {
  return zodiacNumber >= 1 && zodiacNumber <= 12 ? engine::ZodiacAnimals[static_cast<std::size_t>(zodiacNumber - 1)]
                                                 : std::string_view{};
}

// The day's holiday line, or the notice that its year has no arrangement, or nothing.
struct HolidayPart {
  std::optional<holidays::HolidayMark> Mark;
  std::string Line;
  std::string Notice;
};

HolidayPart HolidayPartOf(engine::DayNumber n) {
  holidays::HolidayCalendar calendar;
  HolidayPart part;
  part.Mark = calendar.MarkOf(n);
  if (part.Mark) {
    part.Line = holidays::HolidayLineOf(*part.Mark);
  } else if (!calendar.HasArrangementFor(n)) {
    part.Notice = holidays::MissingArrangementNotice(engine::CivilDateOf(n).Year);
  }
  return part;
}

int PrintJson(engine::DayNumber n, const engine::DayRecord& p, const HolidayPart& h) {
  nlohmann::ordered_json j;
  j["date"] = IsoDate(n);
  j["dayNumber"] = n;
  j["weekday"] = p.Weekday;
  j["weekdayName"] = p.WeekdayName;
  j["weekdayColour"] = HexColour(p.WeekdayColour);
  j["inLunarRange"] = p.InLunarRange;
  j["lunarText"] = p.LunarText;
  j["yearText"] = p.YearText;
  j["nayin"] = p.Nayin;
  j["monthGanzhiText"] = p.MonthGanzhiText;
  j["dayGanzhiText"] = p.DayGanzhiText;
  j["ganzhiLine"] = p.GanzhiLine();
  j["ganzhiTooltip"] = p.GanzhiTooltip;
  j["zodiacNumber"] = p.ZodiacNumber;
  j["zodiacAnimal"] = AnimalOf(p.ZodiacNumber);
  j["zodiacTooltip"] = p.ZodiacTooltip();
  j["starSign"] = p.Star.Name;
  j["starSignNumber"] = p.Star.Number;
  j["starSignTooltip"] = p.StarSignTooltip();
  j["solarTerm"] = p.SolarTermName;
  j["solarTermCaption"] = p.SolarTermCaption();
  j["solarTermTooltip"] = p.SolarTermTooltip();
  j["lunarFestivalText"] = p.LunarFestivalText;
  j["gregorianFestivalText"] = p.GregorianFestivalText;
  j["festivalLine"] = p.FestivalLine();
  j["holiday"] = HolidayJson(h.Mark);
  j["holidayNotice"] = h.Notice;
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace

int RunDay(engine::DayNumber n, bool json) {
  const engine::DayRecord p = engine::DayRecordOf(n);
  const HolidayPart h = HolidayPartOf(n);
  if (json) return PrintJson(n, p, h);

  const bool colour = ColourWanted();
  Output out;
  out << "公元:" << LongDate(engine::CivilDateOf(n)) << ' '
      << (colour ? Styled(p.WeekdayName, p.WeekdayColour, false) : std::string(p.WeekdayName)) << '\n';
  if (p.InLunarRange) {
    out << "农历:" << p.LunarText << '\n';
    out << "年干支:" << p.YearText << p.Nayin << '\n';
    out << "月日干支:" << p.GanzhiLine() << '\n';
    out << "生肖:" << AnimalOf(p.ZodiacNumber) << '\n';
  }
  out << "星座:" << p.Star.Name << '\n';
  if (!p.SolarTermName.empty()) out << "节气:" << p.SolarTermTooltip() << '\n';
  if (!p.FestivalLine().empty()) out << "节日:" << p.FestivalLine() << '\n';
  if (!h.Line.empty()) out << h.Line << '\n';
  if (!h.Notice.empty()) out << h.Notice << '\n';
  if (!p.InLunarRange) out << kRangeNotice << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

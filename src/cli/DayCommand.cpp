#include <nlohmann/json.hpp>

#include <string>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "engine/Almanac.h"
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

nlohmann::ordered_json AlmanacJson(const engine::AlmanacDay& a) {
  nlohmann::ordered_json j;
  j["moon"] = a.Moon ? a.Moon->Name() : std::string_view{};
  j["phaseTime"] = a.PhaseTime();
  j["week"] = a.Week;
  j["weekText"] = a.WeekText();
  j["fu"] = a.FuText();
  j["jiu"] = a.JiuText();
  j["mei"] = a.Mei;
  j["line"] = a.Line();
  return j;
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
  j["lunarTooltip"] = p.LunarTooltip();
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
  j["almanac"] = AlmanacJson(engine::AlmanacOf(n));
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

// The panel as lines, each ending in a newline.
std::string PanelText(engine::DayNumber n, const engine::DayRecord& p, const HolidayPart& h, bool colour) {
  std::string s = "公元:" + LongDate(engine::CivilDateOf(n)) + ' ' +
                  (colour ? Styled(p.WeekdayName, p.WeekdayColour, false) : std::string(p.WeekdayName)) + '\n';
  if (p.InLunarRange) {
    s.append("农历:").append(p.LunarText).append("\n");
    if (const auto note = p.LunarTooltip(); !note.empty()) s.append(note).append("\n");
  }
  // Outside the lunar range the stem-branches by the 节 are still there.
  if (!p.YearText.empty()) {
    s.append("年干支:").append(p.YearText).append(p.Nayin).append("\n");
    s.append("月日干支:").append(p.GanzhiLine()).append("\n");
    s.append("生肖:").append(AnimalOf(p.ZodiacNumber)).append("\n");
  }
  s.append("星座:").append(p.Star.Name).append("\n");
  const engine::AlmanacDay almanac = engine::AlmanacOf(n);
  s.append("周:").append(almanac.WeekText()).append("\n");
  if (const std::string line = almanac.Line(); !line.empty()) s.append(line).append("\n");
  if (!p.SolarTermName.empty()) s.append("节气:").append(p.SolarTermTooltip()).append("\n");
  if (!p.FestivalLine().empty()) s.append("节日:").append(p.FestivalLine()).append("\n");
  if (!h.Line.empty()) s.append(h.Line).append("\n");
  if (!h.Notice.empty()) s.append(h.Notice).append("\n");
  if (!p.InLunarRange) s.append(kRangeNotice).append("\n");
  return s;
}

DayFieldValues FieldsOf(engine::DayNumber n, const engine::DayRecord& p, const HolidayPart& h) {
  DayFieldValues v;
  auto set = [&v](DayField f, std::string_view text) { v[static_cast<std::size_t>(f)] = text; };
  set(DayField::Date, IsoDate(n));
  set(DayField::Weekday, p.WeekdayName);
  set(DayField::Lunar, p.LunarText);
  set(DayField::Year, p.YearText);
  set(DayField::Zodiac, AnimalOf(p.ZodiacNumber));
  set(DayField::Term, p.SolarTermName);
  // The festivals' plain names, the lunar one first, as the panel orders them.
  std::string festivals(p.LunarFestivalName);
  for (const auto name : p.GregorianFestivalNames) festivals.append(festivals.empty() ? "" : " ").append(name);
  set(DayField::Festival, festivals);
  set(DayField::Holiday, h.Line);
  const engine::AlmanacDay almanac = engine::AlmanacOf(n);
  set(DayField::Moon, almanac.Moon ? almanac.Moon->Name() : std::string_view{});
  set(DayField::PhaseTime, almanac.PhaseTime());
  set(DayField::Week, almanac.WeekText());
  set(DayField::Fu, almanac.FuText());
  set(DayField::Jiu, almanac.JiuText());
  set(DayField::Mei, almanac.Mei);
  return v;
}

// Status bars style the module by its class: the day's most notable kind.
std::string_view WaybarClassOf(const engine::DayRecord& p, const HolidayPart& h) {
  if (h.Mark) return h.Mark->Kind == holidays::DayKind::Off ? "holiday" : "workday";
  if (!p.LunarFestivalName.empty() || !p.GregorianFestivalNames.empty()) return "festival";
  if (!p.SolarTermName.empty()) return "term";
  return "";
}

// Waybar shows text and tooltip as Pango markup: the day's own texts are escaped, the
// literal text of a user's template is kept, so that it may carry markup of its own.
std::string MarkupEscaped(std::string_view text) {
  std::string s;
  for (const char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string WaybarLine(engine::DayNumber n, const engine::DayRecord& p, const HolidayPart& h,
                       const std::optional<DayTemplate>& format) {
  DayFieldValues values = FieldsOf(n, p, h);
  for (auto& value : values) value = MarkupEscaped(value);
  std::string tooltip = MarkupEscaped(PanelText(n, p, h, false));
  if (!tooltip.empty() && tooltip.back() == '\n') tooltip.pop_back();
  nlohmann::ordered_json j;
  j["text"] = format ? Expand(*format, values) : values[static_cast<std::size_t>(DayField::Lunar)];
  j["tooltip"] = tooltip;
  j["class"] = WaybarClassOf(p, h);
  return j.dump() + '\n';
}

}  // namespace

int RunDay(engine::DayNumber n, const DayStyle& style, const engine::DayOptions& options) {
  const engine::DayRecord p = engine::DayRecordOf(n, options);
  const HolidayPart h = HolidayPartOf(n);
  if (style.Kind == DayStyle::Kind::Json) return PrintJson(n, p, h);

  Output out;
  switch (style.Kind) {
    case DayStyle::Kind::Template: out << Expand(*style.Format, FieldsOf(n, p, h)) << '\n'; break;
    case DayStyle::Kind::Waybar: out << WaybarLine(n, p, h, style.Format); break;
    default: out << PanelText(n, p, h, ColourWanted());
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

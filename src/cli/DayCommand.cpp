#include <nlohmann/json.hpp>

#include <string>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "engine/Almanac.h"
#include "engine/DayRecord.h"
#include "holidays/HolidayCalendar.h"
#include "sheet/DaySheet.h"

namespace calvox::cli {
namespace {

using engine::kRangeNotice;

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

int PrintJson(const sheet::DaySheet& sheet) {
  Output out;
  out << DayJson(sheet) << '\n';
  return out.Flush() ? 0 : 1;
}

// The panel as lines, each ending in a newline.
std::string PanelText(const sheet::DaySheet& sheet, bool colour) {
  const engine::DayRecord& p = sheet.Record;
  const sheet::HolidayPart& h = sheet.Holiday;
  std::string s = sheet.DateLine + ' ' +
                  (colour ? Styled(p.WeekdayName, p.WeekdayColour, false) : std::string(p.WeekdayName)) + '\n';
  if (p.InLunarRange()) {
    s.append("农历:").append(p.LunarText).append("\n");
    if (const auto note = p.LunarTooltip(); !note.empty()) s.append(note).append("\n");
  }
  // Outside the lunar range the stem-branches by the 节 are still there.
  if (!p.YearText.empty()) {
    s.append("年干支:").append(p.YearText).append(p.Nayin).append("\n");
    s.append("月日干支:").append(sheet.GanzhiLine).append("\n");
    s.append("生肖:").append(sheet.ZodiacAnimal).append("\n");
  }
  s.append("星座:").append(p.Star.Name).append("\n");
  s.append("周:").append(sheet.Almanac.WeekText()).append("\n");
  if (!sheet.AlmanacLine.empty()) s.append(sheet.AlmanacLine).append("\n");
  if (!p.SolarTermName.empty()) s.append("节气:").append(sheet.SolarTermTooltip).append("\n");
  if (!sheet.FestivalLine.empty()) s.append("节日:").append(sheet.FestivalLine).append("\n");
  if (!h.Line.empty()) s.append(h.Line).append("\n");
  if (!h.Notice.empty()) s.append(h.Notice).append("\n");
  // Another program may have stored a name with control characters: shown escaped.
  if (!sheet.DatesLine.empty()) s.append(Escaped(sheet.DatesLine)).append("\n");
  if (!p.InLunarRange()) s.append(kRangeNotice).append("\n");
  return s;
}

DayFieldValues FieldsOf(const sheet::DaySheet& sheet) {
  const engine::DayRecord& p = sheet.Record;
  const engine::AlmanacDay& almanac = sheet.Almanac;
  DayFieldValues v;
  auto set = [&v](DayField f, std::string_view text) { v[static_cast<std::size_t>(f)] = text; };
  set(DayField::Date, IsoDate(p.Day));
  set(DayField::Weekday, p.WeekdayName);
  set(DayField::Lunar, p.LunarText);
  set(DayField::Year, p.YearText);
  set(DayField::Zodiac, sheet.ZodiacAnimal);
  set(DayField::Term, p.SolarTermName);
  set(DayField::Festival, sheet.FestivalNames);
  set(DayField::Holiday, sheet.Holiday.Line);
  set(DayField::Moon, almanac.Moon ? almanac.Moon->Name() : std::string_view{});
  set(DayField::PhaseTime, almanac.PhaseTime());
  set(DayField::Week, almanac.WeekText());
  set(DayField::Fu, almanac.FuText());
  set(DayField::Jiu, almanac.JiuText());
  set(DayField::Mei, almanac.Mei);
  // The items alone, without the panel line's "纪念日：", as {festival} has the names alone.
  std::string items;
  for (const auto& item : sheet.DateItems)
    items.append(items.empty() ? "" : std::string(sheet::kDatesSeparator)).append(item);
  set(DayField::Dates, Escaped(items));
  return v;
}

// Status bars style the module by its class: the day's most notable kind.
std::string_view WaybarClassOf(const sheet::DaySheet& sheet) {
  const engine::DayRecord& p = sheet.Record;
  const sheet::HolidayPart& h = sheet.Holiday;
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

std::string WaybarLine(const sheet::DaySheet& sheet, const std::optional<DayTemplate>& format) {
  DayFieldValues values = FieldsOf(sheet);
  for (auto& value : values) value = MarkupEscaped(value);
  std::string tooltip = MarkupEscaped(PanelText(sheet, false));
  if (!tooltip.empty() && tooltip.back() == '\n') tooltip.pop_back();
  nlohmann::ordered_json j;
  j["text"] = format ? Expand(*format, values) : values[static_cast<std::size_t>(DayField::Lunar)];
  j["tooltip"] = tooltip;
  j["class"] = WaybarClassOf(sheet);
  return j.dump() + '\n';
}

}  // namespace

std::string DayPanelText(const sheet::DaySheet& sheet) { return PanelText(sheet, false); }

std::string DayJson(const sheet::DaySheet& sheet) {
  const engine::DayRecord& p = sheet.Record;
  nlohmann::ordered_json j;
  j["date"] = IsoDate(p.Day);
  j["dayNumber"] = p.Day;
  j["weekday"] = p.Weekday;
  j["weekdayName"] = p.WeekdayName;
  j["weekdayColour"] = HexColour(p.WeekdayColour);
  j["inLunarRange"] = p.InLunarRange();
  j["lunarText"] = p.LunarText;
  j["lunarTooltip"] = p.LunarTooltip();
  j["yearText"] = p.YearText;
  j["nayin"] = p.Nayin;
  j["monthGanzhiText"] = p.MonthGanzhiText;
  j["dayGanzhiText"] = p.DayGanzhiText;
  j["ganzhiLine"] = p.GanzhiLine();
  j["ganzhiTooltip"] = p.GanzhiTooltip;
  j["zodiacNumber"] = p.ZodiacNumber;
  j["zodiacAnimal"] = sheet.ZodiacAnimal;
  j["zodiacTooltip"] = sheet.ZodiacTooltip;
  j["starSign"] = p.Star.Name;
  j["starSignNumber"] = p.Star.Number;
  j["starSignTooltip"] = sheet.StarSignTooltip;
  j["solarTerm"] = p.SolarTermName;
  j["solarTermCaption"] = sheet.SolarTermCaption;
  j["solarTermTooltip"] = sheet.SolarTermTooltip;
  j["lunarFestivalText"] = p.LunarFestivalText;
  j["gregorianFestivalText"] = p.GregorianFestivalText;
  j["festivalLine"] = sheet.FestivalLine;
  j["holiday"] = HolidayJson(sheet.Holiday.Mark);
  j["holidayNotice"] = sheet.Holiday.Notice;
  j["dates"] = sheet.DateItems;
  j["datesLine"] = sheet.DatesLine;
  j["almanac"] = AlmanacJson(sheet.Almanac);
  return j.dump(2);
}

bool ShowsDates(const DayStyle& style) {
  return style.Kind != DayStyle::Kind::Template || (style.Format && style.Format->Uses(DayField::Dates));
}

int RunDay(engine::DayNumber n, const DayStyle& style, const engine::DayOptions& options,
           const sheet::DayDates* dates) {
  holidays::HolidayCalendar calendar;
  const sheet::DaySheet sheet = sheet::DaySheetOf(n, options, {&calendar, dates});
  if (style.Kind == DayStyle::Kind::Json) return PrintJson(sheet);

  Output out;
  switch (style.Kind) {
    case DayStyle::Kind::Template: out << Expand(*style.Format, FieldsOf(sheet)) << '\n'; break;
    case DayStyle::Kind::Waybar: out << WaybarLine(sheet, style.Format); break;
    default: out << PanelText(sheet, ColourWanted());
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

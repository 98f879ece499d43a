#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "holidays/HolidayTexts.h"
#include "holidays/Import.h"

namespace calvox::cli {
namespace {

using holidays::Arrangement;

using holidays::HolidaysHeaderText;
using holidays::PeriodLinesOf;

int PrintJson(const Arrangement& a) {
  nlohmann::ordered_json j;
  j["year"] = a.Year;
  j["title"] = a.Title;
  j["published"] = a.Published;
  j["source"] = a.Source;
  j["amendments"] = a.Amendments;
  j["oneTime"] = nlohmann::ordered_json::array();
  for (const auto& h : a.OneTime)
    j["oneTime"].push_back({{"name", h.Name}, {"title", h.Title}, {"published", h.Published}, {"source", h.Source}});
  j["periods"] = nlohmann::ordered_json::array();
  for (const auto& p : a.Periods)
    j["periods"].push_back({{"festival", holidays::DisplayNameOf(p)},
                            {"from", IsoDate(p.From)},
                            {"to", IsoDate(p.To)},
                            {"days", p.To - p.From + 1}});
  j["workingDays"] = nlohmann::ordered_json::array();
  for (const auto& w : a.WorkingDays)
    j["workingDays"].push_back(
        {{"festival", holidays::DisplayNameOf(w)}, {"date", IsoDate(w.Day)}, {"weekday", engine::WeekdayOf(w.Day)}});
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

// One line per period in the notice's order, with the working days of its festival.
int PrintText(const Arrangement& a) {
  Output out;
  out << HolidaysText(a);
  return out.Flush() ? 0 : 1;
}

}  // namespace

std::string HolidaysText(const Arrangement& a) {
  std::string text = HolidaysHeaderText(a) + "\n";
  std::vector<std::string> rest;
  for (const auto& line : PeriodLinesOf(a, &rest)) text += line + "\n";
  for (const auto& line : rest) text += line + "\n";
  return text;
}

nlohmann::ordered_json HolidayJson(const std::optional<holidays::HolidayMark>& mark) {
  if (!mark) return nullptr;
  nlohmann::ordered_json j;
  j["kind"] = mark->Kind == holidays::DayKind::Off ? "off" : "working";
  j["festival"] = holidays::DisplayNameOf(*mark);
  j["dayOfPeriod"] = mark->DayOfPeriod;
  j["periodLength"] = mark->PeriodLength;
  j["line"] = holidays::HolidayLineOf(*mark);
  return j;
}

std::string StyledBadge(holidays::DayKind kind) {
  const engine::Rgb back = holidays::BadgeColourOf(kind);
  const engine::Rgb text = holidays::kBadgeTextColour;
  return "\x1b[38;2;" + std::to_string(text.R) + ";" + std::to_string(text.G) + ";" + std::to_string(text.B) +
         ";48;2;" + std::to_string(back.R) + ";" + std::to_string(back.G) + ";" + std::to_string(back.B) + "m" +
         std::string(holidays::BadgeTextOf(kind)) + "\x1b[0m";
}

int RunHolidays(int year, bool json) {
  holidays::HolidayCalendar calendar;
  const Arrangement* arrangement = calendar.ArrangementOf(year);
  if (arrangement == nullptr) {
    // Not an error: the notice for the year has not been recorded (or not yet published).
    std::cerr << holidays::MissingArrangementNotice(year) << std::endl;
    return 0;
  }
  return json ? PrintJson(*arrangement) : PrintText(*arrangement);
}

}  // namespace calvox::cli

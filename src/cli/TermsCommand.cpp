// calvox terms YEAR [--json]: the year's 24 solar terms by the formula and by the sky.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Output.h"
#include "engine/AstronomicalTerms.h"
#include "engine/SolarTermAstronomy.h"
#include "engine/SolarTerms.h"

namespace calvox::cli {
namespace {

using engine::DayNumber;

constexpr std::int64_t kMinutesPerDay = 1440;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string TimeText(std::int64_t secondOfDay, bool seconds) {
  char text[48];
  if (seconds)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(secondOfDay / 3600), int(secondOfDay / 60 % 60),
                  int(secondOfDay % 60));
  else
    std::snprintf(text, sizeof text, "%02d:%02d", int(secondOfDay / 3600), int(secondOfDay / 60 % 60));
  return text;
}

// "+08:00", "+07:45:40"
std::string OffsetText(double seconds) {
  const int s = static_cast<int>(std::lround(seconds));
  char text[48];
  if (s % 60 == 0)
    std::snprintf(text, sizeof text, "+%02d:%02d", s / 3600, s / 60 % 60);
  else
    std::snprintf(text, sizeof text, "+%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

struct TermRow {
  std::string_view Name;
  DayNumber FormulaDay = 0;
  std::int64_t FormulaMinuteOfDay = 0;
  engine::SolarTermMoment Sky;
  engine::detail::ComputedTerm Computed;
  DayNumber ComputedDay = 0;
  std::int64_t ComputedSecondOfDay = 0;
  std::int64_t DifferenceMinutes = 0;  // the sky's minute minus the formula's
};

TermRow RowOf(int year, int index, bool json) {
  TermRow row;
  row.Name = engine::SolarTermNames[static_cast<std::size_t>(index)];
  const std::int64_t formula = engine::detail::FormulaTermMinute(year, index);
  row.FormulaDay = static_cast<DayNumber>(FloorDiv(formula, kMinutesPerDay));
  row.FormulaMinuteOfDay = formula - std::int64_t{row.FormulaDay} * kMinutesPerDay;
  row.Sky = engine::AstronomicalSolarTerm(year, index);
  row.Computed = engine::detail::SolarTermMomentOf(year, index, json);  // the text shows no ΔT
  row.ComputedDay = static_cast<DayNumber>(FloorDiv(row.Computed.ClockSecond, 86400));
  row.ComputedSecondOfDay = row.Computed.ClockSecond - std::int64_t{row.ComputedDay} * 86400;
  row.DifferenceMinutes = row.Sky.Minute - formula;
  return row;
}

int PrintJson(int year, const std::vector<TermRow>& rows) {
  nlohmann::ordered_json j;
  j["year"] = year;
  j["terms"] = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TermRow& r = rows[k];
    const std::string offset = OffsetText(r.Computed.ClockOffset);
    nlohmann::ordered_json t;
    t["index"] = k;
    t["name"] = r.Name;
    t["formula"] = {{"day", IsoDate(r.FormulaDay)},
                    {"moment", IsoDate(r.FormulaDay) + "T" + TimeText(r.FormulaMinuteOfDay * 60, false) + offset}};
    t["astronomical"] = {{"day", IsoDate(r.Sky.Day)},
                         {"moment", IsoDate(r.ComputedDay) + "T" + TimeText(r.ComputedSecondOfDay, true) + offset},
                         {"deltaT", std::round(r.Computed.DeltaT * 1000) / 1000},
                         {"published", r.Sky.Published},
                         {"uncertain", r.Sky.Uncertain}};
    t["differenceMinutes"] = r.DifferenceMinutes;
    j["terms"].push_back(std::move(t));
  }
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

int PrintText(int year, const std::vector<TermRow>& rows) {
  Output out;
  out << std::to_string(year) << "年节气（时刻为"
      << (rows.front().Computed.ClockOffset == 8 * 3600 ? "北京时间 UTC+8" : "北京地方平时 UTC+7:45:40") << "）\n";
  out << "节气  传统公式          天文计算             相差(分钟)\n";
  for (const TermRow& r : rows) {
    char difference[32];
    std::snprintf(difference, sizeof difference, "%+6lld", static_cast<long long>(r.DifferenceMinutes));
    out << r.Name << "  " << IsoDate(r.FormulaDay) << ' ' << TimeText(r.FormulaMinuteOfDay * 60, false) << "  "
        << IsoDate(r.ComputedDay) << ' ' << TimeText(r.ComputedSecondOfDay, true) << "  " << difference;
    if (r.Sky.Published)
      out << "  历书作" << IsoDate(r.Sky.Day);
    else if (r.FormulaDay != r.Sky.Day)
      out << "  日期不同";
    if (r.Sky.Uncertain) out << "  交节时刻接近午夜，日期可能相差一日";
    out << '\n';
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace

int RunTerms(int year, bool json) {
  std::vector<TermRow> rows;
  rows.reserve(24);
  for (int k = 0; k < 24; ++k) rows.push_back(RowOf(year, k, json));
  return json ? PrintJson(year, rows) : PrintText(year, rows);
}

}  // namespace calvox::cli

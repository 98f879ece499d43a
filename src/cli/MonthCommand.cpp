#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "engine/CellAnnotation.h"
#include "engine/ChosenSolarTerms.h"
#include "engine/MonthGrid.h"
#include "engine/SolarTerms.h"
#include "holidays/HolidayTexts.h"

namespace calvox::cli {
namespace {

using engine::CellAnnotation;
using engine::DayNumber;
using Marks = std::vector<std::optional<holidays::HolidayMark>>;

constexpr int kCellWidth = 8;  // a day number or three Chinese characters, and a gap
constexpr int kBadgeWidth = 2;  // 休 or 班 after a day number, in a month that has them
using engine::kRangeNotice;

std::string Padded(std::string_view text, int width, bool right) {
  const int pad = width - DisplayWidth(text);
  std::string s;
  if (right && pad > 0) s.append(static_cast<std::size_t>(pad), ' ');
  s.append(text);
  if (!right && pad > 0) s.append(static_cast<std::size_t>(pad), ' ');
  return s;
}

int PrintJson(DayNumber monthStart, int days, engine::SolarTermMode terms, const std::vector<CellAnnotation>& cells, const Marks& marks,
              const std::string& holidayNotice) {
  const engine::CivilDate first = engine::CivilDateOf(monthStart);
  nlohmann::ordered_json j;
  j["year"] = first.Year;
  j["month"] = first.Month;
  j["days"] = nlohmann::ordered_json::array();
  for (int i = 0; i < days; ++i) {
    const CellAnnotation& c = cells[static_cast<std::size_t>(i)];
    nlohmann::ordered_json d;
    d["date"] = IsoDate(monthStart + i);
    d["day"] = i + 1;
    d["weekday"] = engine::WeekdayOf(monthStart + i);
    d["text"] = c.Text;
    d["textColour"] = HexColour(c.TextColour);
    d["bold"] = c.Bold;
    d["dayNumberColour"] = HexColour(c.DayNumberColour);
    d["tooltip"] = c.Tooltip;
    d["holiday"] = HolidayJson(marks[static_cast<std::size_t>(i)]);
    j["days"].push_back(std::move(d));
  }
  j["solarTerms"] = nlohmann::ordered_json::array();
  for (int i = 0; i < days; ++i) {
    const auto term = engine::SolarTermNameOn(monthStart + i, terms);
    if (!term.empty()) j["solarTerms"].push_back({{"name", term}, {"date", IsoDate(monthStart + i)}});
  }
  j["solarTermList"] = engine::SolarTermListOf(monthStart, terms);
  j["holidayNotice"] = holidayNotice;
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace

int RunMonth(DayNumber monthStart, bool json, const engine::DayOptions& options) {
  const engine::CivilDate first = engine::CivilDateOf(monthStart);
  const int days = engine::DaysInMonth(first.Month, first.Year).value_or(28);
  std::vector<CellAnnotation> cells;
  cells.reserve(static_cast<std::size_t>(days));
  for (int i = 0; i < days; ++i) cells.push_back(engine::CellAnnotationOf(monthStart + i, options));
  holidays::HolidayCalendar calendar;
  Marks marks;
  bool marked = false;
  for (int i = 0; i < days; ++i) {
    marks.push_back(calendar.MarkOf(monthStart + i));
    marked = marked || marks.back().has_value();
  }
  const std::string holidayNotice =
      calendar.HasArrangementFor(monthStart) ? std::string() : holidays::MissingArrangementNotice(first.Year);
  if (json) return PrintJson(monthStart, days, options.SolarTerms, cells, marks, holidayNotice);

  const bool colour = ColourWanted();
  const DayNumber today = Today();
  Output out;
  const std::string title = std::to_string(first.Year) + "年" + std::to_string(first.Month) + "月";
  out << Padded(title, (7 * kCellWidth + DisplayWidth(title)) / 2, true) << '\n';
  static constexpr std::string_view kHeads[7] = {"日", "一", "二", "三", "四", "五", "六"};
  for (int c = 0; c < 7; ++c) {
    const std::string head = Padded(kHeads[c], kCellWidth - 2, true);
    out << (colour && c == 0 ? Styled(head, engine::kRed, false)
                             : colour && c == 6 ? Styled(head, engine::kGreen, false) : head);
    if (c < 6) out << "  ";
  }
  out << '\n';

  const int lead = engine::WeekdayOf(monthStart) - 1;  // blank cells before the 1st
  for (int rowStart = -lead; rowStart < days; rowStart += 7) {
    std::string numbers;
    std::string texts;
    for (int c = 0; c < 7; ++c) {
      const int i = rowStart + c;
      if (i < 0 || i >= days) {
        numbers.append(kCellWidth, ' ');
        texts.append(kCellWidth, ' ');
        continue;
      }
      const CellAnnotation& cell = cells[static_cast<std::size_t>(i)];
      const auto& mark = marks[static_cast<std::size_t>(i)];
      // In a month with badges every number gives up the badge's room, so that the
      // numbers of a column stay aligned.
      const std::string number = Padded(std::to_string(i + 1), kCellWidth - 2 - (marked ? kBadgeWidth : 0), true);
      const std::string text = Padded(cell.Text, kCellWidth - 1, true);
      if (colour) {
        numbers += Styled(number, cell.DayNumberColour, false, monthStart + i == today);
        texts += Styled(text, cell.TextColour, cell.Bold);
      } else {
        numbers += number;
        texts += text;
      }
      if (marked) {
        if (!mark) {
          numbers.append(kBadgeWidth, ' ');
        } else if (colour) {
          numbers += StyledBadge(mark->Kind);
        } else {
          numbers += holidays::BadgeTextOf(mark->Kind);
        }
      }
      numbers += "  ";
      texts += ' ';
    }
    while (!numbers.empty() && numbers.back() == ' ') numbers.pop_back();
    while (!texts.empty() && texts.back() == ' ') texts.pop_back();
    out << numbers << '\n' << texts << '\n';
  }

  if (marked) {
    using holidays::DayKind;
    const auto badge = [colour](DayKind kind) {
      return colour ? StyledBadge(kind) : std::string(holidays::BadgeTextOf(kind));
    };
    out << '\n' << badge(DayKind::Off) << " 法定节假日  " << badge(DayKind::Working) << " 调休上班\n";
  }
  const std::string terms = engine::SolarTermListOf(monthStart, options.SolarTerms);
  if (!terms.empty()) {
    out << '\n';
    for (char ch : terms) out << (ch == '\r' ? '\n' : ch);
    out << '\n';
  }
  if (!engine::IsInLunarRange(monthStart) || !engine::IsInLunarRange(monthStart + days - 1))
    out << '\n' << kRangeNotice << '\n';
  if (!holidayNotice.empty()) out << '\n' << holidayNotice << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

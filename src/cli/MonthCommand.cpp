#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "engine/CellAnnotation.h"
#include "engine/MonthGrid.h"
#include "holidays/HolidayTexts.h"
#include "sheet/MonthSheet.h"

namespace calvox::cli {
namespace {

using engine::CellAnnotation;
using engine::DayNumber;

constexpr int kCellWidth = 8;   // a day number or three Chinese characters, and a gap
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

int PrintJson(const sheet::MonthSheet& m) {
  const engine::CivilDate first = engine::CivilDateOf(m.Start);
  nlohmann::ordered_json j;
  j["year"] = first.Year;
  j["month"] = first.Month;
  j["days"] = nlohmann::ordered_json::array();
  for (int i = 0; i < m.Days; ++i) {
    const sheet::MonthCell& cell = m.Cells[static_cast<std::size_t>(i)];
    const CellAnnotation& c = cell.Annotation;
    nlohmann::ordered_json d;
    d["date"] = IsoDate(cell.Day);
    d["day"] = i + 1;
    d["weekday"] = cell.Weekday;
    d["text"] = c.Text;
    d["textColour"] = HexColour(c.TextColour);
    d["bold"] = c.Bold;
    d["dayNumberColour"] = HexColour(c.DayNumberColour);
    d["tooltip"] = c.Tooltip;
    d["holiday"] = HolidayJson(cell.Mark);
    j["days"].push_back(std::move(d));
  }
  j["solarTerms"] = nlohmann::ordered_json::array();
  for (const sheet::MonthTerm& term : m.Terms)
    if (term.InMonth) j["solarTerms"].push_back({{"name", term.Name}, {"date", IsoDate(term.Day)}});
  j["solarTermList"] = m.TermList;
  j["holidayNotice"] = m.HolidayNotice;
  Output out;
  out << j.dump(2) << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace

int RunMonth(DayNumber monthStart, bool json, const engine::DayOptions& options) {
  holidays::HolidayCalendar calendar;
  const sheet::MonthSheet m = sheet::MonthSheetOf(monthStart, options, &calendar);
  if (json) return PrintJson(m);
  const engine::CivilDate first = engine::CivilDateOf(monthStart);
  const int days = m.Days;
  const bool marked = m.Marked;

  const bool colour = ColourWanted();
  const DayNumber today = Today();
  Output out;
  const std::string title = std::to_string(first.Year) + "年" + std::to_string(first.Month) + "月";
  out << Padded(title, (7 * kCellWidth + DisplayWidth(title)) / 2, true) << '\n';
  for (int c = 0; c < 7; ++c) {
    const std::string head = Padded(sheet::kWeekHeads[static_cast<std::size_t>(c)], kCellWidth - 2, true);
    const engine::Rgb headColour = sheet::WeekHeadColourOf(c);
    out << (colour && headColour != engine::kBlack ? Styled(head, headColour, false) : head);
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
      const CellAnnotation& cell = m.Cells[static_cast<std::size_t>(i)].Annotation;
      const auto& mark = m.Cells[static_cast<std::size_t>(i)].Mark;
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
  if (const std::string& terms = m.TermList; !terms.empty()) {
    out << '\n';
    for (char ch : terms) out << (ch == '\r' ? '\n' : ch);
    out << '\n';
  }
  if (!m.InLunarRange) out << '\n' << kRangeNotice << '\n';
  if (!m.HolidayNotice.empty()) out << '\n' << m.HolidayNotice << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

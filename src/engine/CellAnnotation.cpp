#include "engine/CellAnnotation.h"

#include <string_view>

#include "engine/Festivals.h"
#include "engine/LunarConversion.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr std::string_view kTooltipPrefix = "农历:";
constexpr std::string_view kFirstDay = "初一";
constexpr std::size_t kCharBytes = 3;  // every lunar text is made of three-byte characters

// The cell's short form of a lunar text: the month's name on its first day (正月, 闰七月),
// else the day's name (十五).
std::string_view ShortLunarText(std::string_view text) noexcept {
  if (text.empty()) return text;
  if (text.find(kFirstDay) != std::string_view::npos) return text.substr(0, text.size() - 2 * kCharBytes);
  return text.substr(text.size() - 2 * kCharBytes);
}

}  // namespace

namespace detail {

CellAnnotation AnnotateCell(DayNumber n, const CivilDate& date, int weekday, std::string_view solarTerm,
                            const LunarDate* lunar) {
  CellAnnotation cell;
  // The layout leaves the Sunday column red and the Saturday column green.
  cell.DayNumberColour = weekday == 1 ? kRed : (weekday == 7 ? kGreen : kBlack);

  if (!solarTerm.empty()) {
    cell.Text = solarTerm;
    cell.TextColour = kSolarTermColour;
    cell.Bold = true;
  }

  // A festival keeps the solar term's bold.
  if (const auto festival = LookUpGregorianCellFestival(date.Year, date.Month, date.Day)) {
    cell.Text = festival->Text;
    cell.TextColour = kBlue;
    cell.DayNumberColour = festival->DayNumberColour;
  }

  if (weekday == 1) cell.DayNumberColour = kRed;
  if (weekday == 7 && cell.DayNumberColour != kRed) cell.DayNumberColour = kGreen;

  if (lunar == nullptr) return cell;
  const std::string_view monthDay = lunar->LunarMonthDayText;
  cell.Tooltip.reserve(kTooltipPrefix.size() + monthDay.size());
  cell.Tooltip.append(kTooltipPrefix).append(monthDay);

  std::string next;
  if (monthDay == "腊月廿九") {
    // The look-ahead is not range-tested: 2050-01-23 still converts, to 正月初一.
    if (auto tomorrow = ConvertToLunar(n + 1)) next = std::move(tomorrow->LunarMonthDayText);
  }
  if (const auto festival = LookUpLunarCellFestival(monthDay, next)) {
    cell.Text = festival->Text;
    cell.TextColour = festival->Colour;
    cell.Bold = true;
    if (festival->RedDayNumber) cell.DayNumberColour = kRed;
  }

  if (cell.Text.empty()) cell.Text = ShortLunarText(monthDay);
  return cell;
}

}  // namespace detail

CellAnnotation CellAnnotationOf(DayNumber n) {
  const CivilDate date = CivilDateOf(n);
  std::optional<LunarDate> lunar;
  if (IsInLunarRange(date.Year, date.Month, date.Day)) lunar = ConvertToLunar(n);
  return detail::AnnotateCell(n, date, WeekdayOf(n), FindSolarTerm(n), lunar ? &*lunar : nullptr);
}

std::string SolarTermListOf(DayNumber monthStart) {
  std::string list;
  for (DayNumber d = monthStart; d < monthStart + 31; ++d) {
    const auto term = FindSolarTerm(d);
    if (term.empty()) continue;
    const CivilDate date = CivilDateOf(d);
    if (!list.empty()) list += '\r';
    list.append(term).append("：").append(std::to_string(date.Month)).append("月");
    list.append(std::to_string(date.Day)).append("日");
  }
  return list;
}

}  // namespace calvox::engine

#include "engine/CellAnnotation.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ChosenSolarTerms.h"
#include "engine/DayRecord.h"
#include "engine/Festivals.h"
#include "engine/LunarConversion.h"
#include "engine/SolarTerms.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

constexpr std::string_view kTooltipPrefix = "农历:";

struct TooltipText {
  char Bytes[24]{};
  std::uint8_t Size = 0;
  constexpr void Add(std::string_view part) {
    for (char c : part) Bytes[Size++] = c;
  }
};

// 农历: and the month-day text of every lunar day, [leap][month 1..12][day 1..30], built at
// compile time so that annotating a cell allocates nothing.
constexpr auto kTooltips = [] {
  std::array<std::array<std::array<TooltipText, 31>, 13>, 2> texts{};
  for (std::size_t leap = 0; leap < 2; ++leap)
    for (std::size_t m = 1; m <= 12; ++m)
      for (std::size_t d = 1; d <= 30; ++d) {
        TooltipText& t = texts[leap][m][d];
        t.Add(kTooltipPrefix);
        if (leap == 1) t.Add("闰");
        t.Add(LunarMonthNames[m]);
        t.Add("月");
        t.Add(LunarDayNames[d]);
      }
  return texts;
}();

std::string_view TooltipOf(const LunarYmd& date) noexcept {
  const auto& t = kTooltips[date.Month.leap() ? 1 : 0][static_cast<std::size_t>(date.Month.number())]
                           [static_cast<std::size_t>(date.Day)];
  return {t.Bytes, t.Size};
}
constexpr std::size_t kCharBytes = 3;  // every lunar text is made of three-byte characters

// The cell's short form of a lunar text: the month's name on its first day (正月, 闰七月),
// else the day's name (十五). Only the day name 初一 holds "初一", so the test is on the day.
std::string_view ShortLunarText(std::string_view text, int lunarDay) noexcept {
  if (text.size() < 2 * kCharBytes) return text;
  if (lunarDay == 1) return text.substr(0, text.size() - 2 * kCharBytes);
  return text.substr(text.size() - 2 * kCharBytes);
}

}  // namespace

namespace detail {

void AnnotateCell(const DayRecord& day, const LunarFestival* lunarFestival,
                  const GregorianCellFestival* gregorianFestival, CellAnnotation& cell) {
  cell = CellAnnotation{};

  if (!day.SolarTermName.empty()) {
    cell.Text = day.SolarTermName;
    cell.TextColour = kSolarTermColour;
    cell.Bold = true;
  }

  // A festival keeps the solar term's bold.
  Rgb dayNumber = kBlack;
  if (gregorianFestival != nullptr) {
    cell.Text = gregorianFestival->Text;
    cell.TextColour = kBlue;
    dayNumber = gregorianFestival->DayNumberColour;
  }
  cell.DayNumberColour = WithWeekendColour(dayNumber, day.Weekday);

  if (!day.Lunar) return;
  cell.Tooltip = TooltipOf(day.Lunar->Date);
  // the month-day text, in the constant table rather than in the caller's conversion
  const std::string_view monthDay = cell.Tooltip.substr(kTooltipPrefix.size());

  if (lunarFestival != nullptr && lunarFestival->Cell) {
    const LunarCellFestival& festival = *lunarFestival->Cell;
    cell.Text = festival.Text;
    cell.TextColour = festival.Colour;
    cell.Bold = true;
    if (festival.RedDayNumber) cell.DayNumberColour = kRed;
  }

  if (cell.Text.empty()) cell.Text = ShortLunarText(monthDay, day.Lunar->Date.Day);
}

}  // namespace detail

CellAnnotation CellAnnotationOf(DayNumber n, const DayOptions& options) { return DayRecordOf(n, options).Cell; }

void AppendSolarTermListLine(std::string& list, std::string_view term, const CivilDate& date) {
  if (!list.empty()) list += '\r';
  list.append(term).append("：").append(std::to_string(date.Month)).append("月");
  list.append(std::to_string(date.Day)).append("日");
}

std::string SolarTermListOf(DayNumber monthStart, SolarTermMode mode) {
  std::string list;
  for (DayNumber d = monthStart; d < monthStart + 31; ++d) {
    const auto term = SolarTermNameOn(d, mode);
    if (!term.empty()) AppendSolarTermListLine(list, term, CivilDateOf(d));
  }
  return list;
}

}  // namespace calvox::engine

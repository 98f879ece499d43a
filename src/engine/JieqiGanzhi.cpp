#include "engine/JieqiGanzhi.h"

#include <algorithm>

#include "engine/AstronomicalTerms.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

// The days [From, Until) of the last answer in a mode: a walk over the days asks for the
// same month about thirty times in a row.
struct JieqiSpan {
  DayNumber From = 0;
  DayNumber Until = 0;
  JieqiYearMonth YearMonth;
};
thread_local std::array<JieqiSpan, 2> tLastSpans;  // by SolarTermMode

DayNumber JieDay(int year, int index, const std::array<DayNumber, 24>* skyDays) noexcept {
  return skyDays != nullptr ? (*skyDays)[static_cast<std::size_t>(index)] : FormulaTermDay(year, index);
}

}  // namespace

JieqiYearMonth JieqiYearMonthOf(DayNumber n, SolarTermMode mode) noexcept {
  JieqiSpan& last = tLastSpans[mode == SolarTermMode::Astronomical ? 1 : 0];
  if (n >= last.From && n < last.Until) return last.YearMonth;
  const int year = CivilDateOf(n).Year;
  const std::array<DayNumber, 24>* skyDays =
      mode == SolarTermMode::Astronomical ? &detail::AstronomicalTermDays(year) : nullptr;
  // The 节 are the terms of even index: 0 小寒 (the previous stem-branch year's last month),
  // 2 立春 .. 22 大雪. The latest one on or before the day opens its month, which lasts to
  // the next one; the answer is the calendar year's, so the span ends with the year too.
  JieqiSpan span{DayNumberOf(year, 1, 1),
                 DayNumberOf(year + 1, 1, 1),
                 {year - 1, 10}};  // before 小寒: the 子 month that 大雪 opened
  for (int index = 22; index >= 0; index -= 2) {
    const DayNumber day = JieDay(year, index, skyDays);
    if (day > n) {
      span.Until = std::min(span.Until, day);
      continue;
    }
    span.From = std::max(span.From, day);
    span.YearMonth = index == 0 ? JieqiYearMonth{year - 1, 11} : JieqiYearMonth{year, index / 2 - 1};
    break;
  }
  last = span;
  return span.YearMonth;
}

}  // namespace calvox::engine

#include "engine/JieqiGanzhi.h"

#include "engine/SolarTerms.h"

namespace calvox::engine {

JieqiYearMonth JieqiYearMonthOf(DayNumber n, SolarTermMode mode) noexcept {
  const int year = CivilDateOf(n).Year;
  // The 节 are the terms of even index: 0 小寒 (the previous stem-branch year's last month),
  // 2 立春 .. 22 大雪. The latest one on or before the day opens its month.
  for (int index = 22; index >= 0; index -= 2) {
    if (SolarTermDay(year, index, mode) > n) continue;
    if (index == 0) return {year - 1, 11};
    return {year, index / 2 - 1};
  }
  return {year - 1, 10};  // before 小寒: the 子 month that 大雪 opened
}

}  // namespace calvox::engine

#include "holidays/HolidayTexts.h"

namespace calvox::holidays {

std::string HolidayLineOf(const HolidayMark& mark) {
  const std::string name(DisplayNameOf(mark));
  if (mark.Kind == DayKind::Working) return "调休上班（" + name + "）";
  return "法定节假日：" + name + "（放假第" + std::to_string(mark.DayOfPeriod) + "天，共" +
         std::to_string(mark.PeriodLength) + "天）";
}

std::string MissingArrangementNotice(int year) { return std::to_string(year) + "年节假日安排尚未收录"; }

std::string_view BadgeTextOf(DayKind kind) noexcept { return kind == DayKind::Off ? "休" : "班"; }

}  // namespace calvox::holidays

#pragma once
#include <string>

#include "engine/Colours.h"
#include "holidays/HolidayCalendar.h"

namespace calvox::holidays {

// The panel's and the command line's line for a marked day:
// "法定节假日：国庆节（放假第3天，共8天）" or "调休上班（国庆节）".
std::string HolidayLineOf(const HolidayMark& mark);

// "2027年节假日安排尚未收录": said for the days of a year without an arrangement.
std::string MissingArrangementNotice(int year);

// The grid's badge text: "休" or "班".
std::string_view BadgeTextOf(DayKind kind) noexcept;

// The badge's back colour (the text is white): red like the 放假 mark of printed
// calendars, a dark grey for a working day.
inline constexpr engine::Rgb kOffBadgeColour{255, 0, 0};
inline constexpr engine::Rgb kWorkingBadgeColour{88, 88, 88};
inline constexpr engine::Rgb kBadgeTextColour{255, 255, 255};
constexpr engine::Rgb BadgeColourOf(DayKind kind) noexcept {
  return kind == DayKind::Off ? kOffBadgeColour : kWorkingBadgeColour;
}

}  // namespace calvox::holidays

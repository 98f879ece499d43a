#pragma once
#include <array>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

// Lunar months whose first day is the published calendar's rather than the computed new
// moon's day (the Sun and the Moon as the solar terms compute them, the day in UTC+8). The
// generator of the year table takes these days as the new moons' days before it numbers
// the months, so a row here is all it takes to follow a published calendar.
struct PublishedLunarMonth {
  CivilDate Start;    // the published first day of the month
  bool NearMidnight;  // the computed new moon lies minutes from midnight on a predicted ΔT: the day may be off by one
  std::string_view Source;
};

inline constexpr std::array<PublishedLunarMonth, 6> kPublishedLunarMonths{{
    // Until 1928 the official calendar reckoned its days on the Beijing meridian (local mean
    // time, UT+7:45:40); these new moons fell between that midnight and UTC+8's.
    {{1914, 11, 17},
     false,
     "紫金山天文台《新编万年历》、香港天文台公历与农历日期对照表：1914年十月初一为11月17日（北京地方平时）"},
    {{1916, 2, 3},
     false,
     "紫金山天文台《新编万年历》、香港天文台公历与农历日期对照表：1916年正月初一为2月3日（北京地方平时）"},
    {{1920, 11, 10},
     false,
     "紫金山天文台《新编万年历》、香港天文台公历与农历日期对照表：1920年十月初一为11月10日（北京地方平时）"},
    // New moons minutes from midnight, where the prediction of ΔT decides the day; the Hong
    // Kong Observatory's tables give these days, with a footnote that they may change.
    {{2057, 9, 28}, true, "香港天文台公历与农历日期对照表（T2057c.txt）：2057年九月初一为9月28日，朔日接近午夜"},
    {{2089, 9, 4}, true, "香港天文台公历与农历日期对照表（T2089c.txt）：2089年八月初一为9月4日，朔日接近午夜"},
    {{2097, 8, 7}, true, "香港天文台公历与农历日期对照表（T2097c.txt）：2097年七月初一为8月7日，朔日接近午夜"},
}};

}  // namespace calvox::engine

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/DayNumber.h"
#include "engine/SolarTermAstronomy.h"

namespace calvox::engine {

// The solar terms as the official calendar gives them (GB/T 33661-2017: the Sun's apparent
// longitude), in the clock time of the year: Beijing standard time from 1929, Beijing local
// mean time before. The years 1900..2100 come from a compiled-in table, every other year is
// computed when it is first asked for.
struct SolarTermMoment {
  std::int64_t Minute = 0;  // clock time in whole minutes from day 0, 00:00 (rounded down)
  DayNumber Day = 0;        // the calendar's day of the term: the moment's, or the published one
  bool Published = false;   // the day is the published calendar's, which the computation misses
  bool Uncertain = false;   // within two minutes of midnight on a predicted ΔT: the day may be off by one
  int Hour() const noexcept { return static_cast<int>(MinuteOfDay() / 60); }
  int MinuteOfHour() const noexcept { return static_cast<int>(MinuteOfDay() % 60); }
  std::int64_t MinuteOfDay() const noexcept { return Minute - static_cast<std::int64_t>(MomentDay()) * 1440; }
  DayNumber MomentDay() const noexcept {
    return static_cast<DayNumber>(Minute >= 0 ? Minute / 1440 : -((-Minute + 1439) / 1440));
  }
};

// Term `index` (0 = 小寒 .. 23 = 冬至) of Gregorian year `year` (1..9999).
SolarTermMoment AstronomicalSolarTerm(int year, int index) noexcept;

namespace detail {
// The sky's term on day n of Gregorian year `year`, with the year it belongs to (which far
// from the table may be the next one); Index -1 when no term falls on day n. (A plain value
// rather than an optional: GCC returns an optional through memory, which costs a day of the
// dump more than the look-up itself.)
struct AstronomicalTermOnDay {
  int Year = 0;
  int Index = 0;
};
AstronomicalTermOnDay AstronomicalTermOnOrNone(DayNumber n, int year) noexcept;

// The calendar's days of the 24 terms of `year` (AstronomicalSolarTerm(year, k).Day), kept
// for the last few years asked for; the reference holds until the thread's next call.
const std::array<DayNumber, 24>& AstronomicalTermDays(int year) noexcept;

// The moment of term `index` of `year` to the second, with its ΔT and clock: read from the
// compiled table for 1900..2100, computed (and kept, as AstronomicalSolarTerm does) for any
// other year. Without `withDeltaT` a table year's TT is left at UT and its ΔT at 0, which
// spares loading the leap-second table.
ComputedTerm SolarTermMomentOf(int year, int index, bool withDeltaT = true) noexcept;
}  // namespace detail

// Where the officially published calendar gives another day than a modern computation: the
// published day holds. Each row names where it was published.
struct PublishedTermDay {
  int Year = 0;
  int Index = 0;  // 0 = 小寒 .. 23 = 冬至
  CivilDate Day;
  std::string_view Source;
};
inline constexpr std::array<PublishedTermDay, 3> kPublishedTermDays{{
    // Before 1914 the calendar's terms were still computed by older methods.
    {1912, 21, {1912, 11, 23}, "紫金山天文台《新编万年历》：1912年小雪11月23日（计算为11月22日23:33，北京地方平时）"},
    {1913, 17, {1913, 9, 24}, "紫金山天文台《新编万年历》：1913年秋分9月24日（计算为9月23日23:38，北京地方平时）"},
    // The moment lies seconds before midnight; the calendar of the year printed the next day.
    {1979, 1, {1979, 1, 21}, "1979年公布的历书（紫金山天文台）：大寒1月21日（计算为1月20日23:59:54）"},
}};

}  // namespace calvox::engine

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DayNumber.h"

namespace calvox::engine {

// The almanac's other lines of a day: the Moon's phase, the ISO week, and the counted periods
// of the summer heat (三伏), the winter cold (数九) and the plum rains (入梅, 出梅). Each is a pure
// function of the day. The periods rest on the solar terms as the sky has them (the official
// calendar's), whichever way the grid shows its terms: the almanacs count from those days.

// ---- the Moon ----

// The four principal phases: the Moon's apparent longitude less the Sun's at 0°, 90°, 180° and
// 270°. Between two of them the day takes the name of the stretch after the earlier one.
enum class MoonQuarter : std::uint8_t { NewMoon, FirstQuarter, FullMoon, LastQuarter };
struct MoonPhaseName {
  int Elongation = 0;          // degrees at the phase
  std::string_view AtPhase;    // the day the phase falls on
  std::string_view Following;  // the days after it, up to the next phase
};
inline constexpr std::array<MoonPhaseName, 4> kMoonPhaseNames{{
    {0, "朔", "蛾眉月"},
    {90, "上弦", "盈凸月"},
    {180, "望", "亏凸月"},
    {270, "下弦", "残月"},
}};

struct MoonPhaseOfDay {
  MoonQuarter Quarter = MoonQuarter::NewMoon;  // the phase on the day, or the last one before it
  bool OnPhase = false;                        // a principal phase falls on the day
  std::int64_t Minute = 0;                     // OnPhase: its moment, Beijing time, whole minutes from day 0
  std::string_view Name() const noexcept;      // 望 on the day of the full moon, 亏凸月 after it
  int Hour() const noexcept;                   // OnPhase: [0, 23]
  int MinuteOfHour() const noexcept;           // OnPhase: [0, 59]
};

// The first and last day whose phase is known (the compiled table's span, 1900 to 2101).
DayNumber FirstMoonPhaseDay() noexcept;
DayNumber LastMoonPhaseDay() noexcept;

// The day's phase; empty outside the table.
std::optional<MoonPhaseOfDay> MoonPhaseOf(DayNumber n) noexcept;

// The principal phases whose moments fall on days [from, to], in order, for the export.
struct MoonPhaseMoment {
  MoonQuarter Quarter = MoonQuarter::NewMoon;
  std::int64_t Minute = 0;
  DayNumber Day() const noexcept;
};
template <typename Visit>
void ForEachMoonPhase(DayNumber from, DayNumber to, Visit visit);

// ---- counted periods ----

// A day inside a counted period: its name and the day's number in it, counted from 1.
struct PeriodDay {
  std::string_view Name;  // 中伏, 三九
  int Day = 0;            // [1, 20] in 中伏, [1, 10] in the other 伏, [1, 9] in a 九
  int Length = 0;         // the period's days
  DayNumber First = 0;    // its first day
};

inline constexpr std::array<std::string_view, 3> kFuNames{"初伏", "中伏", "末伏"};
inline constexpr std::array<std::string_view, 9> kJiuNames{"一九", "二九", "三九", "四九", "五九",
                                                           "六九", "七九", "八九", "九九"};
inline constexpr std::string_view kRuMeiName = "入梅";
inline constexpr std::string_view kChuMeiName = "出梅";

// 三伏: 初伏 from the third 庚 day counted from 夏至 (夏至 itself counts when it is a 庚 day, as
// the yearly almanacs count: 2021 and 2023, whose 夏至 was a 庚 day, entered 初伏 on 07-11),
// 中伏 from the fourth, 末伏 from the first 庚 day on or after 立秋; 初伏 and 末伏 last ten days,
// 中伏 until 末伏 (ten or twenty). Years 1..9999.
struct SanfuOfYear {
  DayNumber Chufu = 0, Zhongfu = 0, Mofu = 0;  // first days; 末伏 ends on Mofu + 9
};
SanfuOfYear SanfuOf(int year) noexcept;
std::optional<PeriodDay> SanfuDayOf(DayNumber n) noexcept;

// 数九: nine periods of nine days from 冬至 (一九 begins on 冬至 itself).
DayNumber ShujiuStartOf(int year) noexcept;  // the first day of 一九, 冬至 of the year
std::optional<PeriodDay> ShujiuDayOf(DayNumber n) noexcept;

// 入梅 on the first 丙 day after 芒种, 出梅 on the first 未 day after 小暑: the almanac's rule.
struct MeiOfYear {
  DayNumber RuMei = 0, ChuMei = 0;
};
MeiOfYear MeiOf(int year) noexcept;
std::string_view MeiDayOf(DayNumber n) noexcept;  // 入梅, 出梅, or empty

// ---- the week ----

// ISO 8601: weeks begin on Monday, week 1 holds the year's first Thursday. [1, 53]
int IsoWeekOf(DayNumber n) noexcept;

// ---- a day's almanac ----

struct AlmanacDay {
  std::optional<MoonPhaseOfDay> Moon;
  std::optional<PeriodDay> Fu;
  std::optional<PeriodDay> Jiu;
  std::string_view Mei;
  int Week = 0;

  std::string MoonText() const;   // 望（15:42）, 盈凸月, or empty outside the table
  std::string PhaseTime() const;  // 15:42 on the day of a phase, or empty
  std::string WeekText() const;   // 第51周
  std::string FuText() const;     // 中伏第3天, or empty
  std::string JiuText() const;    // 三九第4天, or empty
  // The panel's line: 月相：望（15:42）· 三伏：中伏第3天; empty when nothing applies.
  std::string Line() const;
};
AlmanacDay AlmanacOf(DayNumber n) noexcept;

// ---- the day's stems and branches, which the periods count ----

// The stem-branch pair of day n, 0 甲子 .. 59 癸亥 (day -4028, 1888-12-19, is 甲子); any day.
constexpr int DayPairOf(DayNumber n) noexcept { return ((n + 4028) % 60 + 60) % 60; }
constexpr int DayStemOf(DayNumber n) noexcept { return DayPairOf(n) % 10; }    // 0 甲 .. 9 癸
constexpr int DayBranchOf(DayNumber n) noexcept { return DayPairOf(n) % 12; }  // 0 子 .. 11 亥

namespace detail {
// The compiled table of phase moments, entry i of quarter i mod 4.
std::int64_t MoonPhaseMinute(std::size_t entry) noexcept;
std::size_t MoonPhaseCount() noexcept;
}  // namespace detail

template <typename Visit>
void ForEachMoonPhase(DayNumber from, DayNumber to, Visit visit) {
  for (std::size_t i = 0; i < detail::MoonPhaseCount(); ++i) {
    const MoonPhaseMoment moment{static_cast<MoonQuarter>(i % 4), detail::MoonPhaseMinute(i)};
    if (moment.Day() < from) continue;
    if (moment.Day() > to) break;
    visit(moment);
  }
}

}  // namespace calvox::engine

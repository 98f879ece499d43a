/*
 * Turns a day number into its moon phase, its place in the counted periods and its ISO week, and
 * then into display text. AlmanacOf runs the five look-ups independently, and AlmanacDay's text
 * methods read only the results stored there. The phase comes from a binary search over a sorted
 * table of minutes. The periods start from a solar term's day, most of them moved forward to a
 * wanted stem or branch. No state is kept here between calls.
 */
#include "engine/Almanac.h"

#include <algorithm>
#include <cstdio>

#include "engine/AstronomicalTerms.h"
#include "engine/MoonPhaseTable.h"

namespace calvox::engine {
namespace {

constexpr std::int64_t kMinutesPerDay = 1440;

// Rounds down where plain division rounds toward zero: minute -1 belongs to day -1, but -1 / 1440
// is 0.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr DayNumber DayOfMinute(std::int64_t minute) noexcept {
  return static_cast<DayNumber>(FloorDiv(minute, kMinutesPerDay));
}

// The lower bound on the gap also proves the table ascending, which the binary search needs. A
// single missing entry would leave a gap of about 14.8 days and fail, instead of shifting the
// quarter of every later entry.
constexpr bool PhasesAreAQuarterMonthApart() {
  const auto& t = detail::kMoonPhaseMinutes;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const std::int64_t gap = t[i] - t[i - 1];
    // A quarter of a synodic month is 7.4 days; the Moon's uneven speed moves it by a day.
    if (gap < 6 * kMinutesPerDay || gap > 9 * kMinutesPerDay) return false;
  }
  return true;
}
static_assert(PhasesAreAQuarterMonthApart(), "the phases follow each other a quarter month apart");
static_assert(detail::kMoonPhaseMinutes.size() % 4 == 0, "the table ends with a 下弦");
static_assert(DayOfMinute(detail::kMoonPhaseMinutes.front()) < kFirstLunarDay,
              "the table starts before the lunar calendar");

// The first phase at or after day n's start, as an index into the table.
std::size_t FirstPhaseFrom(DayNumber n) noexcept {
  const auto& t = detail::kMoonPhaseMinutes;
  const std::int64_t start = std::int64_t{n} * kMinutesPerDay;
  // A phase at exactly 00:00 counts for day n. The result is the table's size when no phase is
  // left.
  return static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), start) - t.begin());
}

constexpr int kGeng = 6;  // 庚 among the stems 甲 .. 癸
constexpr int kBing = 2;  // 丙
constexpr int kWei = 7;   // 未 among the branches 子 .. 亥

DayNumber TermDay(int year, int index) noexcept { return AstronomicalSolarTerm(year, index).Day; }

// The first day on or after n whose stem is `stem`.
DayNumber StemOnOrAfter(DayNumber n, int stem) noexcept { return n + (stem - DayStemOf(n) + 10) % 10; }
// Adding 12 keeps the remainder from going negative: from branch 9 to 未 is (7 - 9 + 12) % 12 = 10
// days, and a day already on the branch moves by 0.
DayNumber BranchOnOrAfter(DayNumber n, int branch) noexcept { return n + (branch - DayBranchOf(n) + 12) % 12; }

constexpr int kXiaZhi = 11, kLiQiu = 14, kMangZhong = 10, kXiaoShu = 12, kDongZhi = 23;
constexpr int kJiuDays = 9;

std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string DayOfPeriod(const PeriodDay& p) { return std::string(p.Name) + "第" + std::to_string(p.Day) + "天"; }

}  // namespace

// The header's ForEachMoonPhase reads the table through these two functions; entry must be below
// MoonPhaseCount().
std::int64_t detail::MoonPhaseMinute(std::size_t entry) noexcept { return detail::kMoonPhaseMinutes[entry]; }
std::size_t detail::MoonPhaseCount() noexcept { return detail::kMoonPhaseMinutes.size(); }

std::string_view MoonPhaseOfDay::Name() const noexcept {
  // The enum's order must match the rows of kMoonPhaseNames.
  const auto& names = kMoonPhaseNames[static_cast<std::size_t>(Quarter)];
  return OnPhase ? names.AtPhase : names.Following;
}
int MoonPhaseOfDay::Hour() const noexcept {
  return static_cast<int>((Minute - std::int64_t{DayOfMinute(Minute)} * kMinutesPerDay) / 60);
}
int MoonPhaseOfDay::MinuteOfHour() const noexcept {
  return static_cast<int>((Minute - std::int64_t{DayOfMinute(Minute)} * kMinutesPerDay) % 60);
}
DayNumber MoonPhaseMoment::Day() const noexcept { return DayOfMinute(Minute); }

DayNumber FirstMoonPhaseDay() noexcept { return DayOfMinute(detail::kMoonPhaseMinutes.front()); }
DayNumber LastMoonPhaseDay() noexcept { return DayOfMinute(detail::kMoonPhaseMinutes.back()); }

std::optional<MoonPhaseOfDay> MoonPhaseOf(DayNumber n) noexcept {
  if (n < FirstMoonPhaseDay() || n > LastMoonPhaseDay()) return std::nullopt;
  const auto& t = detail::kMoonPhaseMinutes;
  const std::size_t next = FirstPhaseFrom(n);  // [1, size): the first entry lies on the first day
  // Phases lie at least six days apart, so no second one can share the day.
  if (next < t.size() && DayOfMinute(t[next]) == n)
    return MoonPhaseOfDay{static_cast<MoonQuarter>(next % 4), true, t[next]};
  // Here next is at least 1, because entry 0 falls on the first day and has already returned. With
  // next = 6, entry 5 gives the first quarter and the name 盈凸月.
  return MoonPhaseOfDay{static_cast<MoonQuarter>((next - 1) % 4), false, 0};
}

SanfuOfYear SanfuOf(int year) noexcept {
  // 庚 days recur every ten days, so the third and fourth are 20 and 30 days after the first. In
  // 2021 夏至 on 06-21 was itself 庚, giving 07-11 and 07-21.
  const DayNumber firstGeng = StemOnOrAfter(TermDay(year, kXiaZhi), kGeng);
  return {firstGeng + 20, firstGeng + 30, StemOnOrAfter(TermDay(year, kLiQiu), kGeng)};
}

std::optional<PeriodDay> SanfuDayOf(DayNumber n) noexcept {
  const CivilDate date = CivilDateOf(n);
  if (date.Month < 6 || date.Month > 9) return std::nullopt;  // 初伏 from 07-11 at the earliest, 末伏 ends by 08-26
  const SanfuOfYear fu = SanfuOf(date.Year);
  if (n < fu.Chufu || n > fu.Mofu + 9) return std::nullopt;
  // The latest period is tested first, so each later test needs only a start day. 中伏 takes its
  // length from the gap to 末伏.
  if (n >= fu.Mofu) return PeriodDay{kFuNames[2], n - fu.Mofu + 1, 10, fu.Mofu};
  if (n >= fu.Zhongfu) return PeriodDay{kFuNames[1], n - fu.Zhongfu + 1, fu.Mofu - fu.Zhongfu, fu.Zhongfu};
  return PeriodDay{kFuNames[0], n - fu.Chufu + 1, 10, fu.Chufu};
}

DayNumber ShujiuStartOf(int year) noexcept { return TermDay(year, kDongZhi); }

std::optional<PeriodDay> ShujiuDayOf(DayNumber n) noexcept {
  const CivilDate date = CivilDateOf(n);
  if (date.Month >= 5 && date.Month <= 11) return std::nullopt;  // 九九 ends by mid-March
  // January to April belong to the winter that began in the previous December.
  const DayNumber dongZhi = ShujiuStartOf(date.Month == 12 ? date.Year : date.Year - 1);
  if (n < dongZhi) return std::nullopt;  // December, before this year's 冬至
  const int offset = n - dongZhi;        // [0, ...)
  // This bound also keeps period within kJiuNames.
  if (offset >= kJiuDays * 9) return std::nullopt;
  const int period = offset / kJiuDays;  // [0, 8]
  // Offset 14 gives period 1 and day 14 % 9 + 1 = 6: 二九第6天, with First nine days after 冬至.
  return PeriodDay{kJiuNames[static_cast<std::size_t>(period)], offset % kJiuDays + 1, kJiuDays,
                   dongZhi + period * kJiuDays};
}

MeiOfYear MeiOf(int year) noexcept {
  // The + 1 makes the count start after the term: a 芒种 that is itself a 丙 day puts 入梅 ten days
  // later. In SanfuOf the term's own day counts.
  return {StemOnOrAfter(TermDay(year, kMangZhong) + 1, kBing), BranchOnOrAfter(TermDay(year, kXiaoShu) + 1, kWei)};
}

std::string_view MeiDayOf(DayNumber n) noexcept {
  const CivilDate date = CivilDateOf(n);
  if (date.Month < 5 || date.Month > 8) return {};  // 入梅 in June, 出梅 in July
  const MeiOfYear mei = MeiOf(date.Year);
  if (n == mei.RuMei) return kRuMeiName;
  if (n == mei.ChuMei) return kChuMeiName;
  return {};
}

int IsoWeekOf(DayNumber n) noexcept {
  // The week's Thursday decides its year; the weekday number runs 1 = Sunday .. 7 = Saturday.
  const int mondayBased = (WeekdayOf(n) + 5) % 7;  // [0, 6], 0 = Monday
  const DayNumber thursday = n - mondayBased + 3;
  // Friday 2021-01-01 has its Thursday on 2020-12-31, 365 days after 2020-01-01, so it falls in
  // week 365 / 7 + 1 = 53.
  const DayNumber firstOfYear = DayNumberOf(CivilDateOf(thursday).Year, 1, 1);
  return (thursday - firstOfYear) / 7 + 1;  // [1, 53]
}

AlmanacDay AlmanacOf(DayNumber n) noexcept {
  // The order must follow AlmanacDay's fields; Fu and Jiu share a type, so swapping them would
  // still compile.
  return {MoonPhaseOf(n), SanfuDayOf(n), ShujiuDayOf(n), MeiDayOf(n), IsoWeekOf(n)};
}

std::string AlmanacDay::PhaseTime() const {
  // Off a phase day Minute is 0 and would read as 00:00.
  if (!Moon || !Moon->OnPhase) return {};
  return TwoDigits(Moon->Hour()) + ":" + TwoDigits(Moon->MinuteOfHour());
}

std::string AlmanacDay::MoonText() const {
  if (!Moon) return {};
  std::string text(Moon->Name());
  if (Moon->OnPhase) text += "（" + PhaseTime() + "）";
  return text;
}

std::string AlmanacDay::WeekText() const { return "第" + std::to_string(Week) + "周"; }
std::string AlmanacDay::FuText() const { return Fu ? DayOfPeriod(*Fu) : std::string(); }
std::string AlmanacDay::JiuText() const { return Jiu ? DayOfPeriod(*Jiu) : std::string(); }

std::string AlmanacDay::Line() const {
  std::string line;
  const auto add = [&line](std::string_view heading, const std::string& text) {
    // Returning before the separator keeps an absent part from leaving a heading or a stray dot.
    if (text.empty()) return;
    // After a closing full-width bracket the bracket's own space is enough.
    if (!line.empty()) line += line.ends_with("）") ? "· " : " · ";
    line += heading;
    line += text;
  };
  add("月相：", MoonText());
  add("三伏：", FuText());
  add("数九：", JiuText());
  add("", std::string(Mei));
  return line;
}

}  // namespace calvox::engine

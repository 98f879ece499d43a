#include "engine/AstronomicalTerms.h"

#include <algorithm>
#include <optional>

#include "engine/DayOptions.h"
#include "engine/SolarTermAstronomy.h"
#include "engine/SolarTermTable.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr std::int64_t kMinutesPerDay = 1440;
// A moment this close to midnight may move to the other day with the error of a predicted ΔT.
constexpr std::int64_t kUncertainMinutes = 2;

constexpr bool OffsetsAreHours() {
  for (const std::int16_t offset : detail::kTermSecondOffsets)
    if (offset < -6 * 3600 || offset > 6 * 3600) return false;
  return true;
}
static_assert(OffsetsAreHours(), "the formula is never more than hours off the sky");
static_assert(detail::kFirstPredictedTermEntry > 24 * (2026 - 1900) &&
              detail::kFirstPredictedTermEntry < static_cast<int>(detail::kTermSecondOffsets.size()));

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The years last computed outside the table: the grid and the command line ask for the
// terms of a year and its neighbours many times in a row.
struct ComputedYear {
  int Year = 0;
  std::array<detail::ComputedTerm, 24> Terms{};
};
constexpr std::size_t kComputedYears = 3;
thread_local std::array<std::optional<ComputedYear>, kComputedYears> tComputedYears;
thread_local std::size_t tNextComputedYear = 0;

bool InTable(int year) noexcept { return year >= detail::kTermTableFirstYear && year <= detail::kTermTableLastYear; }

int TableEntry(int year, int index) noexcept { return 24 * (year - detail::kTermTableFirstYear) + index; }

std::int64_t TableClockSecond(int year, int index) noexcept {
  return 60 * detail::FormulaTermMinute(year, index) +
         detail::kTermSecondOffsets[static_cast<std::size_t>(TableEntry(year, index))];
}

const detail::ComputedTerm& ComputedTermOf(int year, int index) noexcept {
  for (const auto& computed : tComputedYears)
    if (computed && computed->Year == year) return computed->Terms[static_cast<std::size_t>(index)];
  auto& slot = tComputedYears[tNextComputedYear];
  slot = ComputedYear{year, detail::ComputeSolarTermsOfYear(year)};
  tNextComputedYear = (tNextComputedYear + 1) % kComputedYears;
  return slot->Terms[static_cast<std::size_t>(index)];
}

struct TermMinute {
  std::int64_t Minute = 0;
  bool Predicted = false;
};

TermMinute TermMinuteOf(int year, int index) noexcept {
  if (InTable(year))
    return {FloorDiv(TableClockSecond(year, index), 60), TableEntry(year, index) >= detail::kFirstPredictedTermEntry};
  const detail::ComputedTerm& term = ComputedTermOf(year, index);
  return {FloorDiv(term.ClockSecond, 60), term.Predicted};
}

const PublishedTermDay* PublishedDayOf(int year, int index) noexcept {
  for (const PublishedTermDay& row : kPublishedTermDays)
    if (row.Year == year && row.Index == index) return &row;
  return nullptr;
}

}  // namespace

SolarTermMoment AstronomicalSolarTerm(int year, int index) noexcept {
  const TermMinute term = TermMinuteOf(year, index);
  SolarTermMoment moment;
  moment.Minute = term.Minute;
  moment.Day = moment.MomentDay();
  const std::int64_t ofDay = moment.MinuteOfDay();
  moment.Uncertain = term.Predicted && (ofDay < kUncertainMinutes || ofDay >= kMinutesPerDay - kUncertainMinutes);
  if (const PublishedTermDay* published = PublishedDayOf(year, index)) {
    moment.Day = DayNumberOf(published->Day.Year, published->Day.Month, published->Day.Day);
    moment.Published = true;
  }
  return moment;
}

detail::ComputedTerm detail::SolarTermMomentOf(int year, int index, bool withDeltaT) noexcept {
  if (!InTable(year)) return ComputedTermOf(year, index);
  // The table keeps the second; the clock, ΔT and TT follow from it.
  constexpr double kSecondsPerDay = 86400;
  const std::int64_t second = TableClockSecond(year, index);
  const double clock = static_cast<double>(second) / kSecondsPerDay;
  ComputedTerm term;
  term.ClockSecond = second;
  term.Predicted = TableEntry(year, index) >= kFirstPredictedTermEntry;
  term.ClockOffset = ClockOffsetSeconds(clock - 8.0 / 24);
  const double ut = clock - term.ClockOffset / kSecondsPerDay;
  term.TT = ut;
  if (!withDeltaT) return term;
  for (int pass = 0; pass < 2; ++pass) {  // ΔT changes by microseconds over its own size
    term.DeltaT = DeltaTSeconds(term.TT);
    term.TT = ut + term.DeltaT / kSecondsPerDay;
  }
  return term;
}

namespace {

// The days of the last years asked for: a walk over the days asks for its year's terms on
// every day, for the day's own term and for the 节 that opened its month.
struct YearTermDays {
  int Year = 0;
  std::array<DayNumber, 24> Days{};
};
constexpr std::size_t kTermDayYears = 3;
thread_local std::array<std::optional<YearTermDays>, kTermDayYears> tTermDays;
thread_local std::size_t tNextTermDays = 0;

}  // namespace

const std::array<DayNumber, 24>& detail::AstronomicalTermDays(int year) noexcept {
  for (const auto& cached : tTermDays)
    if (cached && cached->Year == year) return cached->Days;
  auto& slot = tTermDays[tNextTermDays];
  slot = YearTermDays{year, {}};
  for (int k = 0; k < 24; ++k) slot->Days[static_cast<std::size_t>(k)] = AstronomicalSolarTerm(year, k).Day;
  tNextTermDays = (tNextTermDays + 1) % kTermDayYears;
  return slot->Days;
}

namespace {

// Days of a table year on which no term falls, [From, Until), from the last look-up that
// found none: most days of a walk fall between the same two terms as the day before.
struct TermlessSpan {
  int Year = 0;
  DayNumber From = 0;
  DayNumber Until = 0;
};
thread_local TermlessSpan tTermless;

}  // namespace

detail::AstronomicalTermOnDay detail::AstronomicalTermOnOrNone(DayNumber n, int year) noexcept {
  // In the table no term leaves its year; far from it ΔT and the calendar's drift move the
  // terms by days, 小寒 even into the year before.
  const bool inTable = InTable(year);
  if (inTable) {
    if (year == tTermless.Year && n >= tTermless.From && n < tTermless.Until) return {year, -1};
    const std::array<DayNumber, 24>& days = AstronomicalTermDays(year);
    TermlessSpan span{year, DayNumberOf(year, 1, 1), DayNumberOf(year + 1, 1, 1)};
    for (int k = 0; k < 24; ++k) {
      const DayNumber day = days[static_cast<std::size_t>(k)];
      if (day == n) return detail::AstronomicalTermOnDay{year, k};
      if (day < n)
        span.From = std::max(span.From, day + 1);
      else
        span.Until = std::min(span.Until, day);
    }
    tTermless = span;
    return {year, -1};
  }
  for (const int y : {year, year + 1, year - 1}) {
    const std::array<DayNumber, 24>& days = AstronomicalTermDays(y);
    int found = -1;
    for (int k = 0; k < 24; ++k) found = days[static_cast<std::size_t>(k)] == n ? k : found;  // no branch: vectorised
    if (found >= 0) return detail::AstronomicalTermOnDay{y, found};
  }
  return {year, -1};
}

}  // namespace calvox::engine

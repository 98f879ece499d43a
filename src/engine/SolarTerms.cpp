#include "engine/SolarTerms.h"

#include <algorithm>
#include <cstdint>

namespace calvox::engine {
namespace {

constexpr std::int64_t kMinutesPerDay = 1440;
// 1900-01-06 02:05, the 小寒 of 1900, in minutes from day 0.
constexpr std::int64_t kBaseMinute = 7 * kMinutesPerDay + 125;
// 525948.76 minutes a year, in hundredths of a minute so that the rounding is exact.
constexpr std::int64_t kYearHundredths = 52594876;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Whole minutes from the base moment to the 小寒 of `year`, rounded to the nearest minute.
// The table's minutes are whole, so rounding the sum is rounding the year's share; a year's
// share ends in k × 0.76 minutes, never in exactly half a minute.
constexpr std::int64_t YearStartMinute(int year) noexcept {
  return kBaseMinute + FloorDiv(kYearHundredths * (year - 1900) + 50, 100);
}

static_assert(YearStartMinute(1900) == kBaseMinute);

}  // namespace

DayNumber SolarTermDay(int year, int index) noexcept {
  const std::int64_t minute = YearStartMinute(year) + SolarTermMinutes[static_cast<std::size_t>(index)];
  return static_cast<DayNumber>(FloorDiv(minute, kMinutesPerDay));
}

std::optional<int> SolarTermIndexOf(DayNumber n) noexcept { return detail::SolarTermIndexOf(n, CivilDateOf(n).Year); }

std::optional<int> detail::SolarTermIndexOf(DayNumber n, int year) noexcept {
  // Only the terms of the day's own Gregorian year can fall on it: 小寒 lies in early January,
  // 冬至 in late December.
  const std::int64_t from = static_cast<std::int64_t>(n) * kMinutesPerDay - YearStartMinute(year);
  const auto it = std::lower_bound(SolarTermMinutes.begin(), SolarTermMinutes.end(), from);
  if (it == SolarTermMinutes.end() || *it >= from + kMinutesPerDay) return std::nullopt;
  return static_cast<int>(it - SolarTermMinutes.begin());
}

std::string_view FindSolarTerm(DayNumber n) noexcept {
  const auto k = SolarTermIndexOf(n);
  return k ? SolarTermNames[static_cast<std::size_t>(*k)] : std::string_view{};
}

void FindSolarTerm(CalendarState& state) { state.SolarTermName = FindSolarTerm(state.QueryDate); }

}  // namespace calvox::engine

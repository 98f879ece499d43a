#include "engine/SolarTerms.h"

#include <array>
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

// The term (if any) whose minutes fall on day d after the year's 小寒 day, for d = -1..367:
// slot d + 1. A day can only hold the term listed for it or for the next slot.
constexpr auto kTermByDay = [] {
  std::array<std::int8_t, 370> terms{};
  terms.fill(-1);
  for (std::size_t k = 0; k < SolarTermMinutes.size(); ++k)
    terms[static_cast<std::size_t>(SolarTermMinutes[k] / kMinutesPerDay + 1)] = static_cast<std::int8_t>(k);
  return terms;
}();

}  // namespace

std::int64_t detail::FormulaTermMinute(int year, int index) noexcept {
  return YearStartMinute(year) + SolarTermMinutes[static_cast<std::size_t>(index)];
}

DayNumber FormulaTermDay(int year, int index) noexcept {
  return static_cast<DayNumber>(FloorDiv(detail::FormulaTermMinute(year, index), kMinutesPerDay));
}

int detail::FormulaTermIndexInYear(DayNumber n, int year) noexcept {
  // Only the terms of the day's own Gregorian year can fall on it: 小寒 lies in early January,
  // 冬至 in late December.
  // The day holds term k when from <= minutes[k] < from + 1440.
  const std::int64_t from = static_cast<std::int64_t>(n) * kMinutesPerDay - YearStartMinute(year);
  const std::int64_t day = FloorDiv(from, kMinutesPerDay);
  if (day < -1 || day > 366) return -1;
  for (std::int64_t slot = day + 1; slot <= day + 2; ++slot) {
    const int k = kTermByDay[static_cast<std::size_t>(slot)];
    if (k >= 0 && SolarTermMinutes[static_cast<std::size_t>(k)] >= from &&
        SolarTermMinutes[static_cast<std::size_t>(k)] < from + kMinutesPerDay)
      return k;
  }
  return -1;
}

}  // namespace calvox::engine

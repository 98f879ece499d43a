#include "engine/ChosenSolarTerms.h"

#include "engine/AstronomicalTerms.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {

DayNumber SolarTermDay(int year, int index, SolarTermMode mode) noexcept {
  return mode == SolarTermMode::Astronomical ? AstronomicalSolarTerm(year, index).Day : FormulaTermDay(year, index);
}

std::optional<int> SolarTermIndexOn(DayNumber n, SolarTermMode mode) noexcept {
  const int year = CivilDateOf(n).Year;
  const int k = mode == SolarTermMode::Astronomical ? detail::AstronomicalTermOnOrNone(n, year).Index
                                                    : detail::FormulaTermIndexInYear(n, year);
  if (k < 0) return std::nullopt;
  return k;
}

std::string_view SolarTermNameOn(DayNumber n, SolarTermMode mode) noexcept {
  const auto k = SolarTermIndexOn(n, mode);
  return k ? SolarTermNames[static_cast<std::size_t>(*k)] : std::string_view{};
}

}  // namespace calvox::engine

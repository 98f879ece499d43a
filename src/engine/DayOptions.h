#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calvox::engine {

// How the solar terms are found: the closed minute formula the calendar has always used, or
// the Sun's apparent longitude as the official almanac computes it.
enum class SolarTermMode : std::uint8_t { Formula, Astronomical };

// Where the year and month stem-branch pairs change: with the lunar year and month, or, as
// the almanacs print them, at 立春 and at each of the twelve 节.
enum class GanzhiMode : std::uint8_t { Lunar, Jieqi };

// The conventions a day's facts are computed under. The defaults are the calendar's own.
struct DayOptions {
  SolarTermMode SolarTerms = SolarTermMode::Formula;
  GanzhiMode Ganzhi = GanzhiMode::Lunar;
  friend constexpr bool operator==(const DayOptions&, const DayOptions&) = default;
};

// The words the settings file and the command line use for the modes.
inline constexpr std::array<std::string_view, 2> kSolarTermModeNames{"formula", "astronomical"};
inline constexpr std::array<std::string_view, 2> kGanzhiModeNames{"lunar", "jieqi"};

constexpr std::string_view NameOf(SolarTermMode mode) noexcept {
  return kSolarTermModeNames[static_cast<std::size_t>(mode)];
}
constexpr std::string_view NameOf(GanzhiMode mode) noexcept { return kGanzhiModeNames[static_cast<std::size_t>(mode)]; }

// The mode a word names, exactly as NameOf writes it; nothing for any other text.
constexpr std::optional<SolarTermMode> SolarTermModeNamed(std::string_view word) noexcept {
  for (std::size_t k = 0; k < kSolarTermModeNames.size(); ++k)
    if (word == kSolarTermModeNames[k]) return static_cast<SolarTermMode>(k);
  return std::nullopt;
}
constexpr std::optional<GanzhiMode> GanzhiModeNamed(std::string_view word) noexcept {
  for (std::size_t k = 0; k < kGanzhiModeNames.size(); ++k)
    if (word == kGanzhiModeNames[k]) return static_cast<GanzhiMode>(k);
  return std::nullopt;
}

static_assert(SolarTermModeNamed(NameOf(SolarTermMode::Astronomical)) == SolarTermMode::Astronomical);
static_assert(GanzhiModeNamed(NameOf(GanzhiMode::Jieqi)) == GanzhiMode::Jieqi);
static_assert(!SolarTermModeNamed("Formula") && !GanzhiModeNamed(""));

}  // namespace calvox::engine

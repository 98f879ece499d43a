#pragma once
#include <cstdint>

namespace calvox::engine {

// A colour as the view's labels take it; the engine decides colours, the view paints them.
struct Rgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The cell colours of the month grid.
inline constexpr Rgb kBlack{0, 0, 0};              // day numbers and annotations after the reset; 中元节
inline constexpr Rgb kWhite{255, 255, 255};        // back colour of a cell
inline constexpr Rgb kHighlight{192, 192, 255};    // back colour of the selected cell
inline constexpr Rgb kRed{255, 0, 0};              // Sundays, holidays, lunar festivals
inline constexpr Rgb kBlue{0, 0, 255};             // Gregorian festival texts and their day numbers
inline constexpr Rgb kGreen{0, 128, 0};            // Saturdays not already red
inline constexpr Rgb kSolarTermColour{0, 0, 192};  // solar-term texts: the grid's cells and the panel's Label12

// The weekend over a day's colour: Sunday is red whatever else the day is, Saturday green
// unless the day is already red. Weekday numbers run 1 = Sunday .. 7 = Saturday.
constexpr Rgb WithWeekendColour(Rgb colour, int weekday) noexcept {
  if (weekday == 1) return kRed;
  if (weekday == 7 && colour != kRed) return kGreen;
  return colour;
}

// The colour of a weekday's name and of a plain day's number.
constexpr Rgb WeekdayColourOf(int weekday) noexcept { return WithWeekendColour(kBlack, weekday); }

}  // namespace calvox::engine

#pragma once

namespace calvox::engine::detail {

// The Moon against the Sun, for the generators of the compiled lunar tables: the new moons
// that begin the lunar months and the four principal phases are found by the one search
// below. Times are TT days from day 0, as in SolarTermAstronomy.h.

// The Moon's apparent geocentric ecliptic longitude of date, in radians [0, 2π): ERFA's
// eraMoon98 (Simon et al. 1994, about 3″), taken where the Moon was when its light left it.
// The annual aberration that the Sun gets is, for a body that moves with the Earth, cancelled
// by the Earth's own motion during that light time, so it is left out.
double ApparentLunarLongitude(double tt) noexcept;

// The Moon's apparent longitude less the Sun's, in radians (−π, π].
double LunarElongation(double tt) noexcept;

// The moment at which the elongation reaches `quarter` × 90° (0 朔, 1 上弦, 2 望, 3 下弦),
// searched from `guess` (within a few days of it, as the mean lunation gives it); NaN when
// the search does not settle.
double MoonPhaseMoment(double guess, int quarter) noexcept;

// The mean lunation: Meeus's mean new moon of lunation k = 0 (2000-01-06 18:14 TT) and the
// mean synodic month, which place any phase within a day of the true one.
inline constexpr double kMeanNewMoonJulianDate = 2451550.09766;
inline constexpr double kMeanSynodicMonth = 29.530588861;

}  // namespace calvox::engine::detail

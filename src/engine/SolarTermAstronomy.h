#pragma once
#include <array>
#include <cstdint>

namespace calvox::engine::detail {

// The solar terms as the sky has them: the moment the Sun's apparent geocentric ecliptic
// longitude of date (nutation and aberration included) reaches the term's multiple of 15°.
// ERFA gives the Earth's position (eraEpv00), precession-nutation (IAU 2006/2000A) and the
// leap seconds; nothing here is an ephemeris of its own.
//
// Times are days from day 0 (1899-12-30 00:00) on the scale each function names:
//   TT     terrestrial time, the time of the ephemeris;
//   UT     universal time, TT − ΔT;
//   clock  the civil time the calendar counts days in: Beijing standard time (UT+8) from
//          1929, Beijing local mean time (UT+7:45:40, 116°25′ E) before, as the almanacs of
//          those years were computed.

inline constexpr double kDayZeroJulianDate = 2415018.5;  // 1899-12-30 00:00

// Nutation by the full IAU 2000A series or by its truncation IAU 2000B (1 mas, a
// twentieth of the cost).
enum class Nutation { Full, Truncated };

// The Sun's apparent longitude of date at TT `tt`, in radians [0, 2π).
double ApparentSolarLongitude(double tt, Nutation nutation = Nutation::Full) noexcept;

// ΔT = TT − UT in seconds at TT `tt`: from ERFA's leap-second table (TT − UTC = 32.184 s +
// TAI − UTC) where eraDat vouches for it (1960 to its release year + 5), from the
// Espenak–Meeus (2006) polynomials outside.
double DeltaTSeconds(double tt) noexcept;

// Whether ΔT at TT `tt` is a prediction: after the leap-second table's last vouched year.
bool DeltaTIsPredicted(double tt) noexcept;

// Clock time minus UT at UT `ut`, in seconds.
double ClockOffsetSeconds(double ut) noexcept;

// The moment of solar term `index` (0 = 小寒 .. 23 = 冬至, the order of SolarTermNames) of
// Gregorian year `year`, in clock time, in whole seconds from day 0 (rounded down), and
// whether its ΔT was predicted.
struct ComputedTerm {
  std::int64_t ClockSecond = 0;
  bool Predicted = false;
  double TT = 0;           // the moment in TT, days from day 0
  double DeltaT = 0;       // ΔT used, seconds
  double ClockOffset = 0;  // clock time minus UT, seconds
};
ComputedTerm ComputeSolarTerm(int year, int index) noexcept;

// All 24 terms of `year` at a tenth of the cost, within a tenth of a second of
// ComputeSolarTerm: the truncated nutation, and each term's search starting from the one
// before. The run time's way for the years outside the compiled table.
std::array<ComputedTerm, 24> ComputeSolarTermsOfYear(int year) noexcept;

}  // namespace calvox::engine::detail

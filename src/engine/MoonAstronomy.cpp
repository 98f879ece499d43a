#include "engine/MoonAstronomy.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

#include "engine/SolarTermAstronomy.h"

namespace calvox::engine::detail {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kTwoPi = 6.283185307179586476925287;

double Wrapped(double angle) noexcept {  // into (−π, π]
  angle = std::fmod(angle, kTwoPi);
  if (angle > kTwoPi / 2) angle -= kTwoPi;
  if (angle <= -kTwoPi / 2) angle += kTwoPi;
  return angle;
}

}  // namespace

double ApparentLunarLongitude(double tt) noexcept {
  double pv[2][3];
  eraMoon98(kDayZeroJulianDate, tt, pv);
  const double lightTime = eraPm(pv[0]) * ERFA_AULT / kSecondsPerDay;  // days, about 1.3 s
  eraMoon98(kDayZeroJulianDate, tt - lightTime, pv);
  double dpsi = 0, deps = 0, epsa = 0;
  double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
  eraPn06a(kDayZeroJulianDate, tt, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
  double ofDate[3];
  eraRxp(rbpn, pv[0], ofDate);
  const double eps = epsa + deps;
  const double y = std::cos(eps) * ofDate[1] + std::sin(eps) * ofDate[2];
  return eraAnp(std::atan2(y, ofDate[0]));
}

double LunarElongation(double tt) noexcept { return Wrapped(ApparentLunarLongitude(tt) - ApparentSolarLongitude(tt)); }

double MoonPhaseMoment(double guess, int quarter) noexcept {
  const double target = quarter * kTwoPi / 4;
  double t0 = guess;
  double e0 = Wrapped(target - LunarElongation(t0));
  double rate = kTwoPi / kMeanSynodicMonth;  // radians a day, on average
  double t = t0 + e0 / rate;
  for (int step = 0; step < 30; ++step) {
    const double e = Wrapped(target - LunarElongation(t));
    if (t != t0 && e != e0) rate = (e0 - e) / (t - t0);  // secant: the elongation's slope here
    t0 = t;
    e0 = e;
    const double dt = e / rate;
    t += dt;
    if (std::fabs(dt) * kSecondsPerDay < 1e-3) return t;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace calvox::engine::detail

#include "engine/SolarTermAstronomy.h"

#include <dlfcn.h>
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/DayNumber.h"
#include "engine/SolarTerms.h"

namespace calvox::engine::detail {
namespace {

// ERFA is opened when it is first needed rather than linked: only the years outside the
// compiled table and ΔT need it, and the command line's quick paths (a status bar starts
// `calvox day` every minute) should not pay for loading and binding it.
struct ErfaFunctions {
  decltype(&::eraAb) Ab = nullptr;
  decltype(&::eraAnp) Anp = nullptr;
  decltype(&::eraDat) Dat = nullptr;
  decltype(&::eraEpv00) Epv00 = nullptr;
  decltype(&::eraJd2cal) Jd2cal = nullptr;
  decltype(&::eraNut00b) Nut00b = nullptr;
  decltype(&::eraPn) Pn = nullptr;
  decltype(&::eraPn06) Pn06 = nullptr;
  decltype(&::eraPn06a) Pn06a = nullptr;
  decltype(&::eraRxp) Rxp = nullptr;
};

template <typename F>
bool Bind(void* library, const char* name, F& function) noexcept {
  function = reinterpret_cast<F>(::dlsym(library, name));
  return function != nullptr;
}

ErfaFunctions OpenErfa() noexcept {
  ErfaFunctions f;
  void* library = ::dlopen(CALVOX_ERFA_SONAME, RTLD_NOW | RTLD_LOCAL);
  const bool bound = library != nullptr && Bind(library, "eraAb", f.Ab) && Bind(library, "eraAnp", f.Anp) &&
                     Bind(library, "eraDat", f.Dat) && Bind(library, "eraEpv00", f.Epv00) &&
                     Bind(library, "eraJd2cal", f.Jd2cal) && Bind(library, "eraNut00b", f.Nut00b) &&
                     Bind(library, "eraPn", f.Pn) && Bind(library, "eraPn06", f.Pn06) &&
                     Bind(library, "eraPn06a", f.Pn06a) && Bind(library, "eraRxp", f.Rxp);
  if (!bound) {
    // The package depends on it; without it no sky's term can be given at all.
    const char* reason = ::dlerror();
    std::fprintf(stderr, "calvox: the solar terms of the sky need %s: %s\n", CALVOX_ERFA_SONAME,
                 reason != nullptr ? reason : "it cannot be loaded");
    std::exit(1);
  }
  return f;
}

const ErfaFunctions& Erfa() noexcept {
  static const ErfaFunctions functions = OpenErfa();
  return functions;
}

constexpr double kSecondsPerDay = 86400.0;
constexpr double kTwoPi = 6.283185307179586476925287;

// Beijing standard time from 1929-01-01 00:00 (clock), that is 1928-12-31 16:00 UT.
constexpr double kStandardTimeFromUt = DayNumberOf(1929, 1, 1) - 8.0 / 24.0;
constexpr double kStandardTimeOffset = 8 * 3600.0;
constexpr double kLocalMeanTimeOffset = 7 * 3600.0 + 45 * 60.0 + 40.0;  // 116°25′ E

// Espenak & Meeus, "Five Millennium Canon of Solar Eclipses" (NASA TP-2006-214141),
// ΔT in seconds for the decimal year y.
double EspenakMeeusDeltaT(double y) noexcept {
  const auto poly = [](double t, std::initializer_list<double> c) {
    double sum = 0;
    double power = 1;
    for (double k : c) {
      sum += k * power;
      power *= t;
    }
    return sum;
  };
  if (y < -500) {
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u;
  }
  if (y < 500) return poly(y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
  if (y < 1600)
    return poly((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
  if (y < 1700) return poly(y - 1600, {120, -0.9808, -0.01532, 1.0 / 7129});
  if (y < 1800) return poly(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000});
  if (y < 1860)
    return poly(y - 1800,
                {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
  if (y < 1900) return poly(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174});
  if (y < 1920) return poly(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  if (y < 1941) return poly(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
  if (y < 1961) return poly(y - 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547});
  if (y < 1986) return poly(y - 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718});
  if (y < 2005) return poly(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  if (y < 2050) return poly(y - 2000, {62.92, 0.32217, 0.005589});
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

double DecimalYear(double day) noexcept {
  return 2000.0 + (day - 36525.0 + 0.5) / 365.2425;
}  // day 36525 - 0.5: 2000-01-01 00:00

// TAI − UTC where the leap-second table vouches for it.
bool LeapSeconds(double utc, double* taiMinusUtc) noexcept {
  const ErfaFunctions& erfa = Erfa();
  int iy = 0, im = 0, id = 0;
  double fd = 0;
  if (erfa.Jd2cal(kDayZeroJulianDate, utc, &iy, &im, &id, &fd) != 0) return false;
  return erfa.Dat(iy, im, id, fd, taiMinusUtc) == 0;
}

double Wrapped(double angle) noexcept {
  // into (−π, π]
  angle = std::fmod(angle, kTwoPi);
  if (angle > kTwoPi / 2) angle -= kTwoPi;
  if (angle <= -kTwoPi / 2) angle += kTwoPi;
  return angle;
}

}  // namespace

namespace {

// The Sun's apparent longitude of date and how fast it grows, radians and radians a day.
struct SunOfDate {
  double Longitude = 0;
  double Rate = 0;
};

// The general precession in longitude, radians a day (5028.8″ a century): the ecliptic of
// date turns against the fixed frame the Earth's velocity is given in.
constexpr double kPrecessionRate = 5028.796195 / 36525.0 * ERFA_DAS2R;

SunOfDate SunAt(double tt, Nutation nutation) noexcept {
  const ErfaFunctions& erfa = Erfa();
  // TDB and TT differ by under 2 ms, which moves the Sun by a thousandth of an arcsecond.
  const double jd1 = kDayZeroJulianDate;
  const double jd2 = tt;
  double pvh[2][3];
  double pvb[2][3];
  erfa.Epv00(jd1, jd2, pvh, pvb);

  // The Sun seen from the geocentre: minus the Earth's heliocentric position. The Sun moves
  // so little about the barycentre during the light's 8 minutes that the light time changes
  // nothing; the Earth's motion does, as aberration.
  double toSun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  double sunMotion[3] = {-pvh[1][0], -pvh[1][1], -pvh[1][2]};
  double distance = 0;
  double direction[3];
  erfa.Pn(toSun, &distance, direction);
  double velocity[3];  // the Earth's barycentric velocity in units of c
  double speed2 = 0;
  for (int i = 0; i < 3; ++i) {
    velocity[i] = pvb[1][i] / ERFA_DC;
    speed2 += velocity[i] * velocity[i];
  }
  double apparent[3];
  erfa.Ab(direction, velocity, distance, std::sqrt(1.0 - speed2), apparent);

  // To the true equator and equinox of date, then about the equinox by the true obliquity
  // onto the ecliptic of date. The truncated series (IAU 2000B) is within a milliarcsecond
  // of the full one, which moves a term by 0.03 s.
  double dpsi = 0, deps = 0, epsa = 0;
  double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
  double nutationRate = 0;  // of the longitude, radians a day
  if (nutation == Nutation::Full) {
    erfa.Pn06a(jd1, jd2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
  } else {
    erfa.Nut00b(jd1, jd2, &dpsi, &deps);
    erfa.Pn06(jd1, jd2, dpsi, deps, &epsa, rb, rp, rbp, rn, rbpn);
    // The fortnightly terms move the longitude by up to 0.2″ a day, a twenty-thousandth of
    // the Sun's motion: enough to matter for a step of hours.
    constexpr double kHour = 1.0 / 24;
    double dpsiLater = 0, depsLater = 0;
    erfa.Nut00b(jd1, jd2 + kHour, &dpsiLater, &depsLater);
    nutationRate = (dpsiLater - dpsi) / kHour;
  }
  const double eps = epsa + deps;
  const double c = std::cos(eps);
  const double s = std::sin(eps);
  double ofDate[3];
  erfa.Rxp(rbpn, apparent, ofDate);
  SunOfDate sun;
  sun.Longitude = erfa.Anp(std::atan2(c * ofDate[1] + s * ofDate[2], ofDate[0]));

  // The rate from the geometric motion, with the equinox's precession and (truncated only,
  // where the search uses it) the nutation's; the change of aberration moves it by a few
  // millionths.
  double position[3], motion[3];
  erfa.Rxp(rbpn, toSun, position);
  erfa.Rxp(rbpn, sunMotion, motion);
  const double x = position[0], y = c * position[1] + s * position[2];
  const double vx = motion[0], vy = c * motion[1] + s * motion[2];
  sun.Rate = (x * vy - y * vx) / (x * x + y * y) + kPrecessionRate + nutationRate;
  return sun;
}

}  // namespace

double ApparentSolarLongitude(double tt, Nutation nutation) noexcept { return SunAt(tt, nutation).Longitude; }

double DeltaTSeconds(double tt) noexcept {
  double taiMinusUtc = 0;
  // ΔT is about a minute here; the table's steps are whole days apart, so a first guess of
  // the UTC day is good enough to pick the entry.
  if (LeapSeconds(tt - 69.0 / kSecondsPerDay, &taiMinusUtc)) return ERFA_TTMTAI + taiMinusUtc;
  return EspenakMeeusDeltaT(DecimalYear(tt));
}

bool DeltaTIsPredicted(double tt) noexcept {
  double taiMinusUtc = 0;
  return !LeapSeconds(tt - 69.0 / kSecondsPerDay, &taiMinusUtc) && DecimalYear(tt) > 1960;
}

double ClockOffsetSeconds(double ut) noexcept {
  return ut >= kStandardTimeFromUt ? kStandardTimeOffset : kLocalMeanTimeOffset;
}

namespace {

double TargetLongitude(int index) noexcept {
  // 小寒 at 285°, each term 15° on.
  return std::fmod(285.0 + 15.0 * index, 360.0) * ERFA_DD2R;
}

// The formula's moment, which is within hours of the Sun's, as TT days.
double FormulaMoment(int year, int index) noexcept {
  return static_cast<double>(FormulaTermMinute(year, index)) / 1440.0 - 8.0 / 24.0;
}

ComputedTerm TermAt(double t) noexcept {
  const double deltaT = DeltaTSeconds(t);
  const double ut = t - deltaT / kSecondsPerDay;
  const double offset = ClockOffsetSeconds(ut);
  const double clock = ut + offset / kSecondsPerDay;
  return {static_cast<std::int64_t>(std::floor(clock * kSecondsPerDay)), DeltaTIsPredicted(t), t, deltaT, offset};
}

// Newton's steps on the longitude from `guess`. A step of at most this many seconds leaves
// under 0.05 s: the rate is within a few millionths of the apparent longitude's, and the
// longitude bends by 0.04 s over an hour. So a guess within the hour costs one position.
constexpr double kFinalStepSeconds = 3600;

double QuickTermMoment(int index, double guess) noexcept {
  const double target = TargetLongitude(index);
  double t = guess;
  for (int step = 0; step < 20; ++step) {
    const SunOfDate sun = SunAt(t, Nutation::Truncated);
    const double dt = Wrapped(target - sun.Longitude) / sun.Rate;
    t += dt;
    if (std::fabs(dt) * kSecondsPerDay <= kFinalStepSeconds) break;
  }
  return t;
}

}  // namespace

ComputedTerm ComputeSolarTerm(int year, int index) noexcept {
  const double target = TargetLongitude(index);
  double t0 = FormulaMoment(year, index);
  double e0 = Wrapped(target - ApparentSolarLongitude(t0, Nutation::Full));
  double rate = kTwoPi / 365.2422;  // radians a day
  double t = t0 + e0 / rate;
  for (int step = 0; step < 20; ++step) {
    const double e = Wrapped(target - ApparentSolarLongitude(t, Nutation::Full));
    if (t != t0 && e != e0) rate = (e0 - e) / (t - t0);  // secant: the longitude's slope here
    t0 = t;
    e0 = e;
    const double dt = e / rate;
    t += dt;
    if (std::fabs(dt) * kSecondsPerDay < 1e-3) break;
  }
  return TermAt(t);
}

std::array<ComputedTerm, 24> ComputeSolarTermsOfYear(int year) noexcept {
  std::array<ComputedTerm, 24> terms{};
  // The sky's moment runs ahead of or behind the formula's by an amount that changes
  // steadily from term to term: the last two terms' leads, carried on, make the next term's
  // guess.
  double lead = 0;
  double leadChange = 0;
  for (int k = 0; k < 24; ++k) {
    const double formula = FormulaMoment(year, k);
    const double t = QuickTermMoment(k, formula + lead + leadChange);
    if (k > 0) leadChange = t - formula - lead;
    lead = t - formula;
    terms[static_cast<std::size_t>(k)] = TermAt(t);
  }
  return terms;
}

}  // namespace calvox::engine::detail

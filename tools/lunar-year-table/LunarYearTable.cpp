#include "LunarYearTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/DayNumber.h"
#include "engine/MoonAstronomy.h"
#include "engine/PublishedLunarMonths.h"
#include "engine/SolarTermAstronomy.h"

namespace calvox::tools {
namespace {

using engine::detail::kDayZeroJulianDate;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kUtc8 = 8.0 / 24.0;
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2101;
// A new moon this close to midnight on a predicted ΔT has its day decided by the prediction,
// not by the sky: the published calendar decides it. Three minutes take in exactly the new
// moons the Hong Kong Observatory footnotes (2057, 2089, 2097); where ΔT is known the
// computation is good to seconds and decides by itself.
constexpr double kNearMidnightSeconds = 180.0;

// The new moon of lunation k (k = 0 near 2000-01-06), in TT days from day 0.
double NewMoon(int k) {
  const double t = engine::detail::MoonPhaseMoment(
      engine::detail::kMeanNewMoonJulianDate + engine::detail::kMeanSynodicMonth * k - kDayZeroJulianDate, 0);
  if (std::isnan(t)) throw std::runtime_error("a new moon that does not converge");
  return t;
}

// A moment in TT as the civil day in UTC+8 and the seconds after that day's midnight.
struct CivilMoment {
  std::int32_t Day = 0;
  double Seconds = 0;
};
CivilMoment InUtc8(double tt, double deltaTSeconds) noexcept {
  const double clock = tt - deltaTSeconds / kSecondsPerDay + kUtc8;
  const double day = std::floor(clock);
  return {static_cast<std::int32_t>(day), (clock - day) * kSecondsPerDay};
}

bool NearMidnight(const ComputedLunarMonth& m) noexcept {
  return m.DeltaTPredicted && std::min(m.NewMoonSeconds, kSecondsPerDay - m.NewMoonSeconds) < kNearMidnightSeconds;
}

struct Term {
  std::int32_t Day = 0;
  bool WinterSolstice = false;
};

}  // namespace

std::vector<ComputedLunarMonth> ComputeLunarMonths() {
  // New moons from late 1899 to early 2103: the months of the 冬至 years that hold lunar
  // 1900 .. 2101, with one new moon beyond.
  const int firstK = static_cast<int>(
      std::floor((engine::DayNumberOf(1899, 10, 1) + kDayZeroJulianDate - engine::detail::kMeanNewMoonJulianDate) /
                 engine::detail::kMeanSynodicMonth));
  const int lastK = static_cast<int>(
      std::ceil((engine::DayNumberOf(2103, 3, 1) + kDayZeroJulianDate - engine::detail::kMeanNewMoonJulianDate) /
                engine::detail::kMeanSynodicMonth));
  std::vector<ComputedLunarMonth> months;
  for (int k = firstK; k <= lastK; ++k) {
    const double tt = NewMoon(k);
    const CivilMoment m = InUtc8(tt, engine::detail::DeltaTSeconds(tt));
    ComputedLunarMonth month;
    month.Start = m.Day;
    month.NewMoonSeconds = m.Seconds;
    month.DeltaTPredicted = engine::detail::DeltaTIsPredicted(tt);
    months.push_back(month);
  }
  for (std::size_t i = 0; i + 1 < months.size(); ++i)
    if (months[i + 1].Start - months[i].Start < 29 || months[i + 1].Start - months[i].Start > 30)
      throw std::runtime_error("new moons not 29 or 30 days apart");

  // The published months hold over the computation, and only those near midnight may be
  // undecided by it.
  for (const engine::PublishedLunarMonth& row : engine::kPublishedLunarMonths) {
    const std::int32_t day = engine::DayNumberOf(row.Start.Year, row.Start.Month, row.Start.Day);
    auto it = std::find_if(months.begin(), months.end(),
                           [&](const ComputedLunarMonth& m) { return std::abs(m.Start - day) <= 1; });
    if (it == months.end()) throw std::runtime_error("a published month without a new moon near it");
    if (row.NearMidnight != NearMidnight(*it))
      throw std::runtime_error("a published month's near-midnight mark does not match its new moon");
    it->Start = day;
    it->Published = true;
  }
  for (const ComputedLunarMonth& m : months) {
    if (NearMidnight(m) && !m.Published) {
      const auto date = engine::CivilDateOf(m.Start);
      throw std::runtime_error("a new moon within a minute of midnight on " + std::to_string(date.Year) + "-" +
                               std::to_string(date.Month) + "-" + std::to_string(date.Day) + " has no published day");
    }
  }

  // The twelve 中气 of each year (odd term indices, 大寒 .. 冬至) in UTC+8.
  std::vector<Term> terms;
  for (int year = 1899; year <= 2102; ++year)
    for (int index = 1; index < 24; index += 2) {
      const auto t = engine::detail::ComputeSolarTerm(year, index);
      terms.push_back({InUtc8(t.TT, t.DeltaT).Day, index == 23});
    }
  const auto monthHolding = [&](std::int32_t day) -> std::size_t {
    for (std::size_t i = 0; i + 1 < months.size(); ++i)
      if (months[i].Start <= day && day < months[i + 1].Start) return i;
    throw std::runtime_error("a 中气 outside the new moons");
  };
  const auto holdsMajorTerm = [&](std::size_t i) {
    return std::any_of(terms.begin(), terms.end(),
                       [&](const Term& t) { return months[i].Start <= t.Day && t.Day < months[i + 1].Start; });
  };

  // The month that holds 冬至 is the eleventh. From one eleventh month to the next there are
  // 12 months, or 13, of which the first without a 中气 is the leap month and repeats the
  // number of the month before it.
  std::vector<std::size_t> elevenths;
  for (const Term& t : terms)
    if (t.WinterSolstice) elevenths.push_back(monthHolding(t.Day));
  for (std::size_t s = 0; s + 1 < elevenths.size(); ++s) {
    const std::size_t from = elevenths[s];
    const std::size_t to = elevenths[s + 1];
    if (to - from != 12 && to - from != 13) throw std::runtime_error("a 冬至 year of neither 12 nor 13 months");
    bool leapTaken = to - from == 12;
    int number = 11;
    months[from].Number = 11;
    for (std::size_t i = from + 1; i < to; ++i) {
      if (!leapTaken && !holdsMajorTerm(i)) {
        months[i].Number = number;
        months[i].Leap = true;
        leapTaken = true;
        continue;
      }
      number = number % 12 + 1;
      months[i].Number = number;
    }
    if (!leapTaken) throw std::runtime_error("a 13-month 冬至 year without a month lacking a 中气");
    if (number % 12 + 1 != 11) throw std::runtime_error("the months of a 冬至 year do not end before the eleventh");
  }

  // A lunar year runs from one 正月 to the next; it takes the Gregorian year its 正月 begins in.
  std::vector<ComputedLunarMonth> result;
  int year = 0;
  bool complete = false;
  for (std::size_t i = elevenths.front(); i + 1 < months.size() && i < elevenths.back(); ++i) {
    ComputedLunarMonth m = months[i];
    if (m.Number == 1 && !m.Leap) year = engine::CivilDateOf(m.Start).Year;
    if (year < kFirstYear) continue;
    if (year > kLastYear) {
      complete = true;
      break;
    }
    m.Year = year;
    m.Length = months[i + 1].Start - m.Start;
    result.push_back(m);
  }
  if (!complete || result.empty() || result.front().Start != engine::kFirstLunarDay)
    throw std::runtime_error("the months do not cover lunar 1900 .. 2101");
  return result;
}

std::string GenerateLunarYearTable() {
  const std::vector<ComputedLunarMonth> months = ComputeLunarMonths();
  std::vector<std::uint32_t> codes(kLastYear - kFirstYear + 1, 0);
  std::vector<int> counts(codes.size(), 0);
  for (const ComputedLunarMonth& m : months) {
    const auto i = static_cast<std::size_t>(m.Year - kFirstYear);
    if (m.Leap) codes[i] |= static_cast<std::uint32_t>(m.Number) << 16;
    codes[i] = (codes[i] & 0xF0000U) | ((codes[i] & 0x1FFFU) << 1) | (m.Length == 30 ? 1U : 0U);
    ++counts[i];
  }
  for (std::size_t i = 0; i < codes.size(); ++i)
    if ((counts[i] == 13) != (codes[i] >= 4095) || counts[i] < 12 || counts[i] > 13)
      throw std::runtime_error("a year code that does not read back as its months");

  std::string out =
      "// Generated by tools/lunar-year-table (tools/generate-lunar-year-table): the lunar months\n"
      "// computed by the rules of the official calendar (GB/T 33661-2017) from ERFA's Moon\n"
      "// (eraMoon98) and the Sun of SolarTermAstronomy.cpp, with the published months of\n"
      "// PublishedLunarMonths.h. Do not edit: regenerate, and the test that regenerates it\n"
      "// compares the result with this file. Tables.h describes the codes.\n"
      "#pragma once\n"
      "#include <array>\n"
      "#include <cstdint>\n"
      "\n"
      "namespace calvox::engine {\n"
      "\n"
      "// One code per lunar year 1900..2101.\n"
      "inline constexpr std::array<std::uint32_t, " +
      std::to_string(codes.size()) + "> LunarYearCodes{\n";
  char buffer[32];
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i % 10 == 0) out += "   ";
    std::snprintf(buffer, sizeof buffer, " 0x%05X,", static_cast<unsigned>(codes[i]));
    out += buffer;
    if (i % 10 == 9 || i + 1 == codes.size()) {
      std::snprintf(buffer, sizeof buffer, "  // %zu\n", static_cast<std::size_t>(kFirstYear) + i / 10 * 10);
      out += buffer;
    }
  }
  out += "};\n\n}  // namespace calvox::engine\n";
  return out;
}

}  // namespace calvox::tools

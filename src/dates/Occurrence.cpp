#include "dates/Occurrence.h"

#include <algorithm>

#include "engine/LunarConversion.h"
#include "engine/MonthGrid.h"
#include "engine/Tables.h"

namespace calvox::dates {
namespace {

using engine::DayNumber;

bool IsGregorianLeapYear(int year) noexcept { return engine::DaysInMonth(2, year) == 29; }

// The lunar year day n belongs to, for a day of the supported range.
std::optional<int> LunarYearOf(DayNumber n) noexcept {
  const auto lunar = engine::LunarDateOf(n);
  if (!lunar) return std::nullopt;
  return lunar->Year;
}

// The first year whose occurrence can fall on or after day n: the year of n itself (a
// Gregorian year, or the lunar year for lunar dates, clamped to the table).
int YearAround(const PersonalDate& date, DayNumber n) noexcept {
  if (date.Calendar == CalendarKind::Solar) return engine::CivilDateOf(n).Year;
  if (n < engine::kFirstLunarDay) return engine::kFirstLunarYear;
  if (n > engine::kLastLunarDay) return engine::kLastLunarYear + 1;
  return *LunarYearOf(n);
}

int LastYear(const PersonalDate& date) noexcept {
  return date.Calendar == CalendarKind::Solar ? kFirstYearMax : engine::kLastLunarYear;
}

}  // namespace

std::optional<DayNumber> DayIn(const PersonalDate& date, int year) noexcept {
  if (date.Month < 1 || date.Month > 12 || date.Day < 1) return std::nullopt;
  if (date.Calendar == CalendarKind::Solar) {
    if (year < kFirstYearMin || year > kFirstYearMax) return std::nullopt;
    int day = date.Day;
    if (date.Month == 2 && day == 29 && !IsGregorianLeapYear(year)) day = 28;
    if (!engine::IsValidDate(year, date.Month, day)) return std::nullopt;
    return engine::DayNumberOf(year, date.Month, day);
  }
  if (date.Day > 30) return std::nullopt;
  // A leap-month date falls in the ordinary month of a year without that leap month; a
  // day 30 on the 29th of a 29-day month.
  for (const bool leap : {date.Leap, false}) {
    const engine::LunarMonthNumber month{date.Month, leap};
    if (const auto day = engine::DayNumberOf(engine::LunarYmd{year, month, date.Day})) return day;
    if (const auto day29 = engine::DayNumberOf(engine::LunarYmd{year, month, 29}); day29 && date.Day == 30)
      return day29;
  }
  return std::nullopt;
}

std::optional<Occurrence> NextOccurrence(const PersonalDate& date, DayNumber from) {
  int year = YearAround(date, from);
  if (date.FirstYear) year = std::max(year, *date.FirstYear);
  // The occurrence of the year around `from` may lie before it; the next year's does not.
  for (const int last = std::min(year + 1, LastYear(date)); year <= last; ++year) {
    const auto day = DayIn(date, year);
    if (day && *day >= from) return Occurrence{*day, year};
  }
  return std::nullopt;
}

std::vector<Occurrence> OccurrencesBetween(const PersonalDate& date, DayNumber from, DayNumber to) {
  std::vector<Occurrence> found;
  if (from > to) return found;
  int year = YearAround(date, from);
  if (date.FirstYear) year = std::max(year, *date.FirstYear);
  const int last = std::min(YearAround(date, to), LastYear(date));
  for (; year <= last; ++year) {
    const auto day = DayIn(date, year);
    if (day && *day >= from && *day <= to) found.push_back({*day, year});
  }
  return found;
}

DayIndex::DayIndex(const std::vector<PersonalDate>& dates) {
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const PersonalDate& d = dates[i];
    if (d.Month < 1 || d.Month > 12 || d.Day < 1) continue;
    const Entry entry{i, d.FirstYear.value_or(0)};
    if (d.Calendar == CalendarKind::Lunar) {
      if (d.Day > 30) continue;
      lunar_[LunarKey(d.Leap, d.Month, d.Day)].push_back(entry);
    } else {
      if (d.Day > 31) continue;
      solar_[SolarKey(d.Month, d.Day)].push_back(entry);
    }
    empty_ = false;
  }
}

std::vector<DateKey> KeysOn(DayNumber n) {
  std::vector<DateKey> keys;
  const engine::CivilDate g = engine::CivilDateOf(n);
  keys.push_back({CalendarKind::Solar, g.Month, g.Day, false, g.Year});
  if (g.Month == 2 && g.Day == 28 && !IsGregorianLeapYear(g.Year))
    keys.push_back({CalendarKind::Solar, 2, 29, false, g.Year});

  const auto lunar = engine::LunarDateOf(n);
  if (!lunar) return keys;
  const bool inLeapMonth = lunar->Month.leap();
  const int month = lunar->Month.number();
  // The last day of a 29-day month also holds the dates of day 30.
  const bool alsoDay30 = lunar->Day == 29 && !engine::DayNumberOf(engine::LunarYmd{lunar->Year, lunar->Month, 30});
  // A leap-month date of a year without that leap month falls in the ordinary month.
  const bool leapDatesHere = inLeapMonth || engine::LeapMonthIn(lunar->Year) != month;
  for (const bool leap : {false, true}) {
    if (leap ? !leapDatesHere : inLeapMonth) continue;
    keys.push_back({CalendarKind::Lunar, month, lunar->Day, leap, lunar->Year});
    if (alsoDay30) keys.push_back({CalendarKind::Lunar, month, 30, leap, lunar->Year});
  }
  return keys;
}

std::vector<DayIndex::Hit> DayIndex::On(DayNumber n) const {
  std::vector<Hit> hits;
  if (empty_) return hits;
  for (const DateKey& key : KeysOn(n)) {
    const auto& entries = key.Calendar == CalendarKind::Solar ? solar_[SolarKey(key.Month, key.Day)]
                                                              : lunar_[LunarKey(key.Leap, key.Month, key.Day)];
    for (const Entry& e : entries)
      if (e.FirstYear == 0 || e.FirstYear <= key.Year) hits.push_back({e.Index, key.Year});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Index < b.Index; });
  return hits;
}

std::optional<DayIndex::Hit> DayIndex::FirstOn(DayNumber n) const {
  if (empty_) return std::nullopt;
  std::optional<Hit> first;
  for (const DateKey& key : KeysOn(n)) {
    const auto& entries = key.Calendar == CalendarKind::Solar ? solar_[SolarKey(key.Month, key.Day)]
                                                              : lunar_[LunarKey(key.Leap, key.Month, key.Day)];
    // Each list is in the order of the vector: its first entry that falls is its earliest.
    for (const Entry& e : entries) {
      if (first && e.Index >= first->Index) break;
      if (e.FirstYear == 0 || e.FirstYear <= key.Year) {
        first = Hit{e.Index, key.Year};
        break;
      }
    }
  }
  return first;
}

}  // namespace calvox::dates

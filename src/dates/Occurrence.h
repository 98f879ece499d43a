#pragma once
#include <array>
#include <optional>
#include <vector>

#include "dates/PersonalDate.h"
#include "engine/DayNumber.h"

namespace calvox::dates {

// The day of a 纪念日 in one year, as people keep it. `year` is a lunar year (1900..2100,
// the lunar table) for a lunar date and a Gregorian year (1..9999) for a Gregorian one:
// - a lunar day 30 falls on the 29th in a month of 29 days (腊月三十 is kept on 除夕);
// - a leap-month date falls in that leap month where the year has it, in the month of the
//   same number otherwise; a date of an ordinary month never falls in a leap month;
// - a Gregorian 02-29 falls on 02-28 in common years.
// Empty outside those years: a lunar date has no day beyond the lunar table, never a guessed one.
// The first year is not consulted.
std::optional<engine::DayNumber> DayIn(const PersonalDate& date, int year) noexcept;

// One occurrence: its day and its year in the date's own calendar.
struct Occurrence {
  engine::DayNumber Day = 0;
  int Year = 0;
  friend constexpr bool operator==(const Occurrence&, const Occurrence&) = default;
};

// The first occurrence on or after `from`, none before the first year; empty when none falls
// inside the calendar's years.
std::optional<Occurrence> NextOccurrence(const PersonalDate& date, engine::DayNumber from);

// Every occurrence on the days from..to, both included, by day; none before the first year.
std::vector<Occurrence> OccurrencesBetween(const PersonalDate& date, engine::DayNumber from, engine::DayNumber to);

// A date as stored, without its name: what falls on a day is found by these.
struct DateKey {
  CalendarKind Calendar = CalendarKind::Lunar;
  int Month = 1;
  int Day = 1;
  bool Leap = false;
  int Year = 0;  // the year of the occurrence in that calendar, for the first year and the count
  friend constexpr bool operator==(const DateKey&, const DateKey&) = default;
};

// Every date that falls on day n by the rules of DayIn: its Gregorian month and day (and
// 02-29 on a common year's 02-28) and, inside the lunar range, its lunar month and day,
// day 30 on the last day of a 29-day month, and a leap-month date in the ordinary month
// of a year without that leap month.
std::vector<DateKey> KeysOn(engine::DayNumber n);

// Many 纪念日 indexed by what they fall on, so that the 纪念日 of a day are found without
// walking all of them: what the grid and the panel ask for every day they show.
class DayIndex {
 public:
  DayIndex() = default;
  explicit DayIndex(const std::vector<PersonalDate>& dates);

  // Positions in the vector the index was built from of the dates that fall on day n, in
  // that vector's order, each with its occurrence's year.
  struct Hit {
    std::size_t Index = 0;
    int Year = 0;
  };
  std::vector<Hit> On(engine::DayNumber n) const;
  // The first of those, without collecting the others: what a day's mark shows.
  std::optional<Hit> FirstOn(engine::DayNumber n) const;

  bool Empty() const noexcept { return empty_; }

 private:
  // lunar: [leap][month 1..12][day 1..30]; solar: [month 1..12][day 1..31]
  static constexpr std::size_t LunarKey(bool leap, int month, int day) noexcept {
    return (leap ? 13U * 31U : 0U) + static_cast<std::size_t>(month) * 31U + static_cast<std::size_t>(day);
  }
  static constexpr std::size_t SolarKey(int month, int day) noexcept {
    return static_cast<std::size_t>(month) * 32U + static_cast<std::size_t>(day);
  }
  struct Entry {
    std::size_t Index = 0;
    int FirstYear = 0;  // 0: none
  };

  std::array<std::vector<Entry>, 2 * 13 * 31> lunar_{};
  std::array<std::vector<Entry>, 13 * 32> solar_{};
  bool empty_ = true;
};

}  // namespace calvox::dates

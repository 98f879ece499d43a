#pragma once
// A store as a heavy user might have it, for the benchmarks: n 纪念日, two in three lunar,
// spread over every month and day, a quarter reminded on the day itself.
#include <filesystem>
#include <string>
#include <vector>

#include "dates/Store.h"

namespace calvox::bench {

inline std::vector<dates::PersonalDate> ManyDates(int n) {
  std::vector<dates::PersonalDate> all;
  all.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    dates::PersonalDate d;
    d.Name = "纪念日" + std::to_string(i);
    d.DateKind = static_cast<dates::Kind>(i % 4);
    // Twelve in a row take the twelve months, of one calendar and on one day of the month;
    // the rounds of twelve go through the calendars and then the days, so that every day of
    // every month holds about as many as any other.
    const int round = i / 12;
    d.Calendar = round % 3 == 0 ? dates::CalendarKind::Solar : dates::CalendarKind::Lunar;
    d.Month = 1 + i % 12;
    d.Day = d.Calendar == dates::CalendarKind::Lunar ? 1 + (round / 3) % 30 : 1 + (round / 3) % 28;
    d.FirstYear = 1930 + i % 90;
    if (i % 4 == 0) {
      d.RemindDaysBefore = 0;
    } else {
      d.RemindDaysBefore.reset();
    }
    all.push_back(std::move(d));
  }
  return all;
}

// A database file at `path` holding ManyDates(n).
inline void WriteManyDates(const std::filesystem::path& path, int n) {
  std::filesystem::remove(path);
  dates::Store::Open(path)->AddAll(ManyDates(n));
}

}  // namespace calvox::bench

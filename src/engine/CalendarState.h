#pragma once
#include <cstdint>

#include "engine/DayNumber.h"

namespace calvox::engine {

// The month on show and the selected day: the state the window's handlers share and read.
// The grid layout and its annotation pass read MonthStart; a month change reads GridSelDay
// to select the same day number in the new month; the detail pass reads SelDate. Every fact
// of a day (lunar date, terms, festivals, colours) comes from the engine's record of that
// day (DayRecord.h), computed when it is shown, not from here.
struct CalendarState {
  // The selected date, and its year, month and day.
  DayNumber SelDate = 0;
  std::int16_t SelYear = 0;
  std::int16_t SelMonth = 0;
  std::int16_t SelDay = 0;
  DayNumber MonthStart = 0;       // the 1st of the month on show
  std::int16_t GridSelDay = 1;    // [1, 31]: the selected cell's day number, kept across month changes
};

}  // namespace calvox::engine

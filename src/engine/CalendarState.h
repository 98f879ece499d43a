#pragma once
#include <cstdint>
#include <string>

#include "engine/DayNumber.h"

namespace calvox::engine {

// The window-level calendar fields that the engine steps and the window steps share.
// A step reads its input field, runs, and leaves its outputs here; the next run of the
// same step overwrites them. Texts are UTF-8.
struct CalendarState {
  DayNumber QueryDate = 0;

  // ConvertToLunar
  int LunarYear = 0;
  int LunarMonth = 0;  // negative for a leap month
  int LunarDay = 0;
  std::string LunarYearText;
  std::string LunarMonthDayText;
  std::string MonthGanzhiText;
  std::string DayGanzhiText;

  // FindSolarTerm
  std::string SolarTermName;

  // festivals
  std::string GregorianFestivalText;
  std::string LunarFestivalText;

  // selection and the displayed month
  std::int16_t SelYear = 0;
  std::int16_t SelMonth = 0;
  std::int16_t SelDay = 0;
  DayNumber SelDate = 0;
  DayNumber MonthStart = 0;
  std::int16_t GridSelDay = 1;
};

}  // namespace calvox::engine

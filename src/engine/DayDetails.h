#pragma once
#include <string>
#include <string_view>

#include "engine/Colours.h"
#include "engine/DayNumber.h"

namespace calvox::engine {

// Everything the detail pass and the festival pass write into the information panel for
// one day. Outside the supported lunar range InLunarRange is false and every lunar text is
// empty: the panel keeps Label3, Label14, Label4, Label11 and Image2(0) hidden and shows
// the Gregorian part alone.
struct DayDetails {
  bool InLunarRange = false;

  // lunar part (ShowDayDetails)
  std::string LunarText;           // Label4: 正月初一
  std::string YearText;            // Label3: 丙戌(狗)年
  std::string MonthGanzhiText;     // 庚寅月
  std::string DayGanzhiText;       // 戊午日
  std::string GanzhiLine;          // Label14: 庚寅月戊午日
  std::string_view GanzhiTooltip;  // tooltip of Label3 and Label14: the convention note
  std::string_view Nayin;          // [屋上土]
  int ZodiacNumber = 0;            // 1..12: Image2(0) takes the picture of Image2(n); 0: leave it
  std::string ZodiacTooltip;       // Image2(0): 丙戌(狗)年[屋上土]
  std::string LunarFestivalText;   // " ★春节（大年初一）" or empty

  // Gregorian part (ShowGregorianFestivals), given in and out of the range
  std::string GregorianFestivalText;  // " ☆元旦" ... or empty
  std::string_view StarSignName;      // Label8
  int StarSignNumber = 0;             // 1..12: Image1(0) takes the picture of Image1(n)
  std::string StarSignTooltip;        // Image1(0): 本日星座:天蝎座
  std::string_view SolarTermName;     // empty when no term falls on the day
  std::string SolarTermCaption;       // Label12: 本日冬至, or empty
  std::string SolarTermTooltip;       // Label12: 本日冬至（12月22日）, or empty
  std::string FestivalLine;           // Label5: the lunar festival text, then the Gregorian one
  int FestivalLineTop = 2760;         // Label5's top in twips: 2500 (the solar-term line) when no term falls

  // panel header (SetPanelHeader)
  int Weekday = 0;               // 1 = Sunday .. 7 = Saturday
  std::string_view WeekdayName;  // lblday: 星期一
  Rgb WeekdayColour = kBlack;    // lblday: red on Sunday, green on Saturday
};

// The panel of day n (any day of the years 1..9999).
DayDetails DayDetailsOf(DayNumber n);

}  // namespace calvox::engine

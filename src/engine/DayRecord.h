#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AstronomicalTerms.h"
#include "engine/CellAnnotation.h"
#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"
#include "engine/Festivals.h"
#include "engine/LunarConversion.h"

namespace calvox::engine {

// Everything the calendar knows about one day, computed once from its day number with one
// lunar conversion. The grid cell, the information panel, the command line and the export
// only present it. Outside the supported lunar range InLunarRange() is false and every lunar
// part is empty: the panel then shows the Gregorian part alone. Views point into the
// engine's constant tables and stay valid for the whole run; the texts that the panel
// composes of several facts are made on request, so that the grid and the dump, which show
// none of them, do not pay for them.
// The panel's note on a term whose moment is too close to midnight for a predicted ΔT.
inline constexpr std::string_view kUncertainTermNote = "交节时刻接近午夜，日期可能相差一日";
// The panel's note on a lunar date of a month whose new moon is too close to midnight for a
// predicted ΔT.
inline constexpr std::string_view kUncertainNewMoonNote = "朔日接近午夜，日期可能相差一日";

struct DayRecord {
  // ---- the day ----
  DayNumber Day = 0;
  CivilDate Date;
  int Weekday = 0;               // 1 = Sunday .. 7 = Saturday
  std::string_view WeekdayName;  // lblday: 星期一
  Rgb WeekdayColour = kBlack;    // lblday: red on Sunday, green on Saturday

  // ---- the lunar date ----
  std::optional<LunarDateTexts> Lunar;  // the conversion, only inside the supported range
  bool InLunarRange() const noexcept { return Lunar.has_value(); }
  std::string_view LunarText;         // Label4: 正月初一
  std::string_view YearText;          // Label3: 丙戌(狗)年
  std::string_view MonthGanzhiText;   // 庚寅月
  std::string_view DayGanzhiText;     // 戊午日
  std::string_view GanzhiTooltip;     // tooltip of Label3 and Label14: the convention note
  std::string_view Nayin;             // [屋上土]
  int ZodiacNumber = 0;               // 1..12: the zodiac picture Image2(n); 0: none
  std::string GanzhiLine() const;     // Label14: 庚寅月戊午日
  std::string ZodiacTooltip() const;  // Image2(0): 丙戌(狗)年[屋上土]
  // Label4: kUncertainNewMoonNote in a month whose first day may be off by one; else empty.
  std::string_view LunarTooltip() const;

  // ---- festivals ----
  std::string_view LunarFestivalName;                    // 春节（大年初一）, or empty
  std::string LunarFestivalText;                         // " ★春节（大年初一）", or empty
  std::vector<std::string_view> GregorianFestivalNames;  // in table order
  std::string GregorianFestivalText;                     // " ☆元旦" ..., or empty
  std::string FestivalLine() const;                      // Label5: the lunar text, then the Gregorian one

  // ---- star sign and solar term ----
  StarSign Star;                   // Label8 and the picture Image1(Star.Number)
  std::string_view SolarTermName;  // empty when no term falls on the day
  int SolarTermIndex = -1;         // 0 = 小寒 .. 23 = 冬至, or -1
  int SolarTermYear = 0;  // the year whose term it is (far from 1900..2100 the sky's 小寒 can fall in December)
  engine::SolarTermMode TermMode = engine::SolarTermMode::Formula;  // how the term was found
  // The sky's moment of the day's term, in astronomical mode; empty otherwise.
  std::optional<SolarTermMoment> TermMoment() const;
  std::string StarSignTooltip() const;   // Image1(0): 本日星座:天蝎座
  std::string SolarTermCaption() const;  // Label12: 本日冬至, or empty
  // Label12: 本日冬至（12月22日）, in astronomical mode with the moment, 本日芒种（6月5日 23:48）,
  // and a second line when the day is uncertain; or empty.
  std::string SolarTermTooltip() const;

  // ---- the grid cell ----
  CellAnnotation Cell;
};

// The record of day n (any day of the years 1..9999).
DayRecord DayRecordOf(DayNumber n, const DayOptions& options = {});

// The records of consecutive days, for a caller that goes through a range of them (the
// dump): Record() is DayRecordOf(day, options) for the day the walk stands on. The Gregorian
// and the lunar date step on from the day before instead of being converted anew, and the
// one record is filled again in place, so that a day costs no allocation.
class DayRecordWalk {
 public:
  explicit DayRecordWalk(DayNumber first, const DayOptions& options = {});
  const DayRecord& Record() const noexcept { return record_; }
  // On to the next day (up to the last day of the year 9999).
  void Next();

 private:
  DayOptions options_;
  DayRecord record_;
};

}  // namespace calvox::engine

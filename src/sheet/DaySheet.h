#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Almanac.h"
#include "engine/DayRecord.h"
#include "holidays/HolidayCalendar.h"
#include "sheet/DayDates.h"

namespace calvox::sheet {

// The panel's date line: "公元:" and the long date.
inline constexpr std::string_view kDatePrefix = "公元:";
// The lunar date as a calendar's event describes it: "农历:" and the lunar year and day.
inline constexpr std::string_view kLunarPrefix = "农历:";

// The program speaks Simplified Chinese whatever the user's locale is: its long date is
// 2006年10月30日 (no leading zeros), its short date 10月30日.
std::string LongDateText(const engine::CivilDate& date);
std::string LongDateText(engine::DayNumber n);
std::string ShortDateText(const engine::CivilDate& date);

// "农历:丙戌(狗)年九月初九", the lunar date of an event's description; empty outside the
// lunar range.
std::string LunarDescriptionOf(const std::optional<engine::LunarDateTexts>& lunar);

// The panel's heading of a day: what a selection writes at once, before the day's sheet.
struct DayHeading {
  std::string DateLine;          // lbldate: 公元:2006年10月30日
  std::string_view WeekdayName;  // lblday: 星期一
  engine::Rgb WeekdayColour;     // lblday: red on Sunday, green on Saturday, else black
};
DayHeading DayHeadingOf(engine::DayNumber n);

// What the holiday arrangements say of a day.
struct HolidayPart {
  std::optional<holidays::HolidayMark> Mark;
  // "法定节假日：国庆节（放假第3天，共8天）" or "调休上班（国庆节）"; empty without a mark.
  std::string Line;
  // "2027年节假日安排尚未收录" for a day of a year without an arrangement; else empty.
  std::string Notice;
  // The year lies before every year file: nothing is coming for it, and the panel leaves
  // the notice out.
  bool BeforeCollectedYears = false;
  // The panel's text: the line, or the notice of a year whose notice may still come.
  std::string_view PanelText() const noexcept {
    return Mark ? Line : BeforeCollectedYears ? std::string_view{} : Notice;
  }
};
HolidayPart HolidayPartOf(holidays::HolidayCalendar& calendar, engine::DayNumber n);

// Where a sheet's parts beyond the engine come from; a part without its source stays empty.
struct DaySources {
  holidays::HolidayCalendar* Holidays = nullptr;
  const DayDates* Dates = nullptr;
};

// One day as every presenter shows it: the engine's record, the almanac, the holiday part
// and the 纪念日, and each text made of several of them, put together here once. The panel,
// `calvox day` and the iCalendar export only place these texts.
struct DaySheet {
  engine::DayRecord Record;
  engine::AlmanacDay Almanac;
  HolidayPart Holiday;
  std::vector<std::string> DateItems;  // "妈妈生日（农历八月十五，60岁）", in the store's order

  std::string LongDate;           // 2006年10月30日
  std::string DateLine;           // lbldate: 公元:2006年10月30日
  std::string_view ZodiacAnimal;  // 狗, or empty without the year's pair
  std::string GanzhiLine;         // Label14: 庚寅月戊午日; empty without the year's pair
  std::string ZodiacTooltip;      // Image2(0): 丙戌(狗)年[屋上土]
  std::string StarSignTooltip;    // Image1(0): 本日星座:天蝎座
  std::string SolarTermCaption;   // Label12: 本日冬至, or empty
  std::string SolarTermTooltip;   // Label12's tooltip: 本日冬至（12月22日）
  std::string FestivalLine;       // Label5: " ★春节（大年初一） ☆元旦"
  std::string FestivalNames;      // the festivals' plain names, the lunar one first: "春节（大年初一） 元旦"
  std::string LunarDescription;   // 农历:丙戌(狗)年九月初九, or empty outside the lunar range
  std::string AlmanacLine;        // 月相：望（15:42）· 三伏：中伏第3天, or empty
  std::string DatesLine;          // 纪念日：妈妈生日（农历八月十五，60岁）；…, or empty
};

DaySheet DaySheetOf(engine::DayNumber n, const engine::DayOptions& options = {}, const DaySources& sources = {});

}  // namespace calvox::sheet

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/DayNumber.h"

namespace calvox::holidays {

// The festivals a notice arranges days off for; 中秋节、国庆节 is the combined period of
// the years in which the Mid-Autumn Festival falls next to National Day. OneTime is a day
// off given once by a notice of its own (2015's 70th anniversary of the victory); its name
// is the holiday's own, kept beside it.
enum class Festival : std::uint8_t {
  NewYear,
  SpringFestival,
  Qingming,
  Labour,
  DragonBoat,
  MidAutumn,
  National,
  MidAutumnNational,
  OneTime
};

// Indexed by Festival; the recurring festivals only.
inline constexpr std::array<std::string_view, 8> FestivalNames{"元旦",   "春节",   "清明节", "劳动节",
                                                               "端午节", "中秋节", "国庆节", "中秋节、国庆节"};

// Empty for OneTime, whose name is not the festival's but the holiday's own.
constexpr std::string_view NameOf(Festival f) noexcept {
  return f == Festival::OneTime ? std::string_view{} : FestivalNames[static_cast<std::size_t>(f)];
}

// A run of days off, both ends included; the ordinary weekends inside it belong to it.
struct Period {
  engine::DayNumber From = 0;
  engine::DayNumber To = 0;
  Festival Name = Festival::NewYear;
  int Line = 0;         // where the file lists it, for messages
  std::string OwnName;  // a OneTime holiday's name; empty otherwise
  friend bool operator==(const Period&, const Period&) = default;
};

// A make-up working day (调休上班), usually a Saturday or Sunday, of one festival's period.
struct WorkingDay {
  engine::DayNumber Day = 0;
  Festival Name = Festival::NewYear;
  int Line = 0;
  std::string OwnName;  // a OneTime holiday's name; empty otherwise
  friend bool operator==(const WorkingDay&, const WorkingDay&) = default;
};

// A holiday given once, by a notice of its own beside the year's: its name and that notice.
struct OneTimeHoliday {
  std::string Name;
  std::string Title;
  std::string Published;  // YYYY-MM-DD
  std::string Source;
  friend bool operator==(const OneTimeHoliday&, const OneTimeHoliday&) = default;
};

// The name a period or working day is shown with: its festival's, or a one-time holiday's own.
template <typename Entry>
std::string_view DisplayNameOf(const Entry& e) noexcept {
  return e.Name == Festival::OneTime ? std::string_view(e.OwnName) : NameOf(e.Name);
}

// One year's notice of the State Council's General Office: what it says and where it
// was published. Periods and working days keep the notice's order.
struct Arrangement {
  int Year = 0;
  std::string Title;
  std::string Published;                // YYYY-MM-DD
  std::string Source;                   // the notice's address
  std::vector<std::string> Amendments;  // "title date address" of each later amendment
  std::vector<OneTimeHoliday> OneTime;  // the one-time holidays of the year, each declared once
  std::vector<Period> Periods;
  std::vector<WorkingDay> WorkingDays;
};

// What is wrong with a file, and on which line (0 when the fault is something missing).
struct ParseError {
  int Line = 0;
  std::string Message;
};

// The dates a year's file may name: a notice can begin its first period in the December
// before its year.
constexpr engine::DayNumber FirstDayOf(int year) noexcept { return engine::DayNumberOf(year - 1, 12, 1); }
constexpr engine::DayNumber LastDayOf(int year) noexcept { return engine::DayNumberOf(year, 12, 31); }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no NUL.
bool IsUtf8Text(std::string_view s);

// Reads the text of one year's file (format in data/holidays/README.md). A file that does
// not parse, names a date outside its year's range or contradicts itself (a day off twice,
// or both off and working) gives the first fault found.
std::variant<Arrangement, ParseError> ParseArrangement(std::string_view text, int year);

}  // namespace calvox::holidays

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cli/DayTemplate.h"
#include "dates/PersonalDate.h"
#include "engine/DayNumber.h"
#include "engine/DayOptions.h"

namespace calvox::sheet {
class DayDates;
struct DaySheet;
}  // namespace calvox::sheet

namespace calvox::cli {

// Each command writes to standard output and returns the exit status.

// The month from monthStart as a Sunday-first grid, then its solar terms.
int RunMonth(engine::DayNumber monthStart, bool json, const engine::DayOptions& options = {});

// How calvox day writes the day: the panel as lines, JSON, the --format template, or
// --waybar's one line of JSON (its text from the template when one is given).
struct DayStyle {
  enum class Kind { Panel, Json, Template, Waybar };
  Kind Kind = Kind::Panel;
  std::optional<DayTemplate> Format;
};

// The information panel of one day, with its 纪念日 among `dates` (none without).
int RunDay(engine::DayNumber day, const DayStyle& style, const engine::DayOptions& options = {},
           const sheet::DayDates* dates = nullptr);

// What calvox day writes of the sheet, without colours: the panel as lines; and what
// --json writes (without the final line break).
std::string DayPanelText(const sheet::DaySheet& sheet);
std::string DayJson(const sheet::DaySheet& sheet);

// Whether the day written in this style names its 纪念日: the panel, JSON and the status
// bar's tooltip do, a --format line only with {dates}. Only then is the store opened.
bool ShowsDates(const DayStyle& style);

// One tab-separated line of 22 columns per day, from..to both included.
int RunDump(engine::DayNumber from, engine::DayNumber to, const engine::DayOptions& options = {});

// What calvox ics writes into its one file: the festivals and solar terms, or the 纪念日
// instead; and with either, or alone, the events of the holiday arrangements: the periods
// of days off (休), the make-up working days (班), or both.
struct IcsContent {
  enum class Main { Calendar, PersonalDates, Nothing };
  enum class Holidays { None, All, DaysOff, WorkingDays };
  Main What = Main::Calendar;
  Holidays HolidayEvents = Holidays::None;
  bool Almanac = false;  // the periods of 三伏 and 数九 and the Moon's principal phases
};

// An iCalendar file of the Gregorian years from..to.
int RunIcs(int fromYear, int toYear, IcsContent content = {}, const engine::DayOptions& options = {});

// The iCalendar writers alone need libical, so they live in the module calvox-ics.so
// (IcsModule.cpp), whose entries are calvox_ics_main, an IcsEntry, and calvox_vdir_main, a
// dates::VdirEntry (calvox dates export); the command line reaches them with ModuleEntry.
using IcsEntry = int(int fromYear, int toYear, IcsContent content, engine::DayOptions options);

// `calvox dates ...` is parsed and run by the module calvox-store.so (DatesModule.cpp), with
// the 纪念日 store and SQLite, which no other subcommand loads; its entry calvox_dates_main
// takes the whole command line and the program's parts folder (Layout) and returns the exit
// status.
using DatesEntry = int(int argc, char** argv, const char* partsFolder);
// Its entry calvox_dates_on_day: the 纪念日 stored under the dates that day `day` has (the
// candidates, the first year not yet looked at) into `out`; the status, 1 after one line on
// standard error when the store cannot be read.
using DatesOnDayEntry = int(engine::DayNumber day, std::vector<dates::PersonalDate>* out);

// The holiday arrangement of a year: its notice, periods and make-up working days. For a
// year without one, the notice that it is not recorded on standard error, and status 0.
int RunHolidays(int year, bool json);

// calvox holidays import [FILE]: the notice in FILE (standard input without one or for "-")
// read, shown, and written as the user's year file unless DryRun. A year whose data stands
// already with other content is written only with Replace.
struct HolidaysImport {
  std::optional<std::string> File;
  bool DryRun = false;
  bool Replace = false;
  std::string Source;  // the notice's address when the text has none
};
int RunHolidaysImport(const HolidaysImport& request);

// The 24 solar terms of a year with their moments by the formula and by the sky side by
// side, and the difference in minutes.
int RunTerms(int year, bool json);

}  // namespace calvox::cli

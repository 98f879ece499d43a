#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "holidays/HolidayCalendar.h"
#include "holidays/NoticeReader.h"

namespace calvox::holidays {

// Bringing a notice in, as the command line and the window both do it: what was read, shown
// the same way, and the user's year file written the same way.

// "2026-02-14（星期六）"
std::string DateWithWeekday(engine::DayNumber n);

// The notice's title, date and address, its amendments and one-time notices, a line each.
std::string HolidaysHeaderText(const Arrangement& a);

// A line per period in the notice's order: "春节 放假 2026-02-15至2026-02-23，共9天；调休上班
// 2026-02-14（星期六）、2026-02-28（星期六）"; the working days of no period go to `unattached`.
std::vector<std::string> PeriodLinesOf(const Arrangement& a, std::vector<std::string>* unattached = nullptr);

// One period of a reading: its line, and the weeks of each month that hold its days off
// and working days, Sunday first; a cell is 0 for a day of another month.
struct ReadingCell {
  int Day = 0;
  std::optional<DayKind> Mark;
};
struct ReadingMonth {
  int Year = 0;
  int Month = 0;
  std::vector<std::array<ReadingCell, 7>> Weeks;
};
struct ReadingPeriod {
  std::string Line;
  std::vector<ReadingMonth> Months;
};
std::vector<ReadingPeriod> ReadingOf(const Arrangement& a, std::vector<std::string>* unattached = nullptr);

// What was read as text: the header, and per period its line and its small calendar, each
// marked day with `badge` of its kind.
std::string ReadingText(const Arrangement& a, const std::function<std::string(DayKind)>& badge);

// The first line of every file an import writes: a file that has it was not written by hand.
inline constexpr std::string_view kImportedMark = "calvox holidays import";

// Where a reading would go and what stands there now.
struct ImportPlan {
  int Year = 0;
  std::filesystem::path Target;          // the user's YYYY.txt
  std::string Text;                      // the file to write
  std::string Standing;                  // what holds the year now: the user's file, or the installed data
  bool UserFile = false;                 // a file of the user's is there
  bool Same = false;                     // it holds this arrangement already: nothing to write
  std::vector<std::string> Differences;  // "- line" / "+ line"; empty when nothing stands
  std::string Fault;                     // why nothing can be written at all
  bool NeedsReplace() const { return !Same && !Standing.empty(); }
};

ImportPlan PlanImport(const NoticeReading& reading, const HolidayFolders& folders);

// Writes the plan's file whole, first keeping the user's own file once as YYYY.txt.bak.
// Returns what went wrong (nothing written then), or an empty text.
std::string CarryOut(const ImportPlan& plan);

}  // namespace calvox::holidays

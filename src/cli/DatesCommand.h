#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Parts.h"
#include "dates/Store.h"

namespace CLI {
class App;
}

namespace calvox::cli {

class Output;

// The subcommand's line in `calvox --help`.
inline constexpr const char* kDatesSummary =
    "纪念日: birthdays and anniversaries by the lunar or the Gregorian calendar";

// `calvox dates list|add|remove|upcoming`: the personal dates (纪念日) in their database.
// Bad input gets one line on standard error and status 2 and changes nothing; a database
// that cannot be read or written, status 1.
class DatesCommand {
 public:
  DatesCommand(CLI::App& parent, const Layout& layout);
  bool Parsed() const;
  int Run();

 private:
  CLI::App* dates_ = nullptr;
  CLI::App* list_ = nullptr;
  CLI::App* add_ = nullptr;
  CLI::App* remove_ = nullptr;
  CLI::App* upcoming_ = nullptr;
  CLI::App* export_ = nullptr;
  Layout layout_;

  bool json_ = false;
  std::string name_;
  std::string lunar_;
  std::string solar_;
  bool leap_ = false;
  std::string kind_ = "生日";
  std::string year_;
  std::string remind_;
  std::string note_;
  std::string id_;
  std::string days_;
  std::string vdir_;
  std::string years_;
};

// The store at its default place; a damaged file set aside on the way is told on standard
// error. Throws dates::StoreError.
std::unique_ptr<dates::Store> OpenDatesStore(dates::Store::Check check = dates::Store::Check::Header);

// Every 纪念日, read after the quick check of the file; a file found damaged on the way is
// opened again with the full check, which sets it aside.
std::vector<dates::PersonalDate> ReadAllDates();
// Those stored under these dates, read in the same way.
std::vector<dates::PersonalDate> ReadDatesWith(const std::vector<dates::DateKey>& keys);

// One line "calvox: message" on standard error; returns the status.
int Complain(std::string_view message, int status);

// After a change: the calendar folder of the settings, if one is set, brought up to date
// through the iCalendar module; the status of that (0 without a folder).
int SyncConfiguredVdir(const Layout& layout);

// `calvox dates export`: the folder `dir` of one .ics file per occurrence of each 纪念日 in
// the Gregorian years from this one on, `years` of them, brought up to date; nothing on
// standard output when `quiet`. Status 1 when the folder cannot be kept, with the line told
// on standard error also in `problem` when given.
int RunVdirExport(const std::string& dir, int years, bool quiet, std::string* problem = nullptr);
inline constexpr int kMaxVdirYears = 100;

// `calvox ics --dates`: every occurrence of every 纪念日 of `all` in the Gregorian years
// from..to, each its own event.
void WriteIcsDates(Output& out, const std::vector<dates::PersonalDate>& all, int fromYear, int toYear);

}  // namespace calvox::cli

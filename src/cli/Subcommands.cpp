// The command line's subcommands: each one's options and its run, and the table of them.
#include <CLI/CLI.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "cli/DatesCommand.h"
#include "cli/DayOptionArguments.h"
#include "cli/Subcommand.h"
#include "dates/Store.h"
#include "engine/Tables.h"
#include "sheet/DayDates.h"

namespace calvox::cli {
namespace {

class MonthArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    given_ = command.add_option("YYYY-MM", month_, "The month (default: the current month)");
    command.add_flag("--json", json_, "Write JSON");
    options_.AddTo(command);
  }
  int Run(const Layout&) override {
    const std::string month = given_->count() == 0 ? IsoDate(Today()).substr(0, 7) : month_;
    return RunMonth(Take(ParseMonth(month)), json_, options_.Options());
  }

 private:
  std::string month_;
  CLI::Option* given_ = nullptr;
  bool json_ = false;
  DayOptionArguments options_;
};

// The --format help's list of fields, "{date} {weekday} ...".
std::string FieldNames() {
  std::string list;
  for (auto name : kDayFieldNames) list.append(list.empty() ? "{" : " {").append(name).append("}");
  return list;
}

class DayArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    given_ = command.add_option("YYYY-MM-DD", day_, "The day (default: today)");
    CLI::Option* json = command.add_flag("--json", json_, "Write JSON");
    format_ = command
                  .add_option("--format", template_,
                              "One line from TEMPLATE with the fields " + FieldNames() + "; {{ and }} are braces")
                  ->type_name("TEMPLATE")
                  ->excludes(json);
    command
        .add_flag("--waybar", waybar_,
                  "One line of JSON for a status bar's custom module: text (the lunar day, or the --format line), "
                  "tooltip (the panel), class (holiday, workday, festival, term or empty)")
        ->excludes(json);
    options_.AddTo(command);
  }
  int Run(const Layout& layout) override {
    const auto when = given_->count() == 0 ? Today() : Take(ParseDate(day_));
    DayStyle style;
    if (format_->count() > 0) {
      auto parsed = ParseDayTemplate(template_);
      if (auto* error = std::get_if<std::string>(&parsed)) throw UsageError{*error};
      style.Format = std::move(std::get<DayTemplate>(parsed));
    }
    style.Kind = waybar_        ? DayStyle::Kind::Waybar
                 : json_        ? DayStyle::Kind::Json
                 : style.Format ? DayStyle::Kind::Template
                                : DayStyle::Kind::Panel;
    // The store and SQLite are loaded only when there is a store and the day names its
    // 纪念日: a status bar runs this every minute.
    std::optional<sheet::DayDates> dates;
    int datesStatus = 0;
    if (ShowsDates(style)) {
      std::error_code error;
      if (std::filesystem::exists(dates::DefaultDatabasePath(), error)) {
        datesStatus = 1;
        auto* datesOn =
            reinterpret_cast<DatesOnDayEntry*>(ModuleEntry(layout, "store", "the 纪念日 store", "calvox_dates_on_day"));
        std::vector<dates::PersonalDate> candidates;
        if (datesOn != nullptr) datesStatus = datesOn(when, &candidates);
        if (datesStatus == 0) dates.emplace(std::move(candidates));
      }
    }
    // A store that cannot be read leaves the day shown without its 纪念日, and the status
    // says so.
    const int status = RunDay(when, style, options_.Options(), dates ? &*dates : nullptr);
    return status != 0 ? status : datesStatus;
  }

 private:
  std::string day_;
  CLI::Option* given_ = nullptr;
  bool json_ = false;
  std::string template_;
  CLI::Option* format_ = nullptr;
  bool waybar_ = false;
  DayOptionArguments options_;
};

class DumpArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    command.add_option("FROM", from_, "First day, YYYY-MM-DD")->required();
    command.add_option("TO", to_, "Last day, YYYY-MM-DD")->required();
    options_.AddTo(command);
  }
  int Run(const Layout&) override {
    const auto from = Take(ParseDate(from_));
    const auto to = Take(ParseDate(to_));
    if (from > to) throw UsageError{"FROM " + from_ + " is after TO " + to_};
    return RunDump(from, to, options_.Options());
  }

 private:
  std::string from_;
  std::string to_;
  DayOptionArguments options_;
};

class IcsArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    command.add_option("FROM_YEAR", fromYear_, "First year, " + Years())->required();
    command.add_option("TO_YEAR", toYear_, "Last year, " + Years() + " (default: FROM_YEAR)");
    options_.AddTo(command);
    CLI::Option* holidays = command.add_flag("--holidays", holidays_,
                                             "Add the days off and make-up working days of the holiday arrangements");
    command
        .add_option("--only", only_,
                    "With --holidays: only the days off (off, 休) or only the make-up working days (work, 班), "
                    "without the festivals and solar terms")
        ->type_name("off|work")
        ->needs(holidays);
    command.add_flag("--dates", dates_,
                     "The 纪念日 of the years instead of the festivals, each occurrence its own event; with "
                     "--holidays, in one file with them");
    command.add_flag("--almanac", almanac_,
                     "Add the almanac: the periods of 三伏 and 数九 and the Moon's four phases, each its own all-day "
                     "event");
  }
  int Run(const Layout& layout) override {
    const int from = Take(ParseYear(fromYear_));
    const int to = toYear_.empty() ? from : Take(ParseYear(toYear_));
    for (int year : {from, to})
      if (year < engine::kFirstLunarYear || year > engine::kLastLunarYear)
        throw UsageError{"year " + std::to_string(year) + " is outside " + Years()};
    if (from > to) throw UsageError{"FROM_YEAR " + fromYear_ + " is after TO_YEAR " + toYear_};
    IcsContent content;
    if (only_ == "off" || only_ == "休") {
      content.HolidayEvents = IcsContent::Holidays::DaysOff;
    } else if (only_ == "work" || only_ == "班") {
      content.HolidayEvents = IcsContent::Holidays::WorkingDays;
    } else if (!only_.empty()) {
      throw UsageError{"--only takes off or work, not \"" + only_ + "\""};
    } else if (holidays_) {
      content.HolidayEvents = IcsContent::Holidays::All;
    }
    content.Almanac = almanac_;
    content.What = dates_          ? IcsContent::Main::PersonalDates
                   : only_.empty() ? IcsContent::Main::Calendar
                                   : IcsContent::Main::Nothing;
    auto* write = reinterpret_cast<IcsEntry*>(ModuleEntry(layout, "ics", "the iCalendar writer", "calvox_ics_main"));
    if (write == nullptr) return 2;
    return write(from, to, content, options_.Options());
  }

 private:
  // The years it writes: the lunar calendar's, whose festivals it holds.
  static std::string Years() {
    return std::to_string(engine::kFirstLunarYear) + ".." + std::to_string(engine::kLastLunarYear);
  }

  std::string fromYear_;
  std::string toYear_;
  DayOptionArguments options_;
  bool holidays_ = false;
  std::string only_;
  bool dates_ = false;
  bool almanac_ = false;
};

class HolidaysArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    year_ = command.add_option("YEAR", yearText_, "The year, YYYY");
    command.add_flag("--json", json_, "Write JSON");
    import_ = command.add_subcommand(
        "import",
        "Read a notice 国务院办公厅关于YYYY年部分节假日安排的通知 (text or a saved web page), show its days and write "
        "it as your year file $XDG_DATA_HOME/calvox/holidays/YYYY.txt");
    file_ = import_->add_option("FILE", fileText_, "The notice (default or -: standard input)");
    import_->add_flag("--dry-run", request_.DryRun, "Only show what the notice says; write nothing");
    import_->add_flag("--replace", request_.Replace,
                      "Write the year even where its data differs (your old file kept as YYYY.txt.bak)");
    import_->add_option("--source", request_.Source, "The notice's address, when the text holds none")
        ->type_name("URL");
  }
  int Run(const Layout&) override {
    if (import_->parsed()) {
      if (file_->count() > 0) request_.File = fileText_;
      return RunHolidaysImport(request_);
    }
    if (year_->count() == 0) throw UsageError{"holidays: YEAR is required (or: holidays import [FILE])"};
    return RunHolidays(Take(ParseYear(yearText_)), json_);
  }

 private:
  std::string yearText_;
  CLI::Option* year_ = nullptr;
  bool json_ = false;
  CLI::App* import_ = nullptr;
  std::string fileText_;
  CLI::Option* file_ = nullptr;
  HolidaysImport request_;
};

class TermsArguments final : public Subcommand {
 public:
  void AddOptions(CLI::App& command) override {
    command.add_option("YEAR", year_, "The year, YYYY")->required();
    command.add_flag("--json", json_, "Write JSON");
  }
  int Run(const Layout&) override { return RunTerms(Take(ParseYear(year_)), json_); }

 private:
  std::string year_;
  bool json_ = false;
};

// `calvox dates` is parsed and run by its module, which links the store and SQLite.
int RunDatesModule(int argc, char** argv, const Layout& layout) {
  auto* run = reinterpret_cast<DatesEntry*>(ModuleEntry(layout, "store", "the 纪念日 store", "calvox_dates_main"));
  return run != nullptr ? run(argc, argv, std::string(layout.PartsFolder).c_str()) : 2;
}

template <typename T>
std::unique_ptr<Subcommand> Make() {
  return std::make_unique<T>();
}

constexpr std::array kRows{
    SubcommandRow{"month", "The month as a grid with the lunar days, festivals and solar terms", &Make<MonthArguments>},
    SubcommandRow{"day", "One day: lunar date, stem-branch, zodiac, star sign, solar term, festivals",
                  &Make<DayArguments>},
    SubcommandRow{"dump", "One tab-separated line of 22 columns per day from FROM to TO", &Make<DumpArguments>},
    SubcommandRow{"ics", "An iCalendar file of the festivals and solar terms of the years", &Make<IcsArguments>},
    SubcommandRow{"holidays", "The year's public holidays and make-up working days, with the notice",
                  &Make<HolidaysArguments>},
    SubcommandRow{"dates", kDatesSummary, nullptr, &RunDatesModule},
    SubcommandRow{"terms", "The year's 24 solar terms by the formula and by the sky, side by side",
                  &Make<TermsArguments>},
};

}  // namespace

std::span<const SubcommandRow> Subcommands() { return kRows; }

}  // namespace calvox::cli

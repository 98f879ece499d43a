#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "calvox/Version.h"
#include "cli/Commands.h"
#include "cli/DatesCommand.h"
#include "cli/DateArguments.h"
#include "cli/DayOptionArguments.h"
#include "cli/Output.h"
#include "dates/Store.h"
#include "sheet/DayDates.h"

namespace calvox::cli {
namespace {

constexpr std::array<std::string_view, 7> kSubcommands{"month", "day", "dump", "ics", "holidays", "dates", "terms"};

// Options Qt takes for the window; the value-taking ones swallow the next argument.
constexpr std::array<std::string_view, 12> kWindowOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "style", "stylesheet", "session"};
constexpr std::array<std::string_view, 5> kWindowFlags{"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view name) {
  for (auto entry : list)
    if (entry == name) return true;
  return false;
}

// True when the arguments are only options for the window (or there are none): then the
// window opens with them. Anything else goes to the command-line parser, which runs it or
// rejects it.
bool OnlyWindowArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return false;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      if (!Contains(kWindowOptionsWithValue, arg.substr(0, eq))) return false;
      continue;
    }
    if (Contains(kWindowFlags, arg)) continue;
    if (!Contains(kWindowOptionsWithValue, arg) || i + 1 >= argc) return false;
    ++i;
  }
  return true;
}

struct UsageError {
  std::string Message;
};

template <typename T>
T Take(std::variant<T, DateError>&& parsed) {
  if (auto* error = std::get_if<DateError>(&parsed)) throw UsageError{error->Message};
  return std::get<T>(parsed);
}

int Fail(std::string_view message) { return UsageFailure(message); }

int RunDatesModule(int argc, char** argv, const Layout& layout) {
  auto* run = reinterpret_cast<DatesEntry*>(ModuleEntry(layout, "store", "the 纪念日 store", "calvox_dates_main"));
  return run != nullptr ? run(argc, argv, std::string(layout.PartsFolder).c_str()) : 2;
}

}  // namespace

int UsageFailure(std::string_view message) {
  // the parser's messages may end with a line break; what is left is one escaped line
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  std::cerr << "calvox: " << Escaped(message) << std::endl;
  return 2;
}

std::optional<int> Run(int argc, char** argv, const Layout& layout) {
  if (OnlyWindowArguments(argc, argv)) return std::nullopt;
  if (const std::string_view first = argv[1]; !first.empty() && first[0] != '-' && !Contains(kSubcommands, first))
    return Fail("unknown subcommand \"" + std::string(first) + "\" (try month, day, dump, ics, holidays, dates or terms)");

  CLI::App app{"Calvox 万年历: the Chinese perpetual calendar. Without a subcommand it opens the window.", "calvox"};
  app.require_subcommand(0, 1);
  app.footer(
      "Dates are YYYY-MM-DD (or YYYY-M-D) in the years 1..9999; lunar dates exist from 1900-01-31 to 2101-01-28.\n"
      "dump columns: date, day number (0 = 1899-12-30), weekday (1 = Sunday), lunar year, lunar month\n"
      "(negative: leap), lunar day, year text, month-day text, month stem-branch, day stem-branch, Nayin,\n"
      "zodiac number, solar term, star sign, star sign number, Gregorian festivals, lunar festival,\n"
      "cell text, its colour, bold (0/1), day number colour, cell tooltip.\n"
      "Errors go to standard error with exit status 2; holidays import gives 1 for a text that is not a sound\n"
      "notice, for a year whose data differs (without --replace) and when the file cannot be written.");
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");

  // Only the subcommand named is built: CLI11 builds every option's names and checks as it is
  // added, and all of them cost a status bar's `calvox day` a fifth of its run. An option
  // first (--help, --version) builds them all, for the listing.
  const std::string_view first = argv[1];
  const bool all = first.empty() || first[0] == '-';
  const auto wanted = [&](std::string_view name) { return all || first == name; };
  // `calvox dates` is parsed and run by its module, which links the store and SQLite.
  if (first == "dates") return RunDatesModule(argc, argv, layout);

  bool monthJson = false;
  std::string monthArg;
  CLI::App* month = nullptr;
  CLI::Option* monthGiven = nullptr;
  DayOptionArguments monthOptions;
  if (wanted("month")) {
    month = app.add_subcommand("month", "The month as a grid with the lunar days, festivals and solar terms");
    monthGiven = month->add_option("YYYY-MM", monthArg, "The month (default: the current month)");
    month->add_flag("--json", monthJson, "Write JSON");
    monthOptions.AddTo(*month);
  }

  bool dayJson = false;
  std::string dayArg;
  CLI::App* day = nullptr;
  CLI::Option* dayGiven = nullptr;
  CLI::Option* dayJsonFlag = nullptr;
  CLI::Option* dayFormatOption = nullptr;
  DayOptionArguments dayOptions;
  std::string dayFormat;
  bool dayWaybar = false;
  if (wanted("day")) {
    day = app.add_subcommand("day", "One day: lunar date, stem-branch, zodiac, star sign, solar term, festivals");
    dayGiven = day->add_option("YYYY-MM-DD", dayArg, "The day (default: today)");
    dayJsonFlag = day->add_flag("--json", dayJson, "Write JSON");
    dayFormatOption = day->add_option("--format", dayFormat,
                                      "One line from TEMPLATE with the fields {date} {weekday} {lunar} {year} "
                                      "{zodiac} {term} {festival} {holiday} {moon} {phase_time} {week} {fu} "
                                      "{jiu} {mei} {dates}; {{ and }} are braces")
                          ->type_name("TEMPLATE")
                          ->excludes(dayJsonFlag);
    day->add_flag("--waybar", dayWaybar,
                  "One line of JSON for a status bar's custom module: text (the lunar day, or the --format line), "
                  "tooltip (the panel), class (holiday, workday, festival, term or empty)")
        ->excludes(dayJsonFlag);
    dayOptions.AddTo(*day);
  }

  std::string fromArg;
  std::string toArg;
  CLI::App* dump = nullptr;
  DayOptionArguments dumpOptions;
  if (wanted("dump")) {
    dump = app.add_subcommand("dump", "One tab-separated line of 22 columns per day from FROM to TO");
    dump->add_option("FROM", fromArg, "First day, YYYY-MM-DD")->required();
    dump->add_option("TO", toArg, "Last day, YYYY-MM-DD")->required();
    dumpOptions.AddTo(*dump);
  }

  std::string fromYearArg;
  std::string toYearArg;
  CLI::App* ics = nullptr;
  DayOptionArguments icsOptions;
  CLI::Option* icsHolidaysFlag = nullptr;
  bool icsHolidays = false;
  std::string icsOnly;
  bool icsAlmanac = false;
  bool icsDates = false;
  if (wanted("ics")) {
    ics = app.add_subcommand("ics", "An iCalendar file of the festivals and solar terms of the years");
    ics->add_option("FROM_YEAR", fromYearArg, "First year, 1900..2100")->required();
    ics->add_option("TO_YEAR", toYearArg, "Last year, 1900..2100 (default: FROM_YEAR)");
    icsOptions.AddTo(*ics);
    icsHolidaysFlag = ics->add_flag("--holidays", icsHolidays, "Add the days off and make-up working days of the holiday arrangements");
    ics->add_option("--only", icsOnly, "With --holidays: only the days off (off, 休) or only the make-up working days (work, 班), without the festivals and solar terms")
        ->type_name("off|work")
        ->needs(icsHolidaysFlag);
    ics->add_flag("--dates", icsDates, "The 纪念日 of the years instead of the festivals, each occurrence its own event; with --holidays, in one file with them");
    ics->add_flag("--almanac", icsAlmanac, "Add the almanac: the periods of 三伏 and 数九 and the Moon's four phases, each its own all-day event");
  }

  bool holidaysJson = false;
  std::string holidaysYearArg;
  CLI::App* holidays = nullptr;
  CLI::Option* holidaysYear = nullptr;
  CLI::App* holidaysImport = nullptr;
  CLI::Option* importFileGiven = nullptr;
  HolidaysImport importRequest;
  std::string importFile;
  if (wanted("holidays")) {
    holidays = app.add_subcommand("holidays", "The year's public holidays and make-up working days, with the notice");
    holidaysYear = holidays->add_option("YEAR", holidaysYearArg, "The year, YYYY");
    holidays->add_flag("--json", holidaysJson, "Write JSON");
    holidaysImport = holidays->add_subcommand(
        "import",
        "Read a notice 国务院办公厅关于YYYY年部分节假日安排的通知 (text or a saved web page), show its days and write "
        "it as your year file $XDG_DATA_HOME/calvox/holidays/YYYY.txt");
    importFileGiven = holidaysImport->add_option("FILE", importFile, "The notice (default or -: standard input)");
    holidaysImport->add_flag("--dry-run", importRequest.DryRun, "Only show what the notice says; write nothing");
    holidaysImport->add_flag("--replace", importRequest.Replace,
                             "Write the year even where its data differs (your old file kept as YYYY.txt.bak)");
    holidaysImport->add_option("--source", importRequest.Source, "The notice's address, when the text holds none")
        ->type_name("URL");
  }

  if (all) app.add_subcommand("dates", kDatesSummary);  // listed; it runs in its module

  bool termsJson = false;
  std::string termsYearArg;
  CLI::App* terms = nullptr;
  if (wanted("terms")) {
    terms = app.add_subcommand("terms", "The year's 24 solar terms by the formula and by the sky, side by side");
    terms->add_option("YEAR", termsYearArg, "The year, YYYY")->required();
    terms->add_flag("--json", termsJson, "Write JSON");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return WriteOut(app.help()) ? 0 : 1;
  } catch (const CLI::CallForAllHelp&) {
    return WriteOut(app.help("", CLI::AppFormatMode::All)) ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }

  if (version) return WriteOut("Calvox " + std::string(kVersion) + "\n") ? 0 : 1;
  try {
    if (month != nullptr && month->parsed())
      return RunMonth(monthGiven->count() == 0 ? Take(ParseMonth(IsoDate(Today()).substr(0, 7))) : Take(ParseMonth(monthArg)),
                      monthJson, monthOptions.Options());
    if (day != nullptr && day->parsed()) {
      const auto when = dayGiven->count() == 0 ? Today() : Take(ParseDate(dayArg));
      DayStyle style;
      if (dayFormatOption->count() > 0) {
        auto parsed = ParseDayTemplate(dayFormat);
        if (auto* error = std::get_if<std::string>(&parsed)) throw UsageError{*error};
        style.Format = std::move(std::get<DayTemplate>(parsed));
      }
      style.Kind = dayWaybar ? DayStyle::Kind::Waybar
                   : dayJson ? DayStyle::Kind::Json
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
          auto* datesOn = reinterpret_cast<DatesOnDayEntry*>(
              ModuleEntry(layout, "store", "the 纪念日 store", "calvox_dates_on_day"));
          std::vector<dates::PersonalDate> candidates;
          if (datesOn != nullptr) datesStatus = datesOn(when, &candidates);
          if (datesStatus == 0) dates.emplace(std::move(candidates));
        }
      }
      // A store that cannot be read leaves the day shown without its 纪念日, and the status
      // says so.
      const int status = RunDay(when, style, dayOptions.Options(), dates ? &*dates : nullptr);
      return status != 0 ? status : datesStatus;
    }
    if (dump != nullptr && dump->parsed()) {
      const auto from = Take(ParseDate(fromArg));
      const auto to = Take(ParseDate(toArg));
      if (from > to) throw UsageError{"FROM " + fromArg + " is after TO " + toArg};
      return RunDump(from, to, dumpOptions.Options());
    }
    if (ics != nullptr && ics->parsed()) {
      const int from = Take(ParseYear(fromYearArg));
      const int to = toYearArg.empty() ? from : Take(ParseYear(toYearArg));
      for (int year : {from, to})
        if (year < 1900 || year > 2100) throw UsageError{"year " + std::to_string(year) + " is outside 1900..2100"};
      if (from > to) throw UsageError{"FROM_YEAR " + fromYearArg + " is after TO_YEAR " + toYearArg};
      IcsContent content;
      if (icsOnly == "off" || icsOnly == "休") {
        content.HolidayEvents = IcsContent::Holidays::DaysOff;
      } else if (icsOnly == "work" || icsOnly == "班") {
        content.HolidayEvents = IcsContent::Holidays::WorkingDays;
      } else if (!icsOnly.empty()) {
        throw UsageError{"--only takes off or work, not \"" + icsOnly + "\""};
      } else if (icsHolidays) {
        content.HolidayEvents = IcsContent::Holidays::All;
      }
      content.Almanac = icsAlmanac;
      content.What = icsDates                ? IcsContent::Main::PersonalDates
                     : icsOnly.empty()       ? IcsContent::Main::Calendar
                                             : IcsContent::Main::Nothing;
      auto* writeIcs = reinterpret_cast<IcsEntry*>(ModuleEntry(layout, "ics", "the iCalendar writer", "calvox_ics_main"));
      if (writeIcs == nullptr) return 2;
      return writeIcs(from, to, content, icsOptions.Options());
    }
    if (holidaysImport != nullptr && holidaysImport->parsed()) {
      if (importFileGiven->count() > 0) importRequest.File = importFile;
      return RunHolidaysImport(importRequest);
    }
    if (holidays != nullptr && holidays->parsed()) {
      if (holidaysYear->count() == 0) throw UsageError{"holidays: YEAR is required (or: holidays import [FILE])"};
      return RunHolidays(Take(ParseYear(holidaysYearArg)), holidaysJson);
    }
    if (terms != nullptr && terms->parsed()) return RunTerms(Take(ParseYear(termsYearArg)), termsJson);
  } catch (const UsageError& e) {
    return Fail(e.Message);
  }
  return std::nullopt;
}

}  // namespace calvox::cli

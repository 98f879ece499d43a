#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <array>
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

int Fail(std::string_view message) {
  // the parser's messages may end with a line break; what is left is one escaped line
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  std::cerr << "calvox: " << Escaped(message) << std::endl;
  return 2;
}

}  // namespace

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
      "Errors go to standard error with exit status 2.");
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");

  bool monthJson = false;
  std::string monthArg;
  auto* month = app.add_subcommand("month", "The month as a grid with the lunar days, festivals and solar terms");
  auto* monthGiven = month->add_option("YYYY-MM", monthArg, "The month (default: the current month)");
  month->add_flag("--json", monthJson, "Write JSON");
  DayOptionArguments monthOptions;
  monthOptions.AddTo(*month);

  bool dayJson = false;
  std::string dayArg;
  auto* day = app.add_subcommand("day", "One day: lunar date, stem-branch, zodiac, star sign, solar term, festivals");
  auto* dayGiven = day->add_option("YYYY-MM-DD", dayArg, "The day (default: today)");
  auto* dayJsonFlag = day->add_flag("--json", dayJson, "Write JSON");
  std::string dayFormat;
  auto* dayFormatOption = day->add_option("--format", dayFormat,
                                          "One line from TEMPLATE with the fields {date} {weekday} {lunar} {year} "
                                          "{zodiac} {term} {festival} {holiday} {moon} {phase_time} {week} {fu} "
                                          "{jiu} {mei}; {{ and }} are braces")
                              ->type_name("TEMPLATE")
                              ->excludes(dayJsonFlag);
  bool dayWaybar = false;
  day->add_flag("--waybar", dayWaybar,
                "One line of JSON for a status bar's custom module: text (the lunar day, or the --format line), "
                "tooltip (the panel), class (holiday, workday, festival, term or empty)")
      ->excludes(dayJsonFlag);
  DayOptionArguments dayOptions;
  dayOptions.AddTo(*day);

  std::string fromArg;
  std::string toArg;
  auto* dump = app.add_subcommand("dump", "One tab-separated line of 22 columns per day from FROM to TO");
  dump->add_option("FROM", fromArg, "First day, YYYY-MM-DD")->required();
  dump->add_option("TO", toArg, "Last day, YYYY-MM-DD")->required();
  DayOptionArguments dumpOptions;
  dumpOptions.AddTo(*dump);

  std::string fromYearArg;
  std::string toYearArg;
  auto* ics = app.add_subcommand("ics", "An iCalendar file of the festivals and solar terms of the years");
  ics->add_option("FROM_YEAR", fromYearArg, "First year, 1900..2100")->required();
  ics->add_option("TO_YEAR", toYearArg, "Last year, 1900..2100 (default: FROM_YEAR)");
  DayOptionArguments icsOptions;
  icsOptions.AddTo(*ics);
  bool icsHolidays = false;
  auto* icsHolidaysFlag = ics->add_flag("--holidays", icsHolidays, "Add the days off and make-up working days of the holiday arrangements");
  std::string icsOnly;
  ics->add_option("--only", icsOnly, "With --holidays: only the days off (off, 休) or only the make-up working days (work, 班), without the festivals and solar terms")
      ->type_name("off|work")
      ->needs(icsHolidaysFlag);
  bool icsDates = false;
  ics->add_flag("--dates", icsDates, "The 纪念日 of the years instead of the festivals, each occurrence its own event; with --holidays, in one file with them");

  bool holidaysJson = false;
  std::string holidaysYearArg;
  auto* holidays = app.add_subcommand("holidays", "The year's public holidays and make-up working days, with the notice");
  holidays->add_option("YEAR", holidaysYearArg, "The year, YYYY")->required();
  holidays->add_flag("--json", holidaysJson, "Write JSON");

  DatesCommand dates(app, layout);

  bool termsJson = false;
  std::string termsYearArg;
  auto* terms = app.add_subcommand("terms", "The year's 24 solar terms by the formula and by the sky, side by side");
  terms->add_option("YEAR", termsYearArg, "The year, YYYY")->required();
  terms->add_flag("--json", termsJson, "Write JSON");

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
    if (month->parsed())
      return RunMonth(monthGiven->count() == 0 ? Take(ParseMonth(IsoDate(Today()).substr(0, 7))) : Take(ParseMonth(monthArg)),
                      monthJson, monthOptions.Options());
    if (day->parsed()) {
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
      return RunDay(when, style, dayOptions.Options());
    }
    if (dump->parsed()) {
      const auto from = Take(ParseDate(fromArg));
      const auto to = Take(ParseDate(toArg));
      if (from > to) throw UsageError{"FROM " + fromArg + " is after TO " + toArg};
      return RunDump(from, to, dumpOptions.Options());
    }
    if (ics->parsed()) {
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
      content.What = icsDates                ? IcsContent::Main::PersonalDates
                     : icsOnly.empty()       ? IcsContent::Main::Calendar
                                             : IcsContent::Main::Nothing;
      auto* writeIcs = reinterpret_cast<IcsEntry*>(ModuleEntry(layout, "ics", "the iCalendar writer", "calvox_ics_main"));
      if (writeIcs == nullptr) return 2;
      return writeIcs(from, to, content, icsOptions.Options());
    }
    if (holidays->parsed()) return RunHolidays(Take(ParseYear(holidaysYearArg)), holidaysJson);
    if (dates.Parsed()) return dates.Run();
    if (terms->parsed()) return RunTerms(Take(ParseYear(termsYearArg)), termsJson);
  } catch (const UsageError& e) {
    return Fail(e.Message);
  }
  return std::nullopt;
}

}  // namespace calvox::cli

#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "calvox/Version.h"
#include "cli/Output.h"
#include "cli/Subcommand.h"

namespace calvox::cli {
namespace {

// Options Qt takes for the window; the value-taking ones swallow the next argument.
constexpr std::array<std::string_view, 12> kWindowOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin", "display",    "geometry",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "style",  "stylesheet", "session"};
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

int Fail(std::string_view message) { return UsageFailure(message); }

const SubcommandRow* RowNamed(std::string_view name) {
  for (const SubcommandRow& row : Subcommands())
    if (row.Name == name) return &row;
  return nullptr;
}

// "month, day, ... or terms"
std::string SubcommandNames() {
  const auto rows = Subcommands();
  std::string names;
  for (std::size_t i = 0; i < rows.size(); ++i)
    names.append(i == 0 ? "" : i + 1 == rows.size() ? " or " : ", ").append(rows[i].Name);
  return names;
}

}  // namespace

int UsageFailure(std::string_view message) {
  // the parser's messages may end with a line break; what is left is one escaped line
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  std::cerr << "calvox: " << Escaped(message) << std::endl;
  return 2;
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return WriteOut(app.help()) ? 0 : 1;
  } catch (const CLI::CallForAllHelp&) {
    return WriteOut(app.help("", CLI::AppFormatMode::All)) ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  return std::nullopt;
}

std::optional<int> Run(int argc, char** argv, const Layout& layout) {
  if (OnlyWindowArguments(argc, argv)) return std::nullopt;
  // An option first (--help, --version) builds every subcommand, for the listing; a
  // subcommand first builds that one alone.
  const std::string_view first = argv[1];
  const bool all = first.empty() || first[0] == '-';
  const SubcommandRow* named = all ? nullptr : RowNamed(first);
  if (!all && named == nullptr)
    return Fail("unknown subcommand \"" + std::string(first) + "\" (try " + SubcommandNames() + ")");
  if (named != nullptr && named->Alone != nullptr) return named->Alone(argc, argv, layout);

  CLI::App app{"Calvox 万年历: the Chinese perpetual calendar. Without a subcommand it opens the window.", "calvox"};
  app.require_subcommand(0, 1);
  app.footer("Dates are YYYY-MM-DD (or YYYY-M-D) in the years 1..9999; lunar dates exist from " +
             IsoDate(engine::kFirstLunarDay) + " to " + IsoDate(engine::kLastLunarDay) +
             ".\n"
             "dump columns: date, day number (0 = 1899-12-30), weekday (1 = Sunday), lunar year, lunar month\n"
             "(negative: leap), lunar day, year text, month-day text, month stem-branch, day stem-branch, Nayin,\n"
             "zodiac number, solar term, star sign, star sign number, Gregorian festivals, lunar festival,\n"
             "cell text, its colour, bold (0/1), day number colour, cell tooltip.\n"
             "Errors go to standard error with exit status 2; holidays import gives 1 for a text that is not a sound\n"
             "notice, for a year whose data differs (without --replace) and when the file cannot be written.");
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");

  struct Built {
    CLI::App* Command;
    std::unique_ptr<Subcommand> Arguments;
  };
  std::vector<Built> built;
  for (const SubcommandRow& row : Subcommands()) {
    if (!all && &row != named) continue;
    CLI::App* command = app.add_subcommand(std::string(row.Name), std::string(row.Summary));
    // a row parsed by its module is listed here without its options
    std::unique_ptr<Subcommand> arguments = row.Make != nullptr ? row.Make() : nullptr;
    if (arguments) arguments->AddOptions(*command);
    built.push_back({command, std::move(arguments)});
  }

  if (const auto answered = Parse(app, argc, argv)) return answered;

  if (version) return WriteOut("Calvox " + std::string(kVersion) + "\n") ? 0 : 1;
  try {
    for (const Built& b : built)
      if (b.Arguments && b.Command->parsed()) return b.Arguments->Run(layout);
  } catch (const UsageError& e) {
    return Fail(e.Message);
  }
  return std::nullopt;
}

}  // namespace calvox::cli

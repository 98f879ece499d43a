// The module calvox-store.so: `calvox dates ...` with the 纪念日 store and SQLite, loaded
// only for it. It parses the command line itself, as the command would, so that nothing
// but the arguments and the status cross into the program.
#include <CLI/CLI.hpp>

#include <type_traits>

#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/DatesCommand.h"
#include "cli/Output.h"

extern "C" int calvox_dates_main(int argc, char** argv, const char* partsFolder) {
  using namespace calvox::cli;
  // The program's parts folder, for the modules the dates commands load in turn (the
  // calendar folder's export is the iCalendar writer's).
  const Layout layout{partsFolder};
  CLI::App app{"Calvox 万年历: the Chinese perpetual calendar.", "calvox"};
  app.require_subcommand(1, 1);
  DatesCommand dates(app, layout);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return WriteOut(app.help()) ? 0 : 1;
  } catch (const CLI::CallForAllHelp&) {
    return WriteOut(app.help("", CLI::AppFormatMode::All)) ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    return UsageFailure(e.what());
  }
  return dates.Run();
}

// The entry has the type the command line casts it to.
static_assert(std::is_same_v<decltype(calvox_dates_main), calvox::cli::DatesEntry>);

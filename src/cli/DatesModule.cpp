// The module calvox-store.so: `calvox dates ...` with the 纪念日 store and SQLite, loaded
// only for it. It parses the command line itself, as the command would, so that nothing
// but the arguments and the status cross into the program.
#include <CLI/CLI.hpp>

#include <type_traits>

#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/DatesCommand.h"
#include "dates/Occurrence.h"
#include "dates/Store.h"

extern "C" int calvox_dates_main(int argc, char** argv, const char* partsFolder) {
  using namespace calvox::cli;
  // The program's parts folder, for the modules the dates commands load in turn (the
  // calendar folder's export is the iCalendar writer's).
  const Layout layout{partsFolder};
  CLI::App app{"Calvox 万年历: the Chinese perpetual calendar.", "calvox"};
  app.require_subcommand(1, 1);
  DatesCommand dates(app, layout);
  if (const auto answered = Parse(app, argc, argv)) return *answered;
  return dates.Run();
}

// calvox day's 纪念日: the candidates the date index finds for the day, read with the
// header check alone, whose cost does not grow with the store.
extern "C" int calvox_dates_on_day(calvox::engine::DayNumber day, std::vector<calvox::dates::PersonalDate>* out) {
  using namespace calvox;
  try {
    *out = cli::OpenDatesStore(dates::Store::Check::Header)->WithDates(dates::KeysOn(day));
    return 0;
  } catch (const dates::StoreError& e) {
    return cli::Complain(e.what(), 1);
  }
}

// The entries have the types the command line casts them to.
static_assert(std::is_same_v<decltype(calvox_dates_main), calvox::cli::DatesEntry>);
static_assert(std::is_same_v<decltype(calvox_dates_on_day), calvox::cli::DatesOnDayEntry>);

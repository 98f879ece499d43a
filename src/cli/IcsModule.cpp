// The module calvox-ics.so: the iCalendar writers and libical, loaded only for calvox ics and
// calvox dates export.
#include "cli/Commands.h"
#include "cli/DatesCommand.h"

#include <type_traits>

extern "C" int calvox_ics_main(int fromYear, int toYear, calvox::cli::IcsContent content,
                               calvox::engine::DayOptions options) {
  return calvox::cli::RunIcs(fromYear, toYear, content, options);
}

extern "C" int calvox_vdir_main(const char* dir, int years, bool quiet) {
  return calvox::cli::RunVdirExport(dir, years, quiet);
}

// The entries have the types the command line casts them to.
static_assert(std::is_same_v<decltype(calvox_ics_main), calvox::cli::IcsEntry>);
static_assert(std::is_same_v<decltype(calvox_vdir_main), calvox::cli::VdirEntry>);

// The module calvox-ics.so: the iCalendar writers and libical, loaded only for calvox ics and
// calvox dates export.
#include "cli/Commands.h"
#include "cli/DatesCommand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "dates/CalendarFolder.h"

extern "C" int calvox_ics_main(int fromYear, int toYear, calvox::cli::IcsContent content,
                               calvox::engine::DayOptions options) {
  return calvox::cli::RunIcs(fromYear, toYear, content, options);
}

extern "C" int calvox_vdir_main(const char* dir, int years, bool quiet, char* problem, std::size_t problemSize) {
  std::string said;
  const int status = calvox::cli::RunVdirExport(dir, years, quiet, &said);
  if (problem != nullptr && problemSize > 0) {
    const std::size_t n = std::min(said.size(), problemSize - 1);
    std::memcpy(problem, said.data(), n);
    problem[n] = '\0';
  }
  return status;
}

// The entries have the types the command line casts them to.
static_assert(std::is_same_v<decltype(calvox_ics_main), calvox::cli::IcsEntry>);
static_assert(std::is_same_v<decltype(calvox_vdir_main), calvox::dates::VdirEntry>);

// The module calvox-ics.so: the iCalendar writers and libical, loaded only for calvox ics.
#include "cli/Commands.h"
#include "cli/DatesCommand.h"

#include <type_traits>

extern "C" int calvox_ics_main(int fromYear, int toYear, calvox::cli::IcsContent content,
                               calvox::engine::DayOptions options) {
  using calvox::cli::IcsContent;
  if (content == IcsContent::PersonalDates) return calvox::cli::RunIcsDates(fromYear, toYear);
  return calvox::cli::RunIcs(fromYear, toYear, content == IcsContent::CalendarWithHolidays, options);
}

// The entry has the type the command line casts it to.
static_assert(std::is_same_v<decltype(calvox_ics_main), calvox::cli::IcsEntry>);

// Where the store lies, apart from the store itself: a command that only asks whether there
// is one (calvox day) links nothing of SQLite.
#include <cstdlib>
#include <filesystem>

#include "dates/Store.h"

namespace calvox::dates {

namespace fs = std::filesystem;

fs::path DefaultDatabasePath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // XDG_DATA_HOME counts only as an absolute path; a relative one is ignored, as desktops do.
  if (dataHome != nullptr && dataHome[0] == '/') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr && home[0] != '\0' ? home : ".") / ".local" / "share";
  }
  return base / "calvox" / "calvox.db";
}

}  // namespace calvox::dates

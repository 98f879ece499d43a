// Writes the compiled-in table of the Moon's principal phases to standard output.
#include <cstdio>
#include <exception>

#include "MoonPhaseTable.h"

int main() {
  try {
    const std::string table = calvox::tools::GenerateMoonPhaseTable();
    if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() || std::fflush(stdout) != 0) {
      std::perror("moon-phase-table");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "moon-phase-table: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Writes the compiled-in table of lunar year codes to standard output.
#include <cstdio>
#include <exception>

#include "LunarYearTable.h"

int main() {
  try {
    const std::string table = calvox::tools::GenerateLunarYearTable();
    if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() || std::fflush(stdout) != 0) {
      std::perror("lunar-year-table");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lunar-year-table: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Writes the compiled-in table of astronomical solar terms to standard output.
#include <cstdio>
#include <exception>

#include "TermTable.h"

int main() {
  try {
    const std::string table = calvox::tools::GenerateSolarTermTable();
    if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() || std::fflush(stdout) != 0) {
      std::perror("solar-term-table");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solar-term-table: %s\n", e.what());
    return 1;
  }
  return 0;
}

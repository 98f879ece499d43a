#include "cli/Cli.h"

namespace calvox::cli {

std::optional<int> Run(int argc, char**) {
  if (argc <= 1) return std::nullopt;
  return 2;
}

}  // namespace calvox::cli

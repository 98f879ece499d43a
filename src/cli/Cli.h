#pragma once
#include <optional>

#include "cli/Parts.h"

namespace calvox::cli {

// Runs the subcommand that argv names (month, day, dump, ...) or answers --help and
// --version, and returns the exit status. Returns nothing when argv names no subcommand:
// the caller then opens the window. The layout says where the modules lie (without one,
// a subcommand that needs a module reports it missing).
std::optional<int> Run(int argc, char** argv, const Layout& layout = {});

}  // namespace calvox::cli

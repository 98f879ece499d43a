#pragma once
#include <optional>

namespace calvox::cli {

// Runs the subcommand that argv names (month, day, dump, ...) or answers --help and
// --version, and returns the exit status. Returns nothing when argv names no subcommand:
// the caller then opens the window.
std::optional<int> Run(int argc, char** argv);

}  // namespace calvox::cli

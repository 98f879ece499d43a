#pragma once
#include <optional>
#include <string_view>

#include "cli/Parts.h"

namespace CLI {
class App;
}

namespace calvox::cli {

// Runs the subcommand that argv names (month, day, dump, ...) or answers --help and
// --version, and returns the exit status. Returns nothing when argv names no subcommand:
// the caller then opens the window. The layout says where the modules lie (without one,
// a subcommand that needs a module reports it missing).
std::optional<int> Run(int argc, char** argv, const Layout& layout = {});

// Says "calvox: message" on standard error in one line and returns 2, the status of bad
// usage: for the parser's errors here and in the modules that parse their own subcommand.
int UsageFailure(std::string_view message);

// Parses argv with `app`. Returns the exit status when that answers the call by itself: a
// help asked for (written out) or the parser's error (told on standard error); nothing when
// the subcommands are to run.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

}  // namespace calvox::cli

#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/DateArguments.h"
#include "cli/Parts.h"

namespace CLI {
class App;
}

namespace calvox::cli {

// A subcommand's arguments as the parser fills them, and its run once they are read.
class Subcommand {
 public:
  virtual ~Subcommand() = default;
  // Its options and positional arguments on the parser's subcommand.
  virtual void AddOptions(CLI::App& command) = 0;
  // Called when the command line named it; throws UsageError for arguments it rejects.
  virtual int Run(const Layout& layout) = 0;
};

// One row of the command line's table. Only the row named on the command line makes its
// Subcommand: CLI11 builds every option's names and checks as it is added, and all of them
// would cost a status bar's `calvox day` a fifth of its run. A row without Make is parsed
// and run by Alone with the whole command line (a module that links what the others do not).
struct SubcommandRow {
  std::string_view Name;
  std::string_view Summary;  // its line in `calvox --help`
  std::unique_ptr<Subcommand> (*Make)() = nullptr;
  int (*Alone)(int argc, char** argv, const Layout& layout) = nullptr;
};

// Every subcommand, in the order `calvox --help` lists them.
std::span<const SubcommandRow> Subcommands();

// Arguments a subcommand rejects after parsing: one line on standard error, status 2.
struct UsageError {
  std::string Message;
};

// The parsed value, or UsageError with the reason it is not one.
template <typename T>
T Take(std::variant<T, DateError>&& parsed) {
  if (auto* error = std::get_if<DateError>(&parsed)) throw UsageError{error->Message};
  return std::get<T>(parsed);
}

}  // namespace calvox::cli

// calvox: with a subcommand it answers on the terminal; without one it opens the window.
//
// This program is the command line alone, so a subcommand loads no Qt. The window is a
// program of its own among the package's parts: this process becomes it (execv, the same
// process id, arguments and environment), so the single-instance lock, Qt's own options
// such as -platform and the window's start-up are those of one program.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/Cli.h"
#include "cli/Parts.h"
#include "locations/Locations.h"

namespace {

int OpenWindow(char** argv, const calvox::cli::Layout& layout) {
  const std::string window = calvox::locations::PartPath(layout.PartsFolder, "calvox");
  if (!window.empty()) ::execv(window.c_str(), argv);
  const int error = errno;
  std::cerr << "calvox: the window is missing: cannot start "
            << (window.empty() ? std::string("it (the program's own folder is unknown)") : window) << ": "
            << std::strerror(error) << std::endl;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const calvox::cli::Layout layout{CALVOX_PARTS_FOLDER};
  if (auto status = calvox::cli::Run(argc, argv, layout)) return *status;
  return OpenWindow(argv, layout);
}

// calvox: with a subcommand it answers on the terminal; without one it opens the window.
#include "cli/Cli.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
  if (auto status = calvox::cli::Run(argc, argv)) return *status;
  return calvox::shell::Main(argc, argv);
}

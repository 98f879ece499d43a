// The command line alone, as the calvox executable runs it, without the window behind it:
// status 3 tells the tests that the window would have opened.
#include "cli/Cli.h"

int main(int argc, char** argv) {
  if (auto status = calvox::cli::Run(argc, argv, {CALVOX_PARTS_FOLDER})) return *status;
  return 3;
}

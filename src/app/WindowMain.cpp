// The window, started by calvox in its own place when no subcommand is given.
#include "shell/Startup.h"

int main(int argc, char** argv) { return calvox::shell::Main(argc, argv); }

#pragma once

namespace calvox::shell {

// The start procedure: creates the main window and runs the event loop.
int Main(int argc, char** argv);

}  // namespace calvox::shell

#include "shell/Startup.h"

namespace calvox::shell {

int Main(int, char**) { return 0; }

}  // namespace calvox::shell

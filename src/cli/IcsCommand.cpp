#include "cli/Commands.h"

namespace calvox::cli {

int RunIcs(int, int) { return 1; }

}  // namespace calvox::cli

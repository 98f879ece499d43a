#pragma once

namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// With CALVOX_STARTUP_TRACE set in the environment, writes a line on standard error when
// the window is first mapped ("calvox: window mapped") and when the grid has been
// annotated and the panel first shown ("calvox: grid annotated and panel shown"), and
// when the 纪念日 store has been read and its marks and panel line filled ("calvox:
// personal dates shown"), so the start-up can be timed from outside. Without it, does
// nothing.
void TraceStartup(view::frmMain& form);

}  // namespace calvox::shell

#pragma once
#include <optional>

#include "platform/Settings.h"
#include "shell/WindowPosition.h"

namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// The start procedure: ends at once, silently and with status 0, when another copy
// runs for this user, and with one line on standard error and status 1 when the lock
// cannot be taken at all; otherwise opens the main window and runs the event loop.
int Main(int argc, char** argv);

// Connects the shell to a main window: the skinned frame, the commands of the clock
// line, the link, the "程序主页" button and the close image, and the unload that stores
// the position (a position it cannot store is told in a message box, unless a signal
// ends the run, and fails the run). The returned objects are owned by the window.
void AttachShell(view::frmMain& form, StartPlace& place);

// The main window's load sequence: size, start place, caption, the
// month view's start-up texts and state, the link, then the window is shown.
void LoadMainWindow(view::frmMain& form, StartPlace& place);

// Opens the 纪念日 database and hands it to the window; a file set aside or one that
// cannot be opened is told on standard error and in a message box.
void AttachPersonalDates(view::frmMain& form);

// Tells in a message box when the settings file cannot be used (it is not a settings
// file, or cannot be read): what was wrong, and what the next save does with it.
void TellUnusableSettings(view::frmMain& form);
// the same for what a reading made earlier found
void TellUnusableSettings(view::frmMain& form, const std::optional<platform::UnusableSettingsFile>& unusable);

// The caption: the title, one blank and the version, "Calvox 1.0.3".
QString WindowCaption();

}  // namespace calvox::shell

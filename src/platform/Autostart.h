#pragma once
#include <QString>

namespace calvox::platform {

// The program's XDG autostart entry, $XDG_CONFIG_HOME/autostart/org.example.calvox.desktop
// (~/.config/autostart/ without it): present, the desktop starts the program at login.
QString AutostartEntryPath();

bool AutostartEnabled();

// Writes the entry (atomically, starting the running program) or removes it; false with
// the reason in `error` when that failed.
bool SetAutostartEnabled(bool enabled, QString* error);

}  // namespace calvox::platform

#pragma once
#include <optional>
#include <string>

namespace calvox::cli {

// The calendar folder the user chose in the window ([Sync] Vdir= of Calvox.ini, in
// $XDG_CONFIG_HOME/Calvox or ~/.config/Calvox), read without Qt; nothing when none is set or
// the file cannot be read. A leading ~/ stands for the home folder.
std::optional<std::string> ConfiguredVdir();

// Where that file is, for messages.
std::string SettingsPath();

}  // namespace calvox::cli

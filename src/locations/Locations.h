#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace calvox::locations {

// The running program's own path, as the kernel resolved it (/proc/self/exe), so that a
// symbolic link to the program still finds the package around it. Empty when it cannot be
// read.
std::filesystem::path ProgramPath();

// Whether `program` is one of the build tree's, which reads its data from the source tree
// and the build folder instead of an installation's share/.
bool IsInBuildTree(const std::filesystem::path& program);

// The installation prefix of a program of the package: the folder above bin/ for the
// command, the one above the package's own folder (libexec/calvox) for the window program.
std::filesystem::path InstallationPrefixOf(const std::filesystem::path& program);

// The path of `name` in the folder `relative` to the running program's own folder. Empty
// when the program's own path cannot be read.
std::string PartPath(std::string_view relative, std::string_view name);

}  // namespace calvox::locations

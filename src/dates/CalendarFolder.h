#pragma once
// The calendar folder (a "vdir" of one .ics file per occurrence of each 纪念日) as the
// command line and the window both know it. The folder is written by the iCalendar module
// calvox-ics.so, which alone carries libical: the command line and the window load it
// when they bring a folder up to date.
#include <cstddef>

namespace calvox::dates {

// Where the user's choice of folder is kept: [Sync] Vdir= of Calvox.ini.
inline constexpr const char* kSyncSection = "Sync";
inline constexpr const char* kVdirKey = "Vdir";

// The years from this one that a folder holds unless told otherwise.
inline constexpr int kDefaultVdirYears = 20;

// The module's file, beside the window program among the package's parts, and its entry:
// brings the folder `dir` up to date over `years` years; nothing on standard output when
// `quiet`. Returns the exit status; a failure is one line on standard error and, when
// `problem` is given, the same words in it (cut to `problemSize` bytes with the end).
inline constexpr const char* kIcsModuleFile = "calvox-ics.so";
inline constexpr const char* kVdirEntryName = "calvox_vdir_main";
using VdirEntry = int(const char* dir, int years, bool quiet, char* problem, std::size_t problemSize);

}  // namespace calvox::dates

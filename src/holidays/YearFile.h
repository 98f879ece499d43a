#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "holidays/Arrangement.h"

namespace calvox::holidays {

// The year file of an arrangement in the format ParseArrangement reads: the headers, then
// each period with its working days right after it, in the arrangement's order. A period's
// entry in `comments` (when there is one) is written as a comment line before it.
std::string YearFileTextOf(const Arrangement& a, const std::vector<std::string>& comments = {},
                           std::string_view firstComment = {});

// The lines that carry the arrangement (headers and entries, no comments), for telling two
// arrangements apart line by line.
std::vector<std::string> EntryLinesOf(const Arrangement& a);

// Writes the file whole or not at all: a temporary file in the same folder, flushed to the
// disk, then renamed over the old one. Creates the folder when it is missing. Returns what
// went wrong, or an empty text.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace calvox::holidays

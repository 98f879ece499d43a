#include "locations/Locations.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <system_error>

namespace calvox::locations {
namespace {

namespace fs = std::filesystem;

// The running program's path as the kernel gives it; empty when it cannot be read.
std::string ProgramText() {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= self.size()) return {};
  self.resize(static_cast<std::size_t>(n));
  return self;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  const auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end();
}

}  // namespace

fs::path ProgramPath() {
  std::error_code error;
  const fs::path program = fs::canonical(ProgramText(), error);
  return error ? fs::path() : program;
}

bool IsInBuildTree(const fs::path& program) {
  std::error_code error;
  const fs::path buildTree = fs::weakly_canonical(CALVOX_BUILD_TREE, error);
  return !error && IsInside(program, buildTree);
}

fs::path InstallationPrefixOf(const fs::path& program) {
  const fs::path folder = program.parent_path();
  const fs::path parts = CALVOX_PARTS_DIR;
  const auto inFolder = std::distance(folder.begin(), folder.end());
  const auto inParts = std::distance(parts.begin(), parts.end());
  if (inFolder > inParts) {
    auto start = folder.begin();
    std::advance(start, inFolder - inParts);
    if (std::equal(start, folder.end(), parts.begin(), parts.end())) {
      fs::path prefix;
      for (auto it = folder.begin(); it != start; ++it) prefix /= *it;
      return prefix;
    }
  }
  return folder.parent_path();
}

std::string PartPath(std::string_view relative, std::string_view name) {
  std::string self = ProgramText();
  if (self.empty()) return {};
  self.erase(self.rfind('/') + 1);
  if (!relative.empty()) self.append(relative).push_back('/');
  return self.append(name);
}

}  // namespace calvox::locations

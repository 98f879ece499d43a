/*
 * Checks that the installation prefix is worked out from the program's own path, and that a test
 * program counts as lying in the build tree and finds parts relative to its own folder.
 */
#include "locations/Locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace calvox::locations {
namespace {

namespace fs = std::filesystem;

TEST(Locations, TheCommandAndTheWindowProgramFindTheSamePrefix) {
  // Only a libexec/calvox folder is dropped as a pair: the last row has libexec/other, so just the
  // file and its folder go.
  const std::vector<std::pair<fs::path, fs::path>> rows{
      {"/usr/bin/calvox", "/usr"},
      {"/usr/libexec/calvox/calvox", "/usr"},
      {"/opt/tree/usr/local/libexec/calvox/calvox", "/opt/tree/usr/local"},
      {"/opt/calvox/bin/calvox", "/opt/calvox"},
      {"/srv/libexec/other/calvox", "/srv/libexec"},
  };
  for (const auto& [program, prefix] : rows) EXPECT_EQ(InstallationPrefixOf(program), prefix) << program;
}

TEST(Locations, ATestRunsFromTheBuildTreeAndFindsItsNeighbours) {
  const fs::path program = ProgramPath();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(program.is_absolute());
  EXPECT_TRUE(IsInBuildTree(program));
  EXPECT_FALSE(IsInBuildTree("/usr/bin/calvox"));
  EXPECT_EQ(fs::path(PartPath("", "x")), program.parent_path() / "x");
  EXPECT_EQ(fs::path(PartPath("../libexec/calvox", "calvox-ics.so")),
            program.parent_path() / "../libexec/calvox/calvox-ics.so");
}

}  // namespace
}  // namespace calvox::locations

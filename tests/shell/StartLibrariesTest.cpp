// What building and loading the window brings into the process: each library loaded
// before the first map is time the user waits for the window.
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "ShellFixture.h"

namespace calvox::shell::testing {
namespace {

using StartLibrariesTest = ShellTest;

std::vector<std::string> LoadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// The window's pictures are PNGs and its cursor file an ico: no other image-format
// plugin, nor the JPEG library, has any business being loaded.
TEST_F(StartLibrariesTest, TheWindowLoadsNoImagePluginItDoesNotRead) {
  auto form = OpenWindow();
  for (const std::string& name : LoadedObjects()) {
    SCOPED_TRACE(name);
    for (const char* unwanted : {"imageformats/libqgif", "imageformats/libqjpeg", "libjpeg."})
      EXPECT_EQ(name.find(unwanted), std::string::npos);
  }
}

}  // namespace
}  // namespace calvox::shell::testing

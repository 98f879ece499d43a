// What building and loading the window brings into the process: each library loaded
// before the first map is time the user waits for the window.
#include <gtest/gtest.h>
#include <link.h>

#include <QProcess>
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

// The libraries the loader maps before the window program's first line runs, as it lists
// them without running it.
QStringList LibrariesAtStart() {
  QProcess loader;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
  loader.setProcessEnvironment(env);
  loader.start(QStringLiteral(CALVOX_WINDOW_BINARY), {});
  if (!loader.waitForFinished(20000)) return {};
  return QString::fromLocal8Bit(loader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A second start knocks on a plain socket: QtNetwork, and with it Kerberos and libproxy,
// would be a dozen libraries to map and relocate before the window.
TEST_F(StartLibrariesTest, TheWindowProgramStartsWithoutQtNetwork) {
  const QStringList libraries = LibrariesAtStart();
  ASSERT_FALSE(libraries.isEmpty());
  ASSERT_TRUE(libraries.join(QLatin1Char(' ')).contains(QStringLiteral("libQt6Widgets.so")));
  for (const QString& line : libraries) {
    SCOPED_TRACE(line.toStdString());
    for (const char* unwanted : {"libQt6Network.so", "libkrb5.so", "libproxy.so"})
      EXPECT_FALSE(line.contains(QLatin1String(unwanted)));
  }
}

}  // namespace
}  // namespace calvox::shell::testing

// What building and loading the window brings into the process: each library loaded
// before the first map is time the user waits for the window.
#include <gtest/gtest.h>
#include <link.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "view/MainLayout.h"

namespace calvox::shell::testing {
namespace {

using StartLibrariesTest = ShellTest;

std::vector<std::string> LoadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// The window's pictures are PNGs, which Qt reads itself, and its cursor file is read
// here: no image-format plugin, nor the JPEG library, has any business being loaded.
TEST_F(StartLibrariesTest, TheWindowLoadsNoImagePluginItDoesNotRead) {
  auto form = OpenWindow();
  for (const std::string& name : LoadedObjects()) {
    SCOPED_TRACE(name);
    for (const char* unwanted : {"imageformats/", "libjpeg."}) EXPECT_EQ(name.find(unwanted), std::string::npos);
  }
}

// The font files and fontconfig's caches this process has mapped: Qt's first question
// about a font reads the configuration and maps every cache, and a font drawn or measured
// maps its file.
std::vector<std::string> MappedFontFiles() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/self/maps unreadable").toStdString()};
  std::vector<std::string> found;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/fontconfig/") || line.endsWith(".ttc") || line.endsWith(".ttf") || line.endsWith(".otf"))
      found.push_back(line.toStdString());
  return found;
}

// As the program starts it: the font queries held until the window is first exposed, which
// Qt's first paint comes right after.
TEST_F(StartLibrariesTest, TheWindowAsksNothingOfTheFontsUntilItIsFirstExposed) {
  platform::HoldFontQueries();
  auto form = OpenWindow();
  EXPECT_TRUE(platform::FontQueriesHeld());
  for (const std::string& file : MappedFontFiles()) ADD_FAILURE() << "mapped before the first expose: " << file;

  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_FALSE(platform::FontQueriesHeld());
  EXPECT_FALSE(MappedFontFiles().empty());  // the check above sees them once they are there
  // the auto-size labels fitted at the expose, and the link placed by its width
  for (platform::Label* label : {form->LbBL(), form->LbBR(), form->Label6()}) {
    SCOPED_TRACE(label->Caption().toStdString());
    EXPECT_EQ(label->width(), std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->Caption())));
  }
  EXPECT_EQ(form->LbBR()->x() + form->LbBR()->width(),
            form->width() - platform::ToPixels(view::layout::kStatusSideGap));
}

// Every pixel of a window whose fonts waited for its first expose is that of one built
// with them at hand.
TEST_F(StartLibrariesTest, AWindowThatHeldItsFontQueriesLooksAsOneThatDidNot) {
  platform::HoldFontQueries();
  auto held = OpenWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(held.get()));
  ASSERT_FALSE(platform::FontQueriesHeld());
  auto built = OpenWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(built.get()));
  // both with their grid annotated and their panel filled
  for (view::frmMain* form : {held.get(), built.get()})
    QTRY_VERIFY_WITH_TIMEOUT(!form->Timer9()->isActive() && !form->Timer4()->isActive() && form->Frame1()->isVisible(),
                             10000);
  const QImage a = held->grab().toImage();
  const QImage b = built->grab().toImage();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(held->Surface() == built->Surface());  // the painted frame with its printed caption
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

bool Mapped(const char* name) {
  for (const std::string& object : LoadedObjects())
    if (object.find(name) != std::string::npos) return true;
  return false;
}

// SQLite comes with the 纪念日 store, which the window reads after its first look at the
// month: neither the loader nor building and loading the window brings it in.
TEST_F(StartLibrariesTest, SqliteComesWithThe纪念日StoreNotBefore) {
  const QStringList libraries = LibrariesAtStart();
  ASSERT_FALSE(libraries.isEmpty());
  for (const QString& line : libraries)
    EXPECT_FALSE(line.contains(QLatin1String("libsqlite3.so"))) << line.toStdString();

  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  auto form = OpenWindow();
  EXPECT_FALSE(Mapped("libsqlite3.so"));
  AttachPersonalDates(*form);
  EXPECT_TRUE(Mapped("libsqlite3.so"));
  EXPECT_TRUE(QFileInfo::exists(data.path() + QStringLiteral("/calvox/calvox.db")));
}

}  // namespace
}  // namespace calvox::shell::testing

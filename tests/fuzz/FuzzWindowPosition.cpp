// The stored window position as a settings file may hold it after a crash, a hand edit
// or another program's write: the file read through the settings store, the start place
// computed from it for a screen of the input's size.
//
// Input: two bytes of screen width and two of height in pixels (little-endian), then the
// settings file's content, which is also handed to the coordinate reader as one text. Whatever the file says, the window must start on the screen
// when it fits there, and a coordinate the program writes must read back unchanged.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Settings.h"
#include "platform/Twips.h"
#include "shell/WindowPosition.h"

namespace {

using calvox::shell::ScreenAndWindow;
using calvox::shell::StartPlace;

using calvox::platform::TwipsPerPixel;
constexpr std::int32_t kWindowWidth = 8370;
constexpr std::int32_t kWindowHeight = 5430;

// Made once and never destroyed: the process ends with the fuzzer's exit, after Qt's own
// globals are gone.
QCoreApplication* app = nullptr;
QTemporaryDir* config = nullptr;
QString settingsFile;

void Fail(const char* what, const StartPlace& p, const ScreenAndWindow& s) {
  std::fprintf(stderr, "%s: start %d,%d on a screen of %dx%d twips\n", what, p.StartLeft, p.StartTop, s.screen_width,
               s.screen_height);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  config = new QTemporaryDir();
  qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
  app = new QCoreApplication(*argc, *argv);
  settingsFile = calvox::platform::SettingsFile(QStringLiteral("Calvox"));
  QDir().mkpath(QFileInfo(settingsFile).absolutePath());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  ScreenAndWindow sizes;
  sizes.screen_width = (data[0] | data[1] << 8) * TwipsPerPixel;
  sizes.screen_height = (data[2] | data[3] << 8) * TwipsPerPixel;
  sizes.window_width = kWindowWidth;
  sizes.window_height = kWindowHeight;

  {
    QFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 4), static_cast<qint64>(size - 4));
  }
  const StartPlace place = calvox::shell::ReadStartPlace(sizes);
  if (sizes.screen_width >= kWindowWidth &&
      (place.StartLeft < 0 || place.StartLeft > sizes.screen_width - kWindowWidth))
    Fail("the window starts off the screen's width", place, sizes);
  if (sizes.screen_height >= kWindowHeight &&
      (place.StartTop < 0 || place.StartTop > sizes.screen_height - kWindowHeight))
    Fail("the window starts off the screen's height", place, sizes);

  // The same bytes as a stored text straight into the coordinate reader: whatever it
  // accepts is a whole number that reads back from its own decimal text.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
  if (const auto read = calvox::shell::ParseStoredCoordinate(text)) {
    const auto again = calvox::shell::ParseStoredCoordinate(QString::number(*read));
    if (!again || *again != *read) {
      std::fprintf(stderr, "stored text \"%s\" reads as %d, which does not read back\n", qPrintable(text), *read);
      std::abort();
    }
  }
  const StartPlace direct = calvox::shell::ComputeStartPlace(sizes, text, text);
  if (sizes.screen_width >= kWindowWidth &&
      (direct.StartLeft < 0 || direct.StartLeft > sizes.screen_width - kWindowWidth))
    Fail("the window starts off the screen's width", direct, sizes);

  // Any 32-bit value the program might write reads back as itself.
  std::int32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  const auto back = calvox::shell::ParseStoredCoordinate(QString::number(value));
  if (!back || *back != value) {
    std::fprintf(stderr, "coordinate %d does not read back\n", value);
    std::abort();
  }
  return 0;
}

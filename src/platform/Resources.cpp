#include "platform/Resources.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QtCore/QDir>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitCalvoxResources() { Q_INIT_RESOURCE(resources); }

namespace calvox::platform {
namespace {

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The picture as drawn for `ratio` (one of DrawnRatio's), with that ratio set; NAME.png
// where there is no such drawing.
QImage ReadDrawn(const QString& path, double ratio) {
  QImage image;
  if (ratio != 1.0 && path.endsWith(QLatin1String(".png"))) {
    QString drawn = path;
    drawn.insert(drawn.size() - 4, ratio == 1.5 ? QLatin1String("@1.5x") : QLatin1String("@2x"));
    image = ReadPng(drawn);
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
  }
  if (image.isNull()) image = ReadPng(path);
  return image;
}

// The pictures read ahead, and the thread reading them.
struct ReadingAhead {
  std::mutex mutex;
  std::condition_variable one_read;
  std::vector<QString> paths;
  double ratio = 1.0;  // as drawn for
  std::map<QString, QImage> read;
  std::size_t done = 0;  // the first `done` of `paths` are read
  std::thread reader;

  ReadingAhead() = default;
  ReadingAhead(const ReadingAhead&) = delete;
  ReadingAhead& operator=(const ReadingAhead&) = delete;
  ~ReadingAhead() {
    if (reader.joinable()) reader.join();
  }
};

ReadingAhead& Ahead() {
  static ReadingAhead ahead;
  return ahead;
}

// A picture read ahead for `ratio`, waiting for it if it is on its way; none if it was
// not asked for.
std::optional<QImage> ReadAheadImage(const QString& path, double ratio) {
  ReadingAhead& ahead = Ahead();
  std::unique_lock lock(ahead.mutex);
  if (ratio != ahead.ratio) return std::nullopt;
  const auto at = std::find(ahead.paths.begin(), ahead.paths.end(), path);
  if (at == ahead.paths.end()) return std::nullopt;
  const auto index = static_cast<std::size_t>(at - ahead.paths.begin());
  ahead.one_read.wait(lock, [&ahead, index] { return ahead.done > index; });
  return ahead.read[path];
}

}  // namespace

void ReadAhead(std::vector<QString> paths) {
  LoadResources();
  ReadingAhead& ahead = Ahead();
  const std::lock_guard lock(ahead.mutex);
  if (ahead.reader.joinable()) return;
  ahead.paths = std::move(paths);
  ahead.ratio = DrawnRatio(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  ahead.reader = std::thread([&ahead] {
    for (std::size_t i = 0;; ++i) {
      QString path;
      {
        const std::lock_guard guard(ahead.mutex);
        if (i == ahead.paths.size()) return;
        path = ahead.paths[i];
      }
      QImage image = ReadDrawn(path, ahead.ratio);
      const std::lock_guard guard(ahead.mutex);
      ahead.read[path] = std::move(image);
      ahead.done = i + 1;
      ahead.one_read.notify_all();
    }
  });
}

void LoadResources() {
  static const bool loaded = (InitCalvoxResources(), true);
  (void)loaded;
}

double DrawnRatio(double screen_ratio) {
  if (screen_ratio <= 1.0) return 1.0;
  if (screen_ratio <= 1.5) return 1.5;
  return 2.0;
}

QPixmap ResourcePixmap(const QString& path) {
  return ResourcePixmap(path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap ResourcePixmap(const QString& path, double screen_ratio) {
  const double ratio = DrawnRatio(screen_ratio);
  std::optional<QImage> image = ReadAheadImage(path, ratio);
  if (!image) image = ReadDrawn(path, ratio);
  return QPixmap::fromImage(std::move(*image));
}

}  // namespace calvox::platform

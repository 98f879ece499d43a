#include "platform/Resources.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QtCore/QDir>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitCalvoxResources() { Q_INIT_RESOURCE(resources); }

namespace calvox::platform {
namespace {

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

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
  QImage image;
  if (ratio != 1.0 && path.endsWith(QLatin1String(".png"))) {
    QString drawn = path;
    drawn.insert(drawn.size() - 4, ratio == 1.5 ? QLatin1String("@1.5x") : QLatin1String("@2x"));
    image = ReadPng(drawn);
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
  }
  if (image.isNull()) image = ReadPng(path);
  return QPixmap::fromImage(std::move(image));
}

}  // namespace calvox::platform

#include "platform/gdi/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "platform/gdi/IconFile.h"

namespace calvox::platform::gdi {

Picture Picture::Load(const QString& path) {
  Picture p;
  if (path.isEmpty()) return p;
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The reader its name suggests comes first: finding the format from the content asks
  // every image-format plugin installed in turn, loading each one. A file whose name
  // misleads is still read by its content.
  QImage image;
  const bool icon_file = suffix == QLatin1String("ico") || suffix == QLatin1String("cur");
  if (icon_file) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) image = ReadIconFileImage(file.readAll());
  }
  if (image.isNull() && !suffix.isEmpty()) {
    QImageReader named(path, suffix.toLatin1());
    named.setAutoDetectImageFormat(false);
    image = named.read();
  }
  if (image.isNull()) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    image = reader.read();
  }
  if (image.isNull()) return p;
  const bool icon = icon_file || image.hasAlphaChannel();
  p = FromImage(image, icon ? kIcon : kBitmap);
  p.source = path;
  if (suffix == QLatin1String("cur")) {
    // The first directory entry of a cursor file holds its hot spot (bytes 10-13).
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray head = file.read(14);
      if (head.size() == 14) {
        auto u16 = [&](int at) {
          return static_cast<int>(static_cast<unsigned char>(head[at])) |
                 (static_cast<int>(static_cast<unsigned char>(head[at + 1])) << 8);
        };
        p.hotSpot = QPoint(std::min(u16(10), image.width() - 1), std::min(u16(12), image.height() - 1));
      }
    }
  }
  return p;
}

Picture Picture::FromImage(const QImage& image, Kind kind) {
  Picture p;
  if (image.isNull()) return p;
  p.kind = kind;
  p.image = image.convertToFormat(kind == kIcon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return p;
}

}  // namespace calvox::platform::gdi

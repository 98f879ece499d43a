#pragma once
#include <QImage>
#include <QPoint>
#include <QString>

namespace calvox::platform::gdi {

// A picture a control shows: a bitmap (drawn with its top-left pixel's colour as the
// transparent colour) or an icon (drawn through its own mask, the alpha channel).
struct Picture {
  enum Kind { kBitmap = 0, kIcon = 1 };

  QImage image;
  Kind kind = kBitmap;
  QString source;  // where it was loaded from, when it came from a file or resource
  QPoint hotSpot;  // a cursor's active point (read from .cur files)

  bool IsNone() const { return image.isNull(); }
  int Width() const { return image.width(); }
  int Height() const { return image.height(); }

  // Icons and cursors (.ico, .cur) and images with an alpha channel load as icons, every
  // other readable image as a bitmap. An unreadable or missing file gives no picture.
  static Picture Load(const QString& path);
  static Picture FromImage(const QImage& image, Kind kind);
};

}  // namespace calvox::platform::gdi

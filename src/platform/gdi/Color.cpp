#include "platform/gdi/Color.h"

#include <QGuiApplication>

#include "platform/SystemColors.h"

namespace calvox::platform::gdi {

namespace {

// Windows' classic values, used when no application (and so no palette) exists yet.
ColorRef ClassicSystemColor(int n) {
  switch (n) {
    case 5:
    case 24: return Rgb(255, 255, 255);
    case 6:
    case 7:
    case 8:
    case 9:
    case 18:
    case 23: return Rgb(0, 0, 0);
    case 13:
    case 29: return Rgb(0, 120, 215);
    case 14:
    case 20: return Rgb(255, 255, 255);
    case 16:
    case 17: return Rgb(128, 128, 128);
    case 21: return Rgb(64, 64, 64);
    case 26: return Rgb(0, 102, 204);
    default: return Rgb(240, 240, 240);
  }
}

}  // namespace

ColorRef SystemColor(int n) {
  n &= 0xFF;
  if (QGuiApplication::instance() == nullptr) return ClassicSystemColor(n);
  // The window's own colour table, so the button and the window agree.
  const QColor color = platform::SysColorByIndex(n);
  return color.isValid() ? FromQRgb(color.rgb()) : ClassicSystemColor(n);
}

ColorRef ResolveColor(ColorRef c) { return IsSystemColor(c) ? SystemColor(static_cast<int>(c & 0xFF)) : c; }

}  // namespace calvox::platform::gdi

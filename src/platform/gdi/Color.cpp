#include "platform/gdi/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace calvox::platform::gdi {

namespace {

// Windows' classic values, used when no application (and so no palette) exists yet.
ColorRef ClassicSystemColor(int n) {
  switch (n) {
    case 5: case 24: return Rgb(255, 255, 255);
    case 6: case 7: case 8: case 9: case 18: case 23: return Rgb(0, 0, 0);
    case 13: case 29: return Rgb(0, 120, 215);
    case 14: case 20: return Rgb(255, 255, 255);
    case 16: case 17: return Rgb(128, 128, 128);
    case 21: return Rgb(64, 64, 64);
    case 26: return Rgb(0, 102, 204);
    default: return Rgb(240, 240, 240);
  }
}

}  // namespace

ColorRef SystemColor(int n) {
  n &= 0xFF;
  if (QGuiApplication::instance() == nullptr) return ClassicSystemColor(n);
  const QPalette pal = QGuiApplication::palette();
  auto c = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
    return FromQRgb(pal.color(group, role).rgb());
  };
  // The same roles as the window's own colour table, so the button and the window agree.
  switch (n) {
    case 0: return c(QPalette::Button);             // scroll bar
    case 1: return c(QPalette::Window);             // desktop
    case 2: case 13: return c(QPalette::Highlight); // active caption, highlight
    case 3: return c(QPalette::Highlight, QPalette::Inactive);
    case 4: return c(QPalette::Window);             // menu
    case 5: return c(QPalette::Base);               // window
    case 6: case 21: return c(QPalette::Shadow);    // window frame, 3-D dark shadow
    case 7: return c(QPalette::WindowText);         // menu text
    case 8: return c(QPalette::Text);               // window text
    case 9: case 14: return c(QPalette::HighlightedText);
    case 10: case 11: return c(QPalette::Button);   // borders
    case 12: return c(QPalette::Mid);               // application workspace
    case 15: return c(QPalette::Button);            // button face
    case 16: return c(QPalette::Dark);              // button shadow
    case 17: return c(QPalette::Text, QPalette::Disabled);  // grey text
    case 18: return c(QPalette::ButtonText);        // button text
    case 19: return c(QPalette::HighlightedText, QPalette::Inactive);
    case 20: return c(QPalette::Light);             // button highlight
    case 22: return c(QPalette::Midlight);          // 3-D light
    case 23: return c(QPalette::ToolTipText);
    case 24: return c(QPalette::ToolTipBase);
    case 26: return c(QPalette::Link);              // hot-tracked item
    default: return ClassicSystemColor(n);
  }
}

ColorRef ResolveColor(ColorRef c) { return IsSystemColor(c) ? SystemColor(static_cast<int>(c & 0xFF)) : c; }

}  // namespace calvox::platform::gdi

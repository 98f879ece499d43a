#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace calvox::platform {

QColor SysColor(SystemColor which) {
  const QPalette palette = QGuiApplication::palette();
  switch (which) {
    case SystemColor::WindowBackground: return palette.color(QPalette::Active, QPalette::Base);
    case SystemColor::WindowText: return palette.color(QPalette::Active, QPalette::Text);
    case SystemColor::ButtonFace: return palette.color(QPalette::Active, QPalette::Button);
    case SystemColor::ButtonText: return palette.color(QPalette::Active, QPalette::ButtonText);
    case SystemColor::ButtonShadow: return palette.color(QPalette::Active, QPalette::Dark);
    case SystemColor::ButtonHighlight: return palette.color(QPalette::Active, QPalette::Light);
    case SystemColor::Highlight: return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::HighlightText: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::GrayText: return palette.color(QPalette::Disabled, QPalette::Text);
  }
  return Qt::black;
}

}  // namespace calvox::platform

namespace calvox::platform {

QColor SysColorByIndex(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 0: return palette.color(QPalette::Active, QPalette::Button);  // scroll bar
    case 1: return palette.color(QPalette::Active, QPalette::Window);  // desktop
    case 2:                                                            // active caption
    case 13: return SysColor(SystemColor::Highlight);
    case 3: return palette.color(QPalette::Inactive, QPalette::Highlight);  // inactive caption
    case 4: return palette.color(QPalette::Active, QPalette::Window);       // menu
    case 5: return SysColor(SystemColor::WindowBackground);
    case 6: return palette.color(QPalette::Active, QPalette::Shadow);      // window frame
    case 7: return palette.color(QPalette::Active, QPalette::WindowText);  // menu text
    case 8: return SysColor(SystemColor::WindowText);
    case 9: return SysColor(SystemColor::HighlightText);  // caption text
    case 10:
    case 11: return palette.color(QPalette::Active, QPalette::Button);  // borders
    case 12: return palette.color(QPalette::Active, QPalette::Mid);     // app workspace
    case 14: return SysColor(SystemColor::HighlightText);
    case 15: return SysColor(SystemColor::ButtonFace);
    case 16: return SysColor(SystemColor::ButtonShadow);
    case 17: return SysColor(SystemColor::GrayText);
    case 18: return SysColor(SystemColor::ButtonText);
    case 19: return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return SysColor(SystemColor::ButtonHighlight);
    case 21: return palette.color(QPalette::Active, QPalette::Shadow);    // 3-D dark shadow
    case 22: return palette.color(QPalette::Active, QPalette::Midlight);  // 3-D light
    case 23: return palette.color(QPalette::Active, QPalette::ToolTipText);
    case 24: return palette.color(QPalette::Active, QPalette::ToolTipBase);
    case 26: return palette.color(QPalette::Active, QPalette::Link);  // hot-tracked item
    default: return {};
  }
}

}  // namespace calvox::platform

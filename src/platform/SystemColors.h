#pragma once
#include <QColor>

namespace calvox::platform {

// The platform's named colours, all read through one mapping from the application
// palette so that the window and the button agree.
enum class SystemColor {
  WindowBackground,  // white by default
  WindowText,        // black by default
  ButtonFace,
  ButtonText,
  ButtonShadow,
  ButtonHighlight,
  Highlight,
  HighlightText,
  GrayText,
};

QColor SysColor(SystemColor which);

}  // namespace calvox::platform

namespace calvox::platform {

// The platform's system colour by its classic index (the n in a stored 0x80000000 + n
// colour): 5 window, 8 window text, 15 button face, 16 button shadow, 18 button text,
// 20 button highlight, and so on. Unknown indices give an invalid colour.
QColor SysColorByIndex(int index);

}  // namespace calvox::platform

#pragma once
// The numbers the button's events carry for mouse buttons and shift keys, from Qt's: buttons
// 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>

namespace calvox::controls {

inline short VbButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

inline short VbButtons(Qt::MouseButtons b) {
  short out = 0;
  if (b & Qt::LeftButton) out |= 1;
  if (b & Qt::RightButton) out |= 2;
  if (b & Qt::MiddleButton) out |= 4;
  return out;
}

inline short VbShift(Qt::KeyboardModifiers m) {
  short out = 0;
  if (m & Qt::ShiftModifier) out |= 1;
  if (m & Qt::ControlModifier) out |= 2;
  if (m & Qt::AltModifier) out |= 4;
  return out;
}

}  // namespace calvox::controls

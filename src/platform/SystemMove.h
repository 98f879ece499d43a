#pragma once
#include <QPoint>

class QWindow;

namespace calvox::platform {

// Asks an X window manager to move the window with the mouse, as from a press at
// `pressed_at` (on the screen, in pixels): the window keeps its place relative to the
// press however far the mouse has gone since. Qt's own system move takes the mouse's
// latest position instead, so a move that starts once the mouse has gone some way would
// leave the window behind by that much. False where the display is no X server or its
// window manager moves no windows on request; nothing has been asked then.
bool StartX11SystemMove(QWindow& window, QPoint pressed_at);

}  // namespace calvox::platform

#pragma once
// Drawing a button: a pure function of its record and of what the host says, onto the
// button's off-screen surface. The colours come from ButtonColours, the outline from
// ButtonShape, the caption and picture places from ButtonLayout.
#include "controls/ButtonRecord.h"
#include "platform/gdi/Surface.h"

namespace calvox::controls {

using platform::gdi::Surface;

// What the painter needs to know of the host.
struct PaintHost {
  bool Enabled = true;
  ColorRef ForeColor = platform::gdi::kSysButtonText;
  bool UserMode = true;
  int ScreenWidth = 1280;
  int ScreenHeight = 800;
};

// Paints the whole button in its current look onto the surface (which holds a bitmap of
// the button's size and its drawing font).
void PaintButton(const ButtonRecord& rec, const PaintHost& host, Surface& surface);

}  // namespace calvox::controls

#pragma once
#include "controls/ButtonRecord.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace calvox::controls {

using platform::gdi::Surface;

enum ShiftOption : unsigned {
  ShiftTint = 1,             // the blue channel moves in proportion, not by the shift
  ShiftAvoidBlackWhite = 2,  // a result of pure black or white retries with the shift negated
  ShiftInvert = 4,
};

// Moves each channel of an RGB colour by shift, clamped to 0..255. With ShiftAvoidBlackWhite
// the shift actually used is written back through shift.
ColorRef ShiftColor(ColorRef c, int* shift, unsigned options);
inline ColorRef ShiftColor(ColorRef c, int shift, unsigned options = 0) { return ShiftColor(c, &shift, options); }

// Face, shade, hover and checked colours for the current look.
void DeriveColors(ButtonRecord& rec);

// Width a slanted button needs so that 5 pixels remain beside its 45-degree slant(s).
int SlantWidenedWidth(int shape, int width, int height);
// Computes LeftSlant, RightEdge and OvalClip and returns the window region of a W x H
// button (W already widened).
platform::gdi::Region BuildShapeRegion(ButtonRecord& rec, int W, int H, bool enabled);

// Usable right edge u and left inset r of the caption area.
struct CaptionSpace {
  int u = 0;
  int r = 0;
};
CaptionSpace CaptionSpaceOf(const ButtonRecord& rec, int W);
// With measure, also computes CaptionRect and PictureRect, measuring with the surface's font.
CaptionSpace LayoutCaptionAndPicture(ButtonRecord& rec, int W, int H, bool measure, const Surface& surface);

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

// The caption text as drawn: each "||" becomes a line break.
QString CaptionDisplayText(const QString& caption);

}  // namespace calvox::controls

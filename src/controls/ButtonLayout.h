#pragma once
// Where the caption and the picture go: the usable width beside the slants, and the
// caption and picture rectangles measured with the drawing font.
#include <QString>

#include "controls/ButtonRecord.h"
#include "platform/gdi/Surface.h"

namespace calvox::controls {

// Pixels between the button's edge and its caption or picture.
constexpr int kContentMargin = 6;

// Usable right edge u and left inset r of the caption area.
struct CaptionSpace {
  int u = 0;
  int r = 0;
};
CaptionSpace CaptionSpaceOf(const ButtonRecord& rec, int W);
// With measure, also computes CaptionRect and PictureRect, measuring with the surface's font.
CaptionSpace LayoutCaptionAndPicture(ButtonRecord& rec, int W, int H, bool measure,
                                     const platform::gdi::Surface& surface);

// The caption text as drawn: each "||" becomes a line break.
QString CaptionDisplayText(const QString& caption);

}  // namespace calvox::controls

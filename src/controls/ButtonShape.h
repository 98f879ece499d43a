#pragma once
// The button's outline: the width a slanted button needs, and the window region of each
// outline with the corners each look trims.
#include "controls/ButtonRecord.h"
#include "platform/gdi/Region.h"

namespace calvox::controls {

// Width a slanted button needs so that 5 pixels remain beside its 45-degree slant(s).
int SlantWidenedWidth(int shape, int width, int height);
// Computes LeftSlant, RightEdge and OvalClip and returns the window region of a W x H
// button (W already widened).
platform::gdi::Region BuildShapeRegion(ButtonRecord& rec, int W, int H, bool enabled);

}  // namespace calvox::controls

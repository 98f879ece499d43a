/*
 * Turns a button's outline and size into the region its window is cut to, and notes the slants and
 * the oval's clip in the record's derived part. Straight and slanted outlines start as a rectangle
 * or a four-point polygon and then lose the corners their look trims; ovals are plain ellipses and
 * skip the trimming. The widening and the polygon measure the slant alike, as height plus one, so
 * the two must change together.
 */
#include "controls/ButtonShape.h"

#include <algorithm>
#include <array>

namespace calvox::controls {

using platform::gdi::Region;

int SlantWidenedWidth(int shape, int width, int height) {
  if (shape < ShapeSlantLeft || shape > ShapeSlantBoth) return width;
  // Height 20 gives a slant of 21 and so a least width of 26; a wider button keeps its width.
  const int slant = height + 1;
  // The designer widens in steps of 5 of the container's units (twips), which reaches
  // every pixel width: the button becomes just wide enough for 5 pixels beside the slant.
  return std::max(width, slant + 5);
}

Region BuildShapeRegion(ButtonRecord& rec, int W, int H, bool enabled) {
  // Cleared first so that nothing of an earlier outline outlasts a change of shape.
  rec.Derived.LeftSlant = 0;
  rec.Derived.RightEdge = W;
  rec.Derived.OvalClip.reset();
  Region region;
  const int shape = rec.Props.ButtonShape;
  if (shape <= ShapeSlantBoth) {
    if (shape == ShapeRectangle) {
      region = Region::FromRect(0, 0, W + 1, H + 1);
    } else {
      const int slant = H + 1;  // a 45-degree edge
      // With W 26 and H 20, slants on both sides give (0,0), (21,21), (27,21), (6,0): a
      // parallelogram with LeftSlant 21 and RightEdge 5.
      std::array<QPoint, 4> pts = {QPoint(0, 0), QPoint(0, H + 1), QPoint(W + 1, H + 1), QPoint(W + 1, 0)};
      if (shape == ShapeSlantLeft || shape == ShapeSlantBoth) {
        pts[1] = QPoint(slant, H + 1);
        rec.Derived.LeftSlant = slant;
      }
      if (shape == ShapeSlantRight || shape == ShapeSlantBoth) {
        pts[3] = QPoint(W - slant + 1, 0);
        rec.Derived.RightEdge = W - slant;
      }
      region = Region::FromPolygon(pts);
    }
    // Corner trimming, only on straight edges.
    const bool leftStraight = shape == ShapeRectangle || shape == ShapeSlantRight;
    const bool rightStraight = shape == ShapeRectangle || shape == ShapeSlantLeft;
    Region cut;
    auto pixel = [](int x, int y) { return Region::FromRect(x, y, x + 1, y + 1); };
    auto triangle = [](QPoint a, QPoint b, QPoint c) {
      const std::array<QPoint, 3> p = {a, b, c};
      return Region::FromPolygon(p);
    };
    switch (rec.Props.ButtonStyle) {
      case StyleDoubleBevel:
        if (leftStraight) cut = cut.United(pixel(0, 0)).United(pixel(0, H - 1));
        if (rightStraight) cut = cut.United(pixel(W - 1, H - 1)).United(pixel(W - 1, 0));
        break;
      case StyleRoundedBlue:
      case StyleBlackRim:
        if (leftStraight)
          cut = cut.United(triangle({0, 0}, {2, 0}, {0, 2})).United(triangle({0, H}, {3, H}, {0, H - 3}));
        if (rightStraight)
          cut = cut.United(triangle({W, 0}, {W - 2, 0}, {W, 2})).United(triangle({W, H}, {W - 3, H}, {W, H - 3}));
        break;
      case StyleLavender:
        if (enabled) {
          if (leftStraight) cut = cut.United(pixel(0, H - 1));
          if (rightStraight) cut = cut.United(pixel(W - 1, 0));
        }
        break;
      default: break;
    }
    region = region.Subtracted(cut);
  } else {
    region = Region::FromEllipse(0, 0, W + 1, H + 1);
    // The clip lies one pixel inside the region on every side, two for the rimmed oval.
    rec.Derived.OvalClip =
        shape == ShapeOvalRimmed ? Region::FromEllipse(2, 2, W - 1, H - 1) : Region::FromEllipse(1, 1, W, H);
  }
  if (rec.Derived.RightEdge == 0) rec.Derived.RightEdge = W;
  return region;
}

}  // namespace calvox::controls

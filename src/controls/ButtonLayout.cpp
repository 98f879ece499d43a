/*
 * Places a button's caption and picture inside the width that its slanted sides leave free.
 * LayoutCaptionAndPicture takes that width from CaptionSpaceOf, measures the text, fixes the
 * caption's horizontal place, sets the picture against it, and then places both vertically. The
 * results go to rec.Derived, so the slants there must be set beforehand.
 */
#include "controls/ButtonLayout.h"

#include <algorithm>

namespace calvox::controls {

using platform::gdi::Surface;

QString CaptionDisplayText(const QString& caption) {
  QString text = caption;
  return text.replace(QLatin1String("||"), QLatin1String("\n"));
}

// With W = 100, LeftSlant = 30 and RightEdge = 70, a button slanted on both sides gets r = 30 - 10
// = 20 and u = 70 + 10 - 20 = 60, so the caption may reach into a third of each slant.
CaptionSpace CaptionSpaceOf(const ButtonRecord& rec, int W) {
  CaptionSpace sp;
  switch (rec.Props.ButtonShape) {
    case ShapeSlantLeft:
      sp.r = rec.Derived.LeftSlant - rec.Derived.LeftSlant / 3;
      sp.u = W - sp.r;
      break;
    case ShapeSlantRight: sp.u = rec.Derived.RightEdge + (W - rec.Derived.RightEdge) / 3; break;
    case ShapeSlantBoth:
      sp.r = rec.Derived.LeftSlant - rec.Derived.LeftSlant / 3;
      sp.u = rec.Derived.RightEdge + (W - rec.Derived.RightEdge) / 3 - sp.r;
      break;
    default: sp.u = rec.Derived.RightEdge; break;
  }
  return sp;
}

CaptionSpace LayoutCaptionAndPicture(ButtonRecord& rec, int W, int H, bool measure, const Surface& surface) {
  const CaptionSpace sp = CaptionSpaceOf(rec, W);
  // Without measure the stored rectangles stay as they were.
  if (!measure) return sp;
  const int u = sp.u, r = sp.r;
  const bool picture = rec.Derived.HasPicture() && rec.Props.PicturePixels > 0;
  // Pictures above 32 pixels reserve no room, so the caption is laid out as if they were absent.
  const int S = picture && rec.Props.PicturePixels <= 32 ? rec.Props.PicturePixels : 0;
  const int picL =
      (rec.Props.PictureAlign == PictureLeftEdge || rec.Props.PictureAlign == PictureLeftOfCaption) ? S : 0;
  const int picR =
      (rec.Props.PictureAlign == PictureRightEdge || rec.Props.PictureAlign == PictureRightOfCaption) ? S : 0;
  const int picT = rec.Props.PictureAlign == PictureTopCenter ? S : 0;
  const int picB = rec.Props.PictureAlign == PictureBottomCenter ? S : 0;

  int tw = 0, th = -3;  // without a caption the text counts as 3 pixels less than nothing
  int x = 0;
  const bool caption = !rec.Props.Caption.isEmpty();
  if (caption) {
    const Rect box{0, 0, u - (picL + picR) - 2 * kContentMargin, H - 2 * kContentMargin - (picT + picB)};
    const Rect m = surface.MeasureText(box, CaptionDisplayText(rec.Props.Caption), platform::gdi::kTextWordBreak);
    tw = m.Width();
    th = m.Height();
    // DrawCaption adds copies at (-1, 0) and (1, 2) around these styles, which takes two more
    // pixels each way.
    if (rec.Props.CaptionStyle == CaptionEmbossed || rec.Props.CaptionStyle == CaptionEngraved) {
      tw += 2;
      th += 2;
    }
    switch (rec.Props.CaptionAlign) {
      case AlignLeft: x = r + kContentMargin + picL + (picL > 0 ? kContentMargin : 0); break;
      case AlignRight: x = u - picR - tw - kContentMargin - (picR > 0 ? kContentMargin : 0); break;
      default:
        // Caption and picture are centred as one block. With r = 0, u = 100, tw = 40 and a 16
        // pixel picture on the left, x is 19 + 22 = 41 and the picture later lands at 19.
        if (picL > 0 && rec.Props.PictureAlign == PictureLeftOfCaption)
          x = r + (u - (tw + picL + kContentMargin)) / 2 + picL + kContentMargin;
        else if (picR > 0 && rec.Props.PictureAlign == PictureRightOfCaption)
          x = r + (u - (tw + picR + kContentMargin)) / 2;
        else
          x = r + (u - picL - picR - tw) / 2 + picL;
        break;
    }
  }
  Rect cap{x, 0, x + tw, th};
  Rect pic;
  if (!picture) {
    cap = cap.Moved(0, (H - th) / 2);
  } else {
    const int Sp = rec.Props.PicturePixels;
    int px = 0, py = 0;
    switch (rec.Props.PictureAlign) {
      case PictureLeftEdge: px = r + kContentMargin; break;
      case PictureLeftOfCaption: px = caption ? cap.left - Sp - kContentMargin : r + kContentMargin; break;
      case PictureRightEdge: px = u - picR - kContentMargin; break;
      case PictureRightOfCaption: px = caption ? cap.right + kContentMargin : u - Sp - kContentMargin; break;
      default: px = r + (u - Sp) / 2; break;
    }
    // With H = 60, th = 14 and a 16 pixel picture on top, g is 15: the picture takes 15 to 31 and
    // the caption 33 to 47.
    const int g = (H - (th + Sp)) / 2;
    if (rec.Props.PictureAlign == PictureTopCenter) {
      py = g;
      cap = cap.Moved(0, g + Sp + 2);
    } else if (rec.Props.PictureAlign == PictureBottomCenter) {
      cap = cap.Moved(0, g + 1);
      py = th + g + 3;
    } else {
      cap = cap.Moved(0, (H - th) / 2);
      py = (H - Sp) / 2;
    }
    pic = {px, py, px + Sp, py + Sp};
  }
  // The caption area runs from r to r + u: u is measured from the left inset, so a slanted
  // button's caption is not cut off at the slant's width.
  auto clamp = [&](Rect& rc) {
    // Edges are trimmed and the rectangle is not moved, so an oversized caption loses room on the
    // far side.
    rc.left = std::max(rc.left, kContentMargin);
    rc.top = std::max(rc.top, kContentMargin);
    rc.right = std::min(rc.right, r + u);
    rc.bottom = std::min(rc.bottom, H - kContentMargin);
  };
  clamp(cap);
  clamp(pic);
  rec.Derived.CaptionRect = cap;
  rec.Derived.PictureRect = pic;
  return sp;
}

}  // namespace calvox::controls

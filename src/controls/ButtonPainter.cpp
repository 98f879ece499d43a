/*
 * Draws a complete button onto a surface from a record whose colours and rectangles are already
 * worked out. PaintButton sets up a Painter for the call, and Paint hands over to the routine of
 * the current style, which calls back into the shared steps here for background, rings, focus
 * mark, caption and picture. The record is read and not updated, so DeriveColors and a measuring
 * layout must have run before. The steps share the surface's pen and clip, and later steps paint
 * over earlier ones, so their order matters.
 */
#include "controls/ButtonPainter.h"

#include <algorithm>

#include "controls/ButtonColours.h"
#include "controls/ButtonLayout.h"
#include "controls/ButtonPainterDetail.h"

namespace calvox::controls {

using platform::gdi::PenStyle;
using platform::gdi::ResolveColor;
using platform::gdi::Rgb;

namespace detail {

// The size is read once here, so the surface must keep its dimensions while this painter is in
// use.
Painter::Painter(const ButtonRecord& rec, const PaintHost& host, Surface& s)
    : rec_(rec), host_(host), s_(s), W_(s.Width()), H_(s.Height()) {}

// A command button keeps FaceColor even when Value is set; the checked colour belongs to the check
// modes.
ColorRef Painter::DefaultFace() const {
  return rec_.Props.Value && CheckMode() ? rec_.Derived.CheckedFaceColor : rec_.Derived.FaceColor;
}

// The pressed look is tested first, so a pressed slanted button gets black as well. Otherwise a
// slanted button's line is the face darkened by 48.
ColorRef Painter::StandardFocusColor(ColorRef face) const {
  if (LookPressed()) return kBlack;
  return rec_.Props.IsSlanted() ? ShiftColor(face, -48) : kBlack;
}

// Check modes get flat grey text when disabled. For the others kNoColor asks DrawCaption for grey
// text with a white edge.
ColorRef Painter::StandardDisabledCaption() const { return CheckMode() ? kGrey : kNoColor; }

// Paints the surround of an oval and the face, and returns the state the rings are chosen by. That
// state depends on the input flags alone: being held outranks being the default button, and
// hovering or being checked is left to the caller.
FaceState Painter::FillBackground(ColorRef face, ColorRef second, ColorRef hover) {
  const bool ph = rec_.Input.PressedAndHovered();
  const FaceState state = ph                               ? FaceState::Pushed
                          : rec_.Input.Has(ShownAsDefault) ? FaceState::Default
                                                           : FaceState::Normal;
  if (IsNegative(hover)) hover = face;
  ColorRef fill = face;
  // The hover colour gives way while a command button is held and while a check or option button
  // is checked, so those states stay visible under the pointer.
  if (rec_.Input.HoverTracking &&
      ((rec_.Props.Mode == ModeCommand && !ph) || (rec_.Props.Mode != ModeCommand && !rec_.Props.Value)))
    fill = hover;

  // oval surround
  if (rec_.Props.IsOval()) {
    // The surround lies outside the oval clip, so the clip is lifted for it and set again before
    // the face is painted. It then stays on for the caption and picture.
    s_.ClearClip();
    if (rec_.Props.ButtonStyle == StyleFlatHover && !rec_.Input.HoverTracking && !ph) {
      // At rest the flat look has no surround: the container shows between the shape and
      // the oval clip instead of what the surface held before.
      s_.FillRectangle(0, 0, W_, H_, ResolveColor(rec_.Container.BackColor));
    } else {
      if (rec_.Props.ButtonShape == ShapeOvalRimmed) {
        s_.SetPen(kBlack, 2);
        s_.EllipseOutline(0, 0, W_, H_);
      }
      // The surround runs from light at the top to dark at the bottom, and the other way round
      // while held, which turns a raised rim into a sunken one. ShapeOvalStill has no such rim
      // while held. A container channel of 192 gives 255 at the light end, as 192 + 172 is
      // clamped.
      if (rec_.Props.ButtonShape == ShapeOval || (rec_.Props.ButtonShape == ShapeOvalStill && !ph))
        FillGradient(ShiftColor(rec_.Container.BackColor, 172), ShiftColor(rec_.Container.BackColor, -32),
                     ph ? GradientBottomToTop : GradientTopToBottom);
    }
    if (rec_.Derived.OvalClip) s_.SetClip(*rec_.Derived.OvalClip);
  }

  // face
  if (rec_.Props.Value || rec_.Props.GradientMode == GradientNone) {
    // Row 0 and the outermost columns are left out; on a rectangular button the outer ring covers
    // them. With H_ = 50, row 25 is darkened by 12, since 12.5 rounds to even. A disabled command
    // button gets the plain fill instead.
    if (rec_.Props.ButtonStyle == StyleRoundedBlue && (host_.Enabled || CheckMode())) {
      // Darkens by up to 25 steps toward the bottom.
      for (int i = 1; i <= H_ - 1; ++i)
        s_.FillRectangle(1, i, W_ - 1, i + 1, ShiftColor(fill, -RoundEven(25.0 / H_ * i), ShiftTint));
    } else {
      s_.FillRectangle(0, 0, W_, H_, fill);
    }
  } else if (!rec_.Input.HoverTracking || ph || rec_.Props.GradientColor == rec_.Props.HoverBackColor) {
    // A second colour that tests negative falls back to the face, which makes the gradient one
    // even colour. The gradient also stays under the pointer when its colour equals the hover
    // colour; otherwise the flat hover colour below replaces it.
    FillGradient(face, IsNegative(second) ? face : second, rec_.Props.GradientMode);
  } else {
    s_.FillRectangle(0, 0, W_, H_, hover);
  }
  return state;
}

// Fills the whole surface with flat bands stepping from first to second. The reversed directions
// walk the same bands with the colour index counted down.
void Painter::FillGradient(ColorRef first, ColorRef second, GradientDirection mode) {
  const bool horizontal = mode == GradientLeftToRight || mode == GradientRightToLeft;
  const int extent = horizontal ? W_ : H_;
  if (extent <= 0) return;
  const int screen = horizontal ? host_.ScreenWidth : host_.ScreenHeight;
  // Wider bands once the button is more than a quarter of the screen across.
  const int band = screen / extent < 4 ? 2 : 1;
  // With a screen of 1920, an extent of 480 gives 480 bands of one pixel. An extent of 481 gives
  // 240 bands of two, the last covering 478 to 481.
  const int n = std::max(extent / band, 1);
  // Channels are taken exactly (not through the 255 and 65280 dividers ShiftColor uses), so
  // the first and last bands show the two colours themselves; the steps between are the same.
  const double r1 = first & 0xFF, g1 = (first >> 8) & 0xFF, b1 = (first >> 16) & 0xFF;
  const double r2 = second & 0xFF, g2 = (second >> 8) & 0xFF, b2 = (second >> 16) & 0xFF;
  const bool reversed = mode == GradientRightToLeft || mode == GradientBottomToTop;
  for (int i = 0; i < n; ++i) {
    const int k = reversed ? n - 1 - i : i;
    // A single band would divide by zero here, so it takes the first colour.
    const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
    auto channel = [t](double a, double b) { return static_cast<int>(std::clamp(a + t * (b - a), 0.0, 255.0)); };
    const ColorRef c = Rgb(channel(r1, r2), channel(g1, g2), channel(b1, b2));
    const int from = i * band;
    // The last band runs to the edge, so an odd extent leaves no column unpainted.
    const int to = i == n - 1 ? extent : from + band;
    if (horizontal)
      s_.FillRectangle(from, 0, to, H_, c);
    else
      s_.FillRectangle(0, from, W_, to, c);
  }
}

// Draws the rings from the inside out, four edges each. Every ring is a path of five points
// running from the bottom left up, across, down and back. For an upright button 100 by 30 the
// inner ring starts at (2, 27) and turns at (2, 2) and (97, 2); the middle and outer ones lie one
// and two pixels further out. The sL and sR terms bend these points to follow a slanted side.
void Painter::DrawBorderRings(const RingColors& colors, PenStyle outerStyle) {
  const int sL = (rec_.Props.ButtonShape == ShapeSlantLeft || rec_.Props.ButtonShape == ShapeSlantBoth) ? 1 : 0;
  const int sR = (rec_.Props.ButtonShape == ShapeSlantRight || rec_.Props.ButtonShape == ShapeSlantBoth) ? 1 : 0;
  const int L = rec_.Derived.LeftSlant, R = rec_.Derived.RightEdge, W = W_, H = H_;
  // A4 lies one pixel left of A0, so the bottom edge reaches the corner even if a line leaves out
  // its end pixel.
  const QPoint A0(L + 2 - 4 * sL, H - 3), A1(2 * sL + 2, 2), A2(R + 3 * sR - 3, 2), A3(W - 3 - 3 * sR, H - 3),
      A4(L - 4 * sL + 1, H - 3);
  const std::array<std::array<QPoint, 5>, 3> rings = {{
      {A0, A1, A2, A3, A4},
      {A0 + QPoint(sL - 1, 1), A1 + QPoint(-sL - 1, -1), A2 + QPoint(1 - sR, -1), A3 + QPoint(sR + 1, 1),
       A4 + QPoint(-1, 1)},
      {QPoint(L - sL, H - 1 + sL), QPoint(0, 0), QPoint(R + sR - 1, 0), QPoint(W - 1, H - 1 + sR),
       QPoint(L - 2 * sL - 1, H - 1)},
  }};
  ColorRef lastColor = kNoColor;
  PenStyle lastStyle = PenStyle::Solid;
  for (int ring = 0; ring < 3; ++ring) {
    const PenStyle style = ring == 2 ? outerStyle : PenStyle::Solid;
    for (int edge = 0; edge < 4; ++edge) {
      const ColorRef c = colors[ring * 4 + edge];
      // A skipped edge leaves the background showing and does not count as the last colour used.
      if (c == kNoColor) continue;
      s_.SetPen(c, 1, style);
      lastColor = c;
      lastStyle = style;
      const QPoint a = rings[ring][edge], b = rings[ring][edge + 1];
      s_.Line(a.x(), a.y(), b.x(), b.y());
    }
  }
  // The bottom row is gone over once more across the full width, in the colour and style of the
  // last edge drawn. With an outer ring present that is its bottom edge. If no edge had a colour,
  // nothing is drawn.
  if (lastColor != kNoColor) {
    s_.SetPen(lastColor, 1, lastStyle);
    s_.Line(-1, H - 1, W - 1, H - 1);
  }
}

// The shape is tested before the flags: slanted outlines and ovals have a form of their own and
// ignore solid and aroundCaption. Just a rectangular button can have its mark around the caption
// or choose between a solid and a dotted line.
void Painter::DrawFocusIndicator(ColorRef color, bool solid, bool aroundCaption) {
  if (!rec_.Input.Has(ShownAsDefault)) return;
  const int W = W_, H = H_;
  if (rec_.Props.IsSlanted()) {
    const int s1 = rec_.Derived.LeftSlant != 0 ? 1 : 0, s2 = W > rec_.Derived.RightEdge ? 1 : 0;
    const std::array<QPoint, 5> pts = {QPoint(rec_.Derived.LeftSlant + 4 - 6 * s1, H - 5), QPoint(4 * s1 + 4, 4),
                                       QPoint(rec_.Derived.RightEdge + 4 * s2 - 5, 4), QPoint(W - 5 - 6 * s2, H - 5),
                                       QPoint(rec_.Derived.LeftSlant + 3 - 4 * s1, H - 5)};
    s_.SetPen(color);
    s_.Polyline(pts);
    return;
  }
  if (rec_.Props.IsOval()) {
    // The ellipse is drawn without the oval clip so that no part of it is cut off. The clip must
    // come back afterwards, because the caption and picture are drawn next.
    s_.ClearClip();
    s_.SetPen(color);
    if (rec_.Props.ButtonShape == ShapeOvalRimmed)
      s_.EllipseOutline(2, 2, W - 2, H - 2);
    else
      s_.EllipseOutline(3, 3, W - 3, H - 3);
    if (rec_.Derived.OvalClip) s_.SetClip(*rec_.Derived.OvalClip);
    return;
  }
  auto closedLine = [&](Rect r) {
    const std::array<QPoint, 5> pts = {QPoint(r.left, r.bottom), QPoint(r.left, r.top), QPoint(r.right, r.top),
                                       QPoint(r.right, r.bottom), QPoint(r.left, r.bottom)};
    s_.SetPen(color);
    s_.Polyline(pts);
  };
  if (aroundCaption) {
    // Without a caption the line goes around the picture instead.
    const Rect r = rec_.Props.Caption.isEmpty() ? rec_.Derived.PictureRect : rec_.Derived.CaptionRect;
    if (solid) {
      // 3 pixels outside the last caption pixel on every side.
      closedLine({r.left - 3, r.top - 3, r.right + 2, r.bottom + 2});
    } else {
      const int shift = (rec_.Props.Value || rec_.Input.PressedAndHovered()) ? -2 : -3;
      s_.DrawFocusRect({r.left + shift, r.top + shift, r.right + shift + 6, r.bottom + shift + 6});
    }
    return;
  }
  // Four pixels inside the edges, and between the slants if there are any.
  const Rect r{rec_.Derived.LeftSlant + 4, 4, rec_.Derived.RightEdge - 4, H - 4};
  if (solid)
    closedLine(r);
  else
    s_.DrawFocusRect(r);
}

// The picture is drawn first so that the text stays readable on top of it, even when the picture
// fills the button. Both work on copies of the stored rectangles, so the shift of a press does not
// add up from one paint to the next.
void Painter::DrawCaption(ColorRef face, ColorRef captionColor, ColorRef hoverOverride) {
  Rect cap = rec_.Derived.CaptionRect, pic = rec_.Derived.PictureRect;
  int d = 0;
  // A held or checked button moves its content one pixel down, and also right unless it is oval.
  // The offset is passed on as d because the picture sizes 40 and 48 work out their own position
  // and would miss the moved rectangle.
  if ((rec_.Props.Value || rec_.Input.PressedAndHovered()) && rec_.Props.ButtonStyle != StyleLavender) {
    const int dx = rec_.Props.IsOval() ? 0 : 1;
    cap = cap.Moved(dx, 1);
    pic = pic.Moved(dx, 1);
    d = 1;
  }
  DrawPicture(pic, d);
  if (rec_.Props.Caption.isEmpty()) return;
  const QString text = CaptionDisplayText(rec_.Props.Caption);
  const unsigned align = rec_.Props.CaptionAlign == AlignLeft    ? platform::gdi::kTextLeft
                         : rec_.Props.CaptionAlign == AlignRight ? platform::gdi::kTextRight
                                                                 : platform::gdi::kTextCenter;
  const unsigned flags = align | platform::gdi::kTextWordBreak;
  if (host_.Enabled) {
    ColorRef color;
    // Under the pointer the hover colour wins over the look's own choice, unless the look passed
    // an override.
    if (rec_.Input.HoverTracking && !rec_.Input.PressedAndHovered())
      color = hoverOverride != kNoColor ? hoverOverride : ResolveColor(rec_.Props.HoverForeColor);
    else if (rec_.Props.ButtonStyle == StyleBlackRim && rec_.Props.GradientMode == GradientNone)
      color = captionColor;
    else
      color = ResolveColor(host_.ForeColor);
    // The two copies go down first and the caption lies between them. Embossed puts the darker
    // copy up and left and the lighter one down and right; engraved swaps them. The final move by
    // one pixel centres the text between its copies.
    if (rec_.Props.CaptionStyle == CaptionEmbossed || rec_.Props.CaptionStyle == CaptionEngraved) {
      const int e = rec_.Props.CaptionStyle == CaptionEmbossed ? -40 : 40;
      s_.DrawText(cap.Moved(-1, 0), text, flags, ShiftColor(face, e));
      s_.DrawText(cap.Moved(1, 2), text, flags, ShiftColor(face, -e));
      cap = cap.Moved(0, 1);
    }
    s_.DrawText(cap, text, flags, color);
    return;
  }
  // White goes one pixel down and right, then grey on top, which gives etched text. A gradient
  // forces this form, since a single flat colour may not stand out along all of it.
  if (IsNegative(captionColor) || rec_.Props.GradientMode != GradientNone) {
    s_.DrawText(cap.Moved(1, 1), text, flags, kWhite);
    s_.DrawText(cap, text, flags, kGrey);
  } else {
    s_.DrawText(cap, text, flags, captionColor);
  }
}

void Painter::DrawPicture(Rect rect, int d) {
  if (!rec_.Derived.HasPicture() || rec_.Props.Picture.IsNone()) return;
  const CaptionSpace sp = CaptionSpaceOf(rec_, W_);
  const int pw = rec_.Derived.PictureWidth, ph = rec_.Derived.PictureHeight;
  int w = rec_.Props.PicturePixels, h = rec_.Props.PicturePixels;
  // Size 40 stretches the picture over the whole button, without regard to its proportions.
  if (rec_.Props.PicturePixels == 40) {
    rect = {d, d, W_, H_};
    w = W_ + d;
    h = H_ + d;
  } else if (rec_.Props.PicturePixels == 48) {
    // Size 48 fits the picture inside margins of 6 on each side and keeps its proportions. A 200
    // by 100 picture with sp.u = 92 and H_ = 32 gets the smaller ratio 0.2, so it becomes 40 by 20
    // and sits at top 6.
    const double ratio = std::min(static_cast<double>(sp.u - 12) / pw, static_cast<double>(H_ - 12) / ph);
    w = RoundEven(ratio * pw);
    h = RoundEven(ratio * ph);
    rect.left = (sp.u - w) / 2 + sp.r + d;
    rect.top = (H_ - h) / 2 + d;
  }
  // A button narrower or lower than the margins makes the ratio negative, and then no picture is
  // drawn.
  if (w <= 0 || h <= 0) return;
  const bool icon = rec_.Derived.PictureKind == platform::gdi::Picture::kIcon;
  // Bitmaps are scaled without smoothing, because blended pixels would no longer match the
  // transparent colour exactly and would leave a fringe.
  const QImage scaled = rec_.Props.Picture.image.scaled(w, h, Qt::IgnoreAspectRatio,
                                                        icon ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (scaled.isNull()) return;
  if (host_.Enabled) {
    if (icon)
      s_.DrawIcon(rect.left, rect.top, scaled);
    else
      DrawTransparentBitmap(scaled, {rect.left, rect.top, rect.left + w, rect.top + h});
    return;
  }
  // Disabled: an embossed grey silhouette of everything that is not background.
  Surface temp;
  temp.SelectBitmap(w + 1, h + 1);
  // White stands for background in the steps below, so the parts the picture leaves open must
  // start out white.
  temp.FillRectangle(0, 0, w + 1, h + 1, kWhite);
  if (icon)
    temp.DrawIcon(0, 0, scaled);
  else
    Painter(rec_, host_, temp).DrawTransparentBitmap(scaled, {0, 0, w, h});
  QImage mono = temp.Image();
  for (int y = 0; y < mono.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(mono.scanLine(y));
    // Everything but pure white turns black, so white areas within the picture drop out of the
    // silhouette too.
    for (int x = 0; x < mono.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
  }
  // The light copy goes one pixel up and left, and the darker one then covers all but its rim.
  // Swapped, the light copy would hide the relief.
  s_.BitBlt(rect.left - 1, rect.top - 1, w + 1, h + 1, mono, 0, 0, platform::gdi::kBrushWhereDark,
            ShiftColor(0xC0C0C0, 36));
  s_.BitBlt(rect.left, rect.top, w + 1, h + 1, mono, 0, 0, platform::gdi::kBrushWhereDark, ShiftColor(0xC0C0C0, -36));
}

// The colour of the top left pixel counts as transparent wherever it occurs, also inside the
// picture. A bitmap too large for rect is shrunk in proportion, to no less than one pixel; a
// smaller one is not enlarged.
void Painter::DrawTransparentBitmap(const QImage& bitmap, Rect rect) {
  if (bitmap.isNull()) return;
  QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
  const QRgb transparent = src.pixel(0, 0) & 0xFFFFFF;
  if (rect.Width() < src.width() || rect.Height() < src.height()) {
    const double ratio =
        std::min(static_cast<double>(rect.Width()) / src.width(), static_cast<double>(rect.Height()) / src.height());
    const int w = std::max(1, RoundEven(src.width() * ratio)), h = std::max(1, RoundEven(src.height() * ratio));
    src = src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  // (destination AND mask) OR (bitmap with its transparent pixels black).
  QImage mask(src.size(), QImage::Format_RGB32), colour(src.size(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    QRgb* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
    QRgb* c = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const bool clear = (s[x] & 0xFFFFFF) == transparent;
      m[x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
      c[x] = clear ? 0xFF000000u : s[x];
    }
  }
  // The mask must come first: it keeps the surface under transparent pixels and blackens it under
  // the others. Black then lets the second step add the picture's colours unchanged, while its own
  // black pixels leave the surface as it is.
  s_.BitBlt(rect.left, rect.top, src.width(), src.height(), mask, 0, 0, platform::gdi::kSrcAnd);
  s_.BitBlt(rect.left, rect.top, src.width(), src.height(), colour, 0, 0, platform::gdi::kSrcPaint);
}

// The clip is lifted at both ends: one left by an earlier user would cut the drawing, and the oval
// clip set here would otherwise remain for the next user.
void Painter::Paint() {
  s_.ClearClip();
  switch (rec_.Props.ButtonStyle) {
    case StyleClassic: PaintClassic(); break;
    case StyleDoubleBevel: PaintDoubleBevel(); break;
    case StyleRoundedBlue: PaintRoundedBlue(); break;
    case StyleLavender: PaintLavender(); break;
    case StyleThin: PaintThin(); break;
    case StyleFlatHover: PaintFlatHover(); break;
    case StyleLightFrame: PaintLightFrame(); break;
    case StyleBlackRim: PaintBlackRim(); break;
    default: break;
  }
  s_.ClearClip();
}

}  // namespace detail

// A surface without a bitmap or without area is left untouched, so the drawing steps can count on
// a width and height of at least one.
void PaintButton(const ButtonRecord& rec, const PaintHost& host, Surface& surface) {
  if (!surface.HasBitmap() || surface.Width() <= 0 || surface.Height() <= 0) return;
  detail::Painter(rec, host, surface).Paint();
}

}  // namespace calvox::controls

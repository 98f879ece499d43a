#include "controls/ButtonPainter.h"

#include <algorithm>
#include <cmath>

#include "controls/ButtonPainterDetail.h"

namespace calvox::controls {

using platform::gdi::PenStyle;
using platform::gdi::Region;
using platform::gdi::ResolveColor;
using platform::gdi::Rgb;

namespace {

// Nearest integer, halves to even, as the platform's conversions round.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kGrey = 0x808080;

// Pixels between the button's edge and its caption or picture.
constexpr int kContentMargin = 6;

}  // namespace

QString CaptionDisplayText(const QString& caption) {
  QString text = caption;
  return text.replace(QLatin1String("||"), QLatin1String("\n"));
}

ColorRef ShiftColor(ColorRef c, int* shift, unsigned options) {
  // Green and blue are scaled by 255 and 65280, not shifted down: a full channel comes out
  // as 256 before the clamp. Every derived shade of the looks rests on this rounding, so it
  // is kept exactly.
  for (int attempt = 0;; ++attempt) {
    const int s = *shift;
    int r = static_cast<int>(c & 0xFF) + s;
    int g = RoundEven(static_cast<double>(c & 0xFF00) / 255.0) + s;
    const int b0 = RoundEven(static_cast<double>(c & 0xFF0000) / 65280.0);
    int b = (options & ShiftTint) ? b0 + (s * b0) / 192 : b0 + s;  // C++ division truncates toward zero
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    if (options & ShiftInvert) { r = 255 - r; g = 255 - g; b = 255 - b; }
    const ColorRef result = static_cast<ColorRef>(r + 256 * g + 65536 * b);
    if (!(options & ShiftAvoidBlackWhite) || (result != kBlack && result != kWhite) || attempt >= 2) return result;
    *shift = s == 0 ? 64 : -s;
  }
}

void DeriveColors(ButtonRecord& rec) {
  rec.FaceColor = rec.ShadeColor = ResolveColor(rec.BackColor);
  rec.HoverFaceColor = ResolveColor(rec.HoverBackColor);
  switch (rec.ButtonStyle) {
    case StyleRoundedBlue:
      rec.FaceColor = ShiftColor(rec.FaceColor, 48, ShiftTint);
      rec.ShadeColor = ShiftColor(rec.FaceColor, -32, ShiftTint);
      rec.HoverFaceColor = ShiftColor(rec.HoverFaceColor, 48, ShiftTint);
      rec.CheckedFaceColor = ShiftColor(kWhite, -32, ShiftTint);
      break;
    case StyleLavender:
      rec.ShadeColor = ShiftColor(kGrey, 12);
      rec.CheckedFaceColor = ShiftColor(rec.ShadeColor, 31);
      break;
    case StyleBlackRim:
      rec.FaceColor = ShiftColor(rec.FaceColor, 31);
      rec.ShadeColor = ShiftColor(kGrey, -16);
      rec.HoverFaceColor = ShiftColor(rec.HoverFaceColor, 31);
      rec.CheckedFaceColor = ShiftColor(kGrey, 16, ShiftTint);
      break;
    default:
      rec.CheckedFaceColor = ShiftColor(kWhite, -32);
      break;
  }
}

int SlantWidenedWidth(int shape, int width, int height) {
  if (shape < ShapeSlantLeft || shape > ShapeSlantBoth) return width;
  const int slant = height + 1;
  // The designer widens in steps of 5 of the container's units (twips), which reaches
  // every pixel width: the button becomes just wide enough for 5 pixels beside the slant.
  return std::max(width, slant + 5);
}

Region BuildShapeRegion(ButtonRecord& rec, int W, int H, bool enabled) {
  rec.LeftSlant = 0;
  rec.RightEdge = W;
  rec.OvalClip.reset();
  Region region;
  const int shape = rec.ButtonShape;
  if (shape <= ShapeSlantBoth) {
    if (shape == ShapeRectangle) {
      region = Region::FromRect(0, 0, W + 1, H + 1);
    } else {
      const int slant = H + 1;  // a 45-degree edge
      std::array<QPoint, 4> pts = {QPoint(0, 0), QPoint(0, H + 1), QPoint(W + 1, H + 1), QPoint(W + 1, 0)};
      if (shape == ShapeSlantLeft || shape == ShapeSlantBoth) {
        pts[1] = QPoint(slant, H + 1);
        rec.LeftSlant = slant;
      }
      if (shape == ShapeSlantRight || shape == ShapeSlantBoth) {
        pts[3] = QPoint(W - slant + 1, 0);
        rec.RightEdge = W - slant;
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
    switch (rec.ButtonStyle) {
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
      default:
        break;
    }
    region = region.Subtracted(cut);
  } else {
    region = Region::FromEllipse(0, 0, W + 1, H + 1);
    rec.OvalClip = shape == ShapeOvalRimmed ? Region::FromEllipse(2, 2, W - 1, H - 1) : Region::FromEllipse(1, 1, W, H);
  }
  if (rec.RightEdge == 0) rec.RightEdge = W;
  return region;
}

CaptionSpace CaptionSpaceOf(const ButtonRecord& rec, int W) {
  CaptionSpace sp;
  switch (rec.ButtonShape) {
    case ShapeSlantLeft:
      sp.r = rec.LeftSlant - rec.LeftSlant / 3;
      sp.u = W - sp.r;
      break;
    case ShapeSlantRight:
      sp.u = rec.RightEdge + (W - rec.RightEdge) / 3;
      break;
    case ShapeSlantBoth:
      sp.r = rec.LeftSlant - rec.LeftSlant / 3;
      sp.u = rec.RightEdge + (W - rec.RightEdge) / 3 - sp.r;
      break;
    default:
      sp.u = rec.RightEdge;
      break;
  }
  return sp;
}

CaptionSpace LayoutCaptionAndPicture(ButtonRecord& rec, int W, int H, bool measure, const Surface& surface) {
  const CaptionSpace sp = CaptionSpaceOf(rec, W);
  if (!measure) return sp;
  const int u = sp.u, r = sp.r;
  const bool picture = rec.HasPicture() && rec.PicturePixels > 0;
  const int S = picture && rec.PicturePixels <= 32 ? rec.PicturePixels : 0;
  const int picL = (rec.PictureAlign == PictureLeftEdge || rec.PictureAlign == PictureLeftOfCaption) ? S : 0;
  const int picR = (rec.PictureAlign == PictureRightEdge || rec.PictureAlign == PictureRightOfCaption) ? S : 0;
  const int picT = rec.PictureAlign == PictureTopCenter ? S : 0;
  const int picB = rec.PictureAlign == PictureBottomCenter ? S : 0;

  int tw = 0, th = -3;  // without a caption the text counts as 3 pixels less than nothing
  int x = 0;
  const bool caption = !rec.Caption.isEmpty();
  if (caption) {
    const Rect box{0, 0, u - (picL + picR) - 2 * kContentMargin, H - 2 * kContentMargin - (picT + picB)};
    const Rect m = surface.MeasureText(box, CaptionDisplayText(rec.Caption), platform::gdi::kTextWordBreak);
    tw = m.Width();
    th = m.Height();
    if (rec.CaptionStyle == CaptionEmbossed || rec.CaptionStyle == CaptionEngraved) { tw += 2; th += 2; }
    switch (rec.CaptionAlign) {
      case AlignLeft:
        x = r + kContentMargin + picL + (picL > 0 ? kContentMargin : 0);
        break;
      case AlignRight:
        x = u - picR - tw - kContentMargin - (picR > 0 ? kContentMargin : 0);
        break;
      default:
        if (picL > 0 && rec.PictureAlign == PictureLeftOfCaption)
          x = r + (u - (tw + picL + kContentMargin)) / 2 + picL + kContentMargin;
        else if (picR > 0 && rec.PictureAlign == PictureRightOfCaption)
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
    const int Sp = rec.PicturePixels;
    int px = 0, py = 0;
    switch (rec.PictureAlign) {
      case PictureLeftEdge: px = r + kContentMargin; break;
      case PictureLeftOfCaption: px = caption ? cap.left - Sp - kContentMargin : r + kContentMargin; break;
      case PictureRightEdge: px = u - picR - kContentMargin; break;
      case PictureRightOfCaption: px = caption ? cap.right + kContentMargin : u - Sp - kContentMargin; break;
      default: px = r + (u - Sp) / 2; break;
    }
    const int g = (H - (th + Sp)) / 2;
    if (rec.PictureAlign == PictureTopCenter) {
      py = g;
      cap = cap.Moved(0, g + Sp + 2);
    } else if (rec.PictureAlign == PictureBottomCenter) {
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
    rc.left = std::max(rc.left, kContentMargin);
    rc.top = std::max(rc.top, kContentMargin);
    rc.right = std::min(rc.right, r + u);
    rc.bottom = std::min(rc.bottom, H - kContentMargin);
  };
  clamp(cap);
  clamp(pic);
  rec.CaptionRect = cap;
  rec.PictureRect = pic;
  return sp;
}

namespace detail {

Painter::Painter(const ButtonRecord& rec, const PaintHost& host, Surface& s)
    : rec_(rec), host_(host), s_(s), W_(s.Width()), H_(s.Height()) {}

ColorRef Painter::DefaultFace() const {
  return rec_.Value && CheckMode() ? rec_.CheckedFaceColor : rec_.FaceColor;
}

ColorRef Painter::StandardFocusColor(ColorRef face) const {
  if (LookPressed()) return kBlack;
  return rec_.IsSlanted() ? ShiftColor(face, -48) : kBlack;
}

ColorRef Painter::StandardDisabledCaption() const { return CheckMode() ? kGrey : kNoColor; }

int Painter::FillBackground(ColorRef face, ColorRef second, ColorRef hover) {
  const bool ph = rec_.PressedAndHovered();
  const int state = ph ? 2 : rec_.Has(ShownAsDefault) ? 1 : 0;
  if (IsNegative(hover)) hover = face;
  ColorRef fill = face;
  if (rec_.HoverTracking && ((rec_.Mode == ModeCommand && !ph) || (rec_.Mode != ModeCommand && !rec_.Value)))
    fill = hover;

  // oval surround
  if (rec_.IsOval()) {
    s_.ClearClip();
    if (rec_.ButtonStyle == StyleFlatHover && !rec_.HoverTracking && !ph) {
      // At rest the flat look has no surround: the container shows between the shape and
      // the oval clip instead of what the surface held before.
      s_.FillRectangle(0, 0, W_, H_, ResolveColor(rec_.ContainerBackColor));
    } else {
      if (rec_.ButtonShape == ShapeOvalRimmed) {
        s_.SetPen(kBlack, 2);
        s_.EllipseOutline(0, 0, W_, H_);
      }
      if (rec_.ButtonShape == ShapeOval || (rec_.ButtonShape == ShapeOvalStill && !ph))
        FillGradient(ShiftColor(rec_.ContainerBackColor, 172), ShiftColor(rec_.ContainerBackColor, -32),
                     ph ? GradientBottomToTop : GradientTopToBottom);
    }
    if (rec_.OvalClip) s_.SetClip(*rec_.OvalClip);
  }

  // face
  if (rec_.Value || rec_.GradientMode == GradientNone) {
    if (rec_.ButtonStyle == StyleRoundedBlue && (host_.Enabled || CheckMode())) {
      // Darkens by up to 25 steps toward the bottom.
      for (int i = 1; i <= H_ - 1; ++i)
        s_.FillRectangle(1, i, W_ - 1, i + 1, ShiftColor(fill, -RoundEven(25.0 / H_ * i), ShiftTint));
    } else {
      s_.FillRectangle(0, 0, W_, H_, fill);
    }
  } else if (!rec_.HoverTracking || ph || rec_.GradientColor == rec_.HoverBackColor) {
    FillGradient(face, IsNegative(second) ? face : second, rec_.GradientMode);
  } else {
    s_.FillRectangle(0, 0, W_, H_, hover);
  }
  return state;
}

void Painter::FillGradient(ColorRef first, ColorRef second, int mode) {
  const bool horizontal = mode == GradientLeftToRight || mode == GradientRightToLeft;
  const int extent = horizontal ? W_ : H_;
  if (extent <= 0) return;
  const int screen = horizontal ? host_.ScreenWidth : host_.ScreenHeight;
  // Wider bands once the button is more than a quarter of the screen across.
  const int band = screen / extent < 4 ? 2 : 1;
  const int n = std::max(extent / band, 1);
  // Channels are taken exactly (not through the 255 and 65280 dividers ShiftColor uses), so
  // the first and last bands show the two colours themselves; the steps between are the same.
  const double r1 = first & 0xFF, g1 = (first >> 8) & 0xFF, b1 = (first >> 16) & 0xFF;
  const double r2 = second & 0xFF, g2 = (second >> 8) & 0xFF, b2 = (second >> 16) & 0xFF;
  const bool reversed = mode == GradientRightToLeft || mode == GradientBottomToTop;
  for (int i = 0; i < n; ++i) {
    const int k = reversed ? n - 1 - i : i;
    const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
    auto channel = [t](double a, double b) { return static_cast<int>(std::clamp(a + t * (b - a), 0.0, 255.0)); };
    const ColorRef c = Rgb(channel(r1, r2), channel(g1, g2), channel(b1, b2));
    const int from = i * band;
    // The last band runs to the edge, so an odd extent leaves no column unpainted.
    const int to = i == n - 1 ? extent : from + band;
    if (horizontal) s_.FillRectangle(from, 0, to, H_, c);
    else s_.FillRectangle(0, from, W_, to, c);
  }
}

void Painter::DrawBorderRings(const RingColors& colors, PenStyle outerStyle) {
  const int sL = (rec_.ButtonShape == ShapeSlantLeft || rec_.ButtonShape == ShapeSlantBoth) ? 1 : 0;
  const int sR = (rec_.ButtonShape == ShapeSlantRight || rec_.ButtonShape == ShapeSlantBoth) ? 1 : 0;
  const int L = rec_.LeftSlant, R = rec_.RightEdge, W = W_, H = H_;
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
      if (c == kNoColor) continue;
      s_.SetPen(c, 1, style);
      lastColor = c;
      lastStyle = style;
      const QPoint a = rings[ring][edge], b = rings[ring][edge + 1];
      s_.Line(a.x(), a.y(), b.x(), b.y());
    }
  }
  if (lastColor != kNoColor) {
    s_.SetPen(lastColor, 1, lastStyle);
    s_.Line(-1, H - 1, W - 1, H - 1);
  }
}

void Painter::DrawFocusIndicator(ColorRef color, bool solid, bool aroundCaption) {
  if (!rec_.Has(ShownAsDefault)) return;
  const int W = W_, H = H_;
  if (rec_.IsSlanted()) {
    const int s1 = rec_.LeftSlant != 0 ? 1 : 0, s2 = W > rec_.RightEdge ? 1 : 0;
    const std::array<QPoint, 5> pts = {QPoint(rec_.LeftSlant + 4 - 6 * s1, H - 5), QPoint(4 * s1 + 4, 4),
                                       QPoint(rec_.RightEdge + 4 * s2 - 5, 4), QPoint(W - 5 - 6 * s2, H - 5),
                                       QPoint(rec_.LeftSlant + 3 - 4 * s1, H - 5)};
    s_.SetPen(color);
    s_.Polyline(pts);
    return;
  }
  if (rec_.IsOval()) {
    s_.ClearClip();
    s_.SetPen(color);
    if (rec_.ButtonShape == ShapeOvalRimmed) s_.EllipseOutline(2, 2, W - 2, H - 2);
    else s_.EllipseOutline(3, 3, W - 3, H - 3);
    if (rec_.OvalClip) s_.SetClip(*rec_.OvalClip);
    return;
  }
  auto closedLine = [&](Rect r) {
    const std::array<QPoint, 5> pts = {QPoint(r.left, r.bottom), QPoint(r.left, r.top), QPoint(r.right, r.top),
                                       QPoint(r.right, r.bottom), QPoint(r.left, r.bottom)};
    s_.SetPen(color);
    s_.Polyline(pts);
  };
  if (aroundCaption) {
    const Rect r = rec_.Caption.isEmpty() ? rec_.PictureRect : rec_.CaptionRect;
    if (solid) {
      // 3 pixels outside the last caption pixel on every side.
      closedLine({r.left - 3, r.top - 3, r.right + 2, r.bottom + 2});
    } else {
      const int shift = (rec_.Value || rec_.PressedAndHovered()) ? -2 : -3;
      s_.DrawFocusRect({r.left + shift, r.top + shift, r.right + shift + 6, r.bottom + shift + 6});
    }
    return;
  }
  const Rect r{rec_.LeftSlant + 4, 4, rec_.RightEdge - 4, H - 4};
  if (solid) closedLine(r);
  else s_.DrawFocusRect(r);
}

void Painter::DrawCaption(ColorRef face, ColorRef captionColor, bool shifted, bool noEtch, ColorRef hoverOverride) {
  Rect cap = rec_.CaptionRect, pic = rec_.PictureRect;
  int d = 0;
  if ((shifted || rec_.PressedAndHovered()) && rec_.ButtonStyle != StyleLavender) {
    const int dx = rec_.IsOval() ? 0 : 1;
    cap = cap.Moved(dx, 1);
    pic = pic.Moved(dx, 1);
    d = 1;
  }
  DrawPicture(pic, d);
  if (rec_.Caption.isEmpty()) return;
  const QString text = CaptionDisplayText(rec_.Caption);
  const unsigned align = rec_.CaptionAlign == AlignLeft    ? platform::gdi::kTextLeft
                         : rec_.CaptionAlign == AlignRight ? platform::gdi::kTextRight
                                                           : platform::gdi::kTextCenter;
  const unsigned flags = align | platform::gdi::kTextWordBreak;
  if (host_.Enabled) {
    ColorRef color;
    if (rec_.HoverTracking && !rec_.PressedAndHovered())
      color = hoverOverride != kNoColor ? hoverOverride : ResolveColor(rec_.HoverForeColor);
    else if (rec_.ButtonStyle == StyleBlackRim && rec_.GradientMode == GradientNone)
      color = captionColor;
    else
      color = ResolveColor(host_.ForeColor);
    if (rec_.CaptionStyle == CaptionEmbossed || rec_.CaptionStyle == CaptionEngraved) {
      const int e = rec_.CaptionStyle == CaptionEmbossed ? -40 : 40;
      s_.DrawText(cap.Moved(-1, 0), text, flags, ShiftColor(face, e));
      s_.DrawText(cap.Moved(1, 2), text, flags, ShiftColor(face, -e));
      cap = cap.Moved(0, 1);
    }
    s_.DrawText(cap, text, flags, color);
    return;
  }
  if (IsNegative(captionColor) || rec_.GradientMode != GradientNone) {
    s_.DrawText(cap.Moved(1, 1), text, flags, kWhite);
    s_.DrawText(cap, text, flags, kGrey);
  } else {
    s_.DrawText(cap, text, flags, captionColor);
    if (!noEtch) s_.DrawText(cap.Moved(-1, -1), text, flags, kGrey);
  }
}

void Painter::DrawPicture(Rect rect, int d) {
  if (!rec_.HasPicture() || rec_.Picture.IsNone()) return;
  const CaptionSpace sp = CaptionSpaceOf(rec_, W_);
  const int pw = rec_.PictureWidth, ph = rec_.PictureHeight;
  int w = rec_.PicturePixels, h = rec_.PicturePixels;
  if (rec_.PicturePixels == 40) {
    rect = {d, d, W_, H_};
    w = W_ + d;
    h = H_ + d;
  } else if (rec_.PicturePixels == 48) {
    const double ratio = std::min(static_cast<double>(sp.u - 12) / pw, static_cast<double>(H_ - 12) / ph);
    w = RoundEven(ratio * pw);
    h = RoundEven(ratio * ph);
    rect.left = (sp.u - w) / 2 + sp.r + d;
    rect.top = (H_ - h) / 2 + d;
  }
  if (w <= 0 || h <= 0) return;
  const bool icon = rec_.PictureKind == platform::gdi::Picture::kIcon;
  const QImage scaled = rec_.Picture.image.scaled(w, h, Qt::IgnoreAspectRatio,
                                                   icon ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (scaled.isNull()) return;
  if (host_.Enabled) {
    if (icon) s_.DrawIcon(rect.left, rect.top, scaled);
    else DrawTransparentBitmap(scaled, {rect.left, rect.top, rect.left + w, rect.top + h});
    return;
  }
  // Disabled: an embossed grey silhouette of everything that is not background.
  Surface temp;
  temp.SelectBitmap(w + 1, h + 1);
  temp.FillRectangle(0, 0, w + 1, h + 1, kWhite);
  if (icon) temp.DrawIcon(0, 0, scaled);
  else Painter(rec_, host_, temp).DrawTransparentBitmap(scaled, {0, 0, w, h});
  QImage mono = temp.Image();
  for (int y = 0; y < mono.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(mono.scanLine(y));
    for (int x = 0; x < mono.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
  }
  s_.BitBlt(rect.left - 1, rect.top - 1, w + 1, h + 1, mono, 0, 0, platform::gdi::kBrushWhereDark,
            ShiftColor(0xC0C0C0, 36));
  s_.BitBlt(rect.left, rect.top, w + 1, h + 1, mono, 0, 0, platform::gdi::kBrushWhereDark,
            ShiftColor(0xC0C0C0, -36));
}

void Painter::DrawTransparentBitmap(const QImage& bitmap, Rect rect) {
  if (bitmap.isNull()) return;
  QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
  const QRgb transparent = src.pixel(0, 0) & 0xFFFFFF;
  if (rect.Width() < src.width() || rect.Height() < src.height()) {
    const double ratio = std::min(static_cast<double>(rect.Width()) / src.width(),
                                  static_cast<double>(rect.Height()) / src.height());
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
  s_.BitBlt(rect.left, rect.top, src.width(), src.height(), mask, 0, 0, platform::gdi::kSrcAnd);
  s_.BitBlt(rect.left, rect.top, src.width(), src.height(), colour, 0, 0, platform::gdi::kSrcPaint);
}

void Painter::Paint() {
  s_.ClearClip();
  switch (rec_.ButtonStyle) {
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

void PaintButton(const ButtonRecord& rec, const PaintHost& host, Surface& surface) {
  if (!surface.HasBitmap() || surface.Width() <= 0 || surface.Height() <= 0) return;
  detail::Painter(rec, host, surface).Paint();
}

}  // namespace calvox::controls

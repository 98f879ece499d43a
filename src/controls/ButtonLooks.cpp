// The eight looks of XPButton. Each renderer runs the same steps: choose the face colour,
// FillBackground, the border rings (outlines 0-3 only), the focus indicator, the caption
// colour, DrawCaption.
#include "controls/ButtonColours.h"
#include "controls/ButtonPainterDetail.h"

namespace calvox::controls::detail {

using platform::gdi::PenStyle;
using platform::gdi::ResolveColor;
using platform::gdi::Rgb;

namespace {
constexpr ColorRef N = kNoColor;  // edge not drawn

RingColors Rings(std::array<ColorRef, 4> inner, std::array<ColorRef, 4> middle, std::array<ColorRef, 4> outer) {
  return {inner[0], inner[1], inner[2], inner[3], middle[0], middle[1], middle[2], middle[3],
          outer[0], outer[1], outer[2], outer[3]};
}
}  // namespace

void Painter::PaintClassic() {
  const ColorRef face = DefaultFace();
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    ColorRef hl = rec_.PressedAndHovered() ? face : Rgb(233, 233, 233);
    const bool pressed = LookPressed();
    if (pressed) {
      state = 3;
      hl = Rgb(233, 233, 233);
    }
    // inner ring
    const std::array<ColorRef, 4> inner = state == 1 ? std::array<ColorRef, 4>{hl, hl, kGrey, kGrey}
                                                     : std::array<ColorRef, 4>{N, N, N, N};
    // middle ring
    std::array<ColorRef, 4> middle;
    switch (state) {
      case 0: middle = {hl, hl, kGrey, kGrey}; break;
      case 1: middle = {kWhite, kWhite, kBlack, kBlack}; break;
      case 2: middle = {N, N, kGrey, kGrey}; break;
      default: middle = {N, N, hl, hl}; break;
    }
    // outer ring
    const ColorRef lightEdge = rec_.Has(ShownAsDefault) ? kBlack : kWhite;
    const std::array<ColorRef, 4> outer = pressed ? std::array<ColorRef, 4>{kBlack, kBlack, kWhite, kWhite}
                                                  : std::array<ColorRef, 4>{lightEdge, lightEdge, kBlack, kBlack};
    DrawBorderRings(Rings(inner, middle, outer));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Value, false);
  DrawCaption(face, StandardDisabledCaption(), rec_.Value, true);
}

void Painter::PaintDoubleBevel() {
  const ColorRef face = DefaultFace();
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    state = LookPressed() ? 2 : std::max(state, 1);
    const ColorRef light = state == 2 ? kGrey : kWhite, dark = state == 2 ? kWhite : kGrey;
    DrawBorderRings(Rings({light, light, dark, dark}, {light, light, dark, dark}, {kBlack, kBlack, kBlack, kBlack}));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Value, false);
  DrawCaption(face, StandardDisabledCaption(), rec_.Value, true);
}

void Painter::PaintRoundedBlue() {
  // face
  ColorRef f, m;
  if (rec_.Mode == ModeCommand) {
    m = rec_.FaceColor;
    f = rec_.FaceColor;
    if (!host_.Enabled) f = ShiftColor(rec_.FaceColor, -24, ShiftTint);
    else if (rec_.PressedAndHovered() && rec_.GradientMode == GradientNone) f = rec_.ShadeColor;
  } else {
    f = m = rec_.Value ? rec_.CheckedFaceColor : rec_.FaceColor;
  }
  const ColorRef captionColor = ShiftColor(f, -104, ShiftTint);
  const ColorRef second =
      rec_.GradientMode != GradientNone ? ShiftColor(ResolveColor(rec_.GradientColor), 48, ShiftTint) : f;
  int state = FillBackground(f, second, rec_.HoverFaceColor);

  if (!rec_.IsOval()) {
    const ColorRef outer = host_.Enabled ? Rgb(0, 60, 115) : ShiftColor(m, -84, ShiftTint);
    RingColors rings;
    if (host_.Enabled) {
      if (LookPressed()) state = rec_.Has(ShownAsDefault) ? 1 : 2;  // a checked default button keeps the blue rings
      if (rec_.Has(Hovering) && !rec_.Has(Pressed)) state = 3;
      else if (state == 1 && !rec_.ShowFocusRect) state = 0;
      auto sh = [m](int s) { return ShiftColor(m, s, ShiftTint); };
      switch (state) {
        case 0:  // normal
          rings = Rings({sh(-10), sh(10), sh(-24), sh(-32)}, {sh(-5), sh(16), sh(-36), sh(-48)}, {outer, outer, outer, outer});
          break;
        case 1:  // default: the blue inner rings mark it
          rings = Rings({Rgb(181, 209, 240), Rgb(189, 214, 247), Rgb(181, 209, 240), Rgb(140, 174, 231)},
                        {Rgb(140, 174, 231), Rgb(191, 222, 255), Rgb(140, 174, 231), Rgb(107, 130, 239)},
                        {outer, outer, outer, outer});
          break;
        case 2:  // pressed
          rings = Rings({sh(-22), sh(-24), m, sh(10)}, {sh(-32), sh(-32), sh(5), sh(16)}, {outer, outer, outer, outer});
          break;
        default:  // hover: the orange rings
          rings = Rings({Rgb(255, 203, 107), Rgb(255, 219, 140), Rgb(255, 203, 107), Rgb(255, 178, 49)},
                        {Rgb(255, 178, 49), Rgb(255, 233, 166), Rgb(255, 178, 49), Rgb(231, 150, 0)},
                        {outer, outer, outer, outer});
          break;
      }
    } else {
      rings = Rings({N, N, N, N}, {N, N, N, N}, {outer, outer, outer, outer});
    }
    DrawBorderRings(rings);
    // inner corner pixels round the trimmed corners off
    if (rec_.LeftSlant == 0) {
      s_.SetPixel(1, H_ - 2, outer);
      s_.SetPixel(1, 1, outer);
    }
    if (W_ == rec_.RightEdge) {
      s_.SetPixel(W_ - 2, H_ - 2, outer);
      s_.SetPixel(W_ - 2, 1, outer);
    }
  } else {
    DrawFocusIndicator(rec_.HoverTracking ? Rgb(231, 150, 0) : Rgb(107, 130, 239), false, false);
  }
  DrawCaption(f, captionColor, rec_.Value, true);
}

void Painter::PaintLavender() {
  ColorRef face = DefaultFace();
  if (rec_.Mode == ModeCommand && rec_.PressedAndHovered()) face = rec_.ShadeColor;
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    const ColorRef d = ShiftColor(kGrey, -26);
    if (host_.Enabled || CheckMode()) {
      if (rec_.Value || LookPressed()) state = 2;
      else if (CheckMode()) state = 3;
      else state = std::max(state, 1);
      const ColorRef x = state == 2 ? face : kWhite;
      DrawBorderRings(Rings({N, N, N, N}, {x, x, d, d}, {d, d, kWhite, kWhite}));
    } else {
      DrawBorderRings(Rings({face, face, face, face}, {face, face, face, face}, {d, d, d, d}));
    }
  }
  DrawFocusIndicator(Rgb(153, 153, 204), true, true);
  DrawCaption(face, CheckMode() ? ShiftColor(kGrey, -16) : kGrey, rec_.Value, true);
}

void Painter::PaintThin() {
  const ColorRef face = DefaultFace();
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    state = LookPressed() ? 2 : 1;  // a held command button keeps its raised ring
    const std::array<ColorRef, 4> outer = state == 1 ? std::array<ColorRef, 4>{kWhite, kWhite, kGrey, kGrey}
                                                     : std::array<ColorRef, 4>{kGrey, kGrey, kWhite, kWhite};
    DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, outer));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Value, false);
  DrawCaption(face, StandardDisabledCaption(), rec_.Value, true);
}

void Painter::PaintFlatHover() {
  const ColorRef face = DefaultFace();
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    if (rec_.Has(Hovering) || rec_.Value) {
      state = LookPressed() ? 2 : 1;  // as the thin look
      const std::array<ColorRef, 4> outer = state == 1 ? std::array<ColorRef, 4>{kWhite, kWhite, kGrey, kGrey}
                                                       : std::array<ColorRef, 4>{kGrey, kGrey, kWhite, kWhite};
      DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, outer));
    } else if (!host_.UserMode) {
      // At design time a dotted outline shows where the flat button lies.
      ColorRef c = ShiftColor(rec_.ContainerBackColor, -64);
      if (c == kBlack) c = kWhite;
      DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, {c, c, c, c}), PenStyle::Dot);
    }
  }
  const ColorRef focus = rec_.IsSlanted() ? ShiftColor(rec_.ContainerBackColor, -32) : kBlack;
  DrawFocusIndicator(focus, rec_.Value, false);
  DrawCaption(face, StandardDisabledCaption(), rec_.Value, true);
}

void Painter::PaintLightFrame() {
  const ColorRef face = DefaultFace();
  int state = FillBackground(face, ResolveColor(rec_.GradientColor), rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    state = (LookPressed() || rec_.PressedAndHovered()) ? 1 : 0;
    const ColorRef light = ShiftColor(Rgb(223, 223, 223), 8), dark = kGrey;
    const ColorRef x = state == 0 ? light : dark, y = state == 0 ? dark : light;
    DrawBorderRings(Rings({N, N, N, N}, {x, x, y, y}, {x, x, y, y}));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Value, false);
  DrawCaption(face, StandardDisabledCaption(), rec_.Value, true);
}

void Painter::PaintBlackRim() {
  ColorRef face = DefaultFace();
  if (rec_.Mode == ModeCommand && rec_.PressedAndHovered()) face = rec_.ShadeColor;
  const ColorRef second = ShiftColor(ResolveColor(rec_.GradientColor), 31);
  ColorRef hi = kWhite, lo = face, l2 = ShiftColor(face, 31, ShiftTint), d2 = ShiftColor(face, -64, ShiftTint);
  if (rec_.Value) {
    const ColorRef c = rec_.GradientMode != GradientNone ? rec_.FaceColor : kGrey;
    face = lo = c;
    hi = ShiftColor(c, -32);
    l2 = ShiftColor(c, -64);
    d2 = ShiftColor(c, -16);
  }
  FillBackground(face, second, rec_.HoverFaceColor);
  if (!rec_.IsOval()) {
    DrawBorderRings(Rings({hi, hi, lo, lo}, {l2, l2, d2, d2}, {kBlack, kBlack, kBlack, kBlack}));
    if (rec_.LeftSlant == 0) {
      s_.SetPixel(3, 3, hi);
      s_.SetPixel(1, H_ - 3, lo);
      s_.SetPixel(2, 2, l2);
      s_.SetPixel(1, H_ - 2, kBlack);
      s_.SetPixel(1, 1, kBlack);
    }
    if (W_ == rec_.RightEdge) {
      s_.SetPixel(W_ - 4, H_ - 4, lo);
      s_.SetPixel(W_ - 3, 1, lo);
      s_.SetPixel(W_ - 3, H_ - 3, d2);
      s_.SetPixel(W_ - 2, H_ - 2, kBlack);
      s_.SetPixel(W_ - 2, 1, kBlack);
    }
  }
  ColorRef focus = kBlack;
  if (rec_.IsSlanted()) focus = rec_.Value ? ShiftColor(kGrey, -32) : ShiftColor(face, -64);
  DrawFocusIndicator(focus, true, false);

  // caption colour
  ColorRef captionColor;
  ColorRef hoverOverride = kNoColor;
  const bool checked = rec_.Value && CheckMode();
  if (host_.Enabled) {
    captionColor = ((rec_.Mode == ModeCommand && rec_.PressedAndHovered()) || checked) ? rec_.FaceColor
                                                                                      : ResolveColor(host_.ForeColor);
    if (checked && rec_.HoverForeColor == host_.ForeColor) hoverOverride = captionColor;
  } else if (checked) {
    captionColor = ShiftColor(face, -32, ShiftTint);
  } else {
    captionColor = CheckMode() ? kGrey : kNoColor;
  }
  DrawCaption(face, captionColor, rec_.Value, true, hoverOverride);
}

}  // namespace calvox::controls::detail

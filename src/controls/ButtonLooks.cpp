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

// Flattens the three rings into the order DrawBorderRings indexes as ring * 4 + edge: inner,
// middle, outer, and within each ring left, top, right, bottom.
RingColors Rings(std::array<ColorRef, 4> inner, std::array<ColorRef, 4> middle, std::array<ColorRef, 4> outer) {
  return {inner[0],  inner[1],  inner[2], inner[3], middle[0], middle[1],
          middle[2], middle[3], outer[0], outer[1], outer[2],  outer[3]};
}
}  // namespace

// The background goes first because it fills the whole area and would wipe out the rings. Ovals
// skip the rings, which follow straight edges. The returned state selects the ring colours, and
// the checked flag makes a rectangular button's focus line solid instead of dotted.
void Painter::PaintClassic() {
  const ColorRef face = DefaultFace();
  FaceState state = FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    ColorRef hl = rec_.Input.PressedAndHovered() ? face : Rgb(233, 233, 233);
    const bool pressed = LookPressed();
    // The pressed look overrides the state from FillBackground, so a checked default button loses
    // the default frame and gets the sunken edges instead.
    if (pressed) {
      state = FaceState::Checked;
      hl = Rgb(233, 233, 233);
    }
    // inner ring
    const std::array<ColorRef, 4> inner = state == FaceState::Default ? std::array<ColorRef, 4>{hl, hl, kGrey, kGrey}
                                                                      : std::array<ColorRef, 4>{N, N, N, N};
    // middle ring
    std::array<ColorRef, 4> middle{};
    // A default button's bevel moves one pixel inward: the grey edges that Normal has in the
    // middle ring go to the inner ring, the middle ring turns white and black, and the outer ring
    // becomes black all round. FillBackground itself never returns Hot or Checked.
    switch (state) {
      case FaceState::Normal: middle = {hl, hl, kGrey, kGrey}; break;
      case FaceState::Default: middle = {kWhite, kWhite, kBlack, kBlack}; break;
      case FaceState::Pushed: middle = {N, N, kGrey, kGrey}; break;
      case FaceState::Checked:
      case FaceState::Hot: middle = {N, N, hl, hl}; break;
    }
    // outer ring
    const ColorRef lightEdge = rec_.Input.Has(ShownAsDefault) ? kBlack : kWhite;
    // Dark edges at the top left and light ones at the bottom right make the button look sunken;
    // the raised case has them the other way round.
    const std::array<ColorRef, 4> outer = pressed ? std::array<ColorRef, 4>{kBlack, kBlack, kWhite, kWhite}
                                                  : std::array<ColorRef, 4>{lightEdge, lightEdge, kBlack, kBlack};
    DrawBorderRings(Rings(inner, middle, outer));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Props.Value, false);
  DrawCaption(face, StandardDisabledCaption());
}

// Inner and middle ring share their colours, which makes a bevel two pixels thick inside a black
// outline. Being held or looking pressed swaps light and dark.
void Painter::PaintDoubleBevel() {
  const ColorRef face = DefaultFace();
  const FaceState state = FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    const bool sunken = LookPressed() || state == FaceState::Pushed;
    const ColorRef light = sunken ? kGrey : kWhite, dark = sunken ? kWhite : kGrey;
    DrawBorderRings(Rings({light, light, dark, dark}, {light, light, dark, dark}, {kBlack, kBlack, kBlack, kBlack}));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Props.Value, false);
  DrawCaption(face, StandardDisabledCaption());
}

// Two colours run through this look: f fills the face, while m is the base for the ring shades.
// For a command button they part when it is disabled or held, so the rings keep their shades while
// the face darkens.
void Painter::PaintRoundedBlue() {
  // face
  ColorRef f, m;
  if (rec_.Props.Mode == ModeCommand) {
    m = rec_.Derived.FaceColor;
    f = rec_.Derived.FaceColor;
    // With a gradient the held face stays as it is, since FillBackground then shows the press by
    // painting the gradient.
    if (!host_.Enabled)
      f = ShiftColor(rec_.Derived.FaceColor, -24, ShiftTint);
    else if (rec_.Input.PressedAndHovered() && rec_.Props.GradientMode == GradientNone)
      f = rec_.Derived.ShadeColor;
  } else {
    f = m = rec_.Props.Value ? rec_.Derived.CheckedFaceColor : rec_.Derived.FaceColor;
  }
  // DrawCaption uses this colour just for a disabled button without a gradient; an enabled one
  // takes the fore or hover colour.
  const ColorRef captionColor = ShiftColor(f, -104, ShiftTint);
  // The gradient's end gets the same lift of 48 that DeriveColors gave the face, so both ends stay
  // in step.
  const ColorRef second =
      rec_.Props.GradientMode != GradientNone ? ShiftColor(ResolveColor(rec_.Props.GradientColor), 48, ShiftTint) : f;
  FaceState state = FillBackground(f, second, rec_.Derived.HoverFaceColor);

  if (!rec_.Props.IsOval()) {
    const ColorRef outer = host_.Enabled ? Rgb(0, 60, 115) : ShiftColor(m, -84, ShiftTint);
    RingColors rings{};
    if (host_.Enabled) {
      // a checked default button keeps the blue rings
      if (LookPressed()) state = rec_.Input.Has(ShownAsDefault) ? FaceState::Default : FaceState::Pushed;
      // Hovering outranks the checked and default states, so the orange rings win unless the
      // button is held. A default button with ShowFocusRect off falls back to the plain rings, as
      // the blue ones are its focus mark.
      if (rec_.Input.Has(Hovering) && !rec_.Input.Has(Pressed))
        state = FaceState::Hot;
      else if (state == FaceState::Default && !rec_.Props.ShowFocusRect)
        state = FaceState::Normal;
      // Shades are taken from m and not from f, so a held face does not darken its own rings.
      auto sh = [m](int s) { return ShiftColor(m, s, ShiftTint); };
      switch (state) {
        case FaceState::Normal:
          rings = Rings({sh(-10), sh(10), sh(-24), sh(-32)}, {sh(-5), sh(16), sh(-36), sh(-48)},
                        {outer, outer, outer, outer});
          break;
        case FaceState::Default:  // the blue inner rings mark it
          rings = Rings({Rgb(181, 209, 240), Rgb(189, 214, 247), Rgb(181, 209, 240), Rgb(140, 174, 231)},
                        {Rgb(140, 174, 231), Rgb(191, 222, 255), Rgb(140, 174, 231), Rgb(107, 130, 239)},
                        {outer, outer, outer, outer});
          break;
        // The reverse of Normal: darker at the left and top, lighter at the right and bottom.
        case FaceState::Pushed:
        case FaceState::Checked:
          rings = Rings({sh(-22), sh(-24), m, sh(10)}, {sh(-32), sh(-32), sh(5), sh(16)}, {outer, outer, outer, outer});
          break;
        case FaceState::Hot:  // the orange rings
          rings = Rings({Rgb(255, 203, 107), Rgb(255, 219, 140), Rgb(255, 203, 107), Rgb(255, 178, 49)},
                        {Rgb(255, 178, 49), Rgb(255, 233, 166), Rgb(255, 178, 49), Rgb(231, 150, 0)},
                        {outer, outer, outer, outer});
          break;
      }
    } else {
      // A disabled button keeps nothing but its outline, in a darkened m instead of the fixed
      // blue.
      rings = Rings({N, N, N, N}, {N, N, N, N}, {outer, outer, outer, outer});
    }
    DrawBorderRings(rings);
    // inner corner pixels round the trimmed corners off
    if (rec_.Derived.LeftSlant == 0) {
      s_.SetPixel(1, H_ - 2, outer);
      s_.SetPixel(1, 1, outer);
    }
    // RightEdge equals the width when the right side is upright. A slanted side has no square
    // corner to round off, so it gets no extra pixels.
    if (W_ == rec_.Derived.RightEdge) {
      s_.SetPixel(W_ - 2, H_ - 2, outer);
      s_.SetPixel(W_ - 2, 1, outer);
    }
  } else {
    // The blue rings mark a default button on straight outlines. An oval has no rings and needs
    // this ellipse, orange under the pointer. DrawFocusIndicator still draws nothing unless the
    // button is shown as default.
    DrawFocusIndicator(rec_.Input.HoverTracking ? Rgb(231, 150, 0) : Rgb(107, 130, 239), false, false);
  }
  DrawCaption(f, captionColor);
}

// A held command button is filled with the shade colour, which is the grey (140, 141, 141) here
// whatever the back colour. Neither caption nor picture moves on a press, because DrawCaption
// leaves this look out of its shift.
void Painter::PaintLavender() {
  ColorRef face = DefaultFace();
  if (rec_.Props.Mode == ModeCommand && rec_.Input.PressedAndHovered()) face = rec_.Derived.ShadeColor;
  const FaceState state = FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    const ColorRef d = ShiftColor(kGrey, -26);
    // A disabled check or option button keeps its relief, so its checked state can still be read;
    // a disabled command button goes flat with a single outline.
    if (host_.Enabled || CheckMode()) {
      // An unchecked check or option button stays raised while held.
      const bool sunken = rec_.Props.Value || LookPressed() || (!CheckMode() && state == FaceState::Pushed);
      // Sunken takes away the white highlight at the top left by painting it in the face colour.
      // The outer ring stays the same, dark above and white below.
      const ColorRef x = sunken ? face : kWhite;
      DrawBorderRings(Rings({N, N, N, N}, {x, x, d, d}, {d, d, kWhite, kWhite}));
    } else {
      DrawBorderRings(Rings({face, face, face, face}, {face, face, face, face}, {d, d, d, d}));
    }
  }
  // The line around the caption applies to rectangular buttons; slanted and oval ones are handled
  // before that flag is looked at. It relies on the rectangles that the layout stored.
  DrawFocusIndicator(Rgb(153, 153, 204), true, true);
  DrawCaption(face, CheckMode() ? ShiftColor(kGrey, -16) : kGrey);
}

// A single outer ring carries the whole relief, so the state returned by FillBackground is not
// needed.
void Painter::PaintThin() {
  const ColorRef face = DefaultFace();
  FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    const bool sunken = LookPressed();  // a held command button keeps its raised ring
    const std::array<ColorRef, 4> outer = !sunken ? std::array<ColorRef, 4>{kWhite, kWhite, kGrey, kGrey}
                                                  : std::array<ColorRef, 4>{kGrey, kGrey, kWhite, kWhite};
    DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, outer));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Props.Value, false);
  DrawCaption(face, StandardDisabledCaption());
}

// At rest the button has no border at all. The ring appears while the pointer is over it or while
// it is checked.
void Painter::PaintFlatHover() {
  const ColorRef face = DefaultFace();
  FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    if (rec_.Input.Has(Hovering) || rec_.Props.Value) {
      const bool sunken = LookPressed();  // as the thin look
      const std::array<ColorRef, 4> outer = !sunken ? std::array<ColorRef, 4>{kWhite, kWhite, kGrey, kGrey}
                                                    : std::array<ColorRef, 4>{kGrey, kGrey, kWhite, kWhite};
      DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, outer));
    } else if (!host_.UserMode) {
      // At design time a dotted outline shows where the flat button lies.
      ColorRef c = ShiftColor(rec_.Container.BackColor, -64);
      // On a dark container the shift clamps to black: (64, 64, 64) less 64 is (0, 0, 0). White
      // dots are used there so the outline can still be seen.
      if (c == kBlack) c = kWhite;
      DrawBorderRings(Rings({N, N, N, N}, {N, N, N, N}, {c, c, c, c}), PenStyle::Dot);
    }
  }
  // The slanted focus line takes its shade from the container here, where StandardFocusColor would
  // take it from the face.
  const ColorRef focus = rec_.Props.IsSlanted() ? ShiftColor(rec_.Container.BackColor, -32) : kBlack;
  DrawFocusIndicator(focus, rec_.Props.Value, false);
  DrawCaption(face, StandardDisabledCaption());
}

// Middle and outer ring share their colours for a frame two pixels thick without a black outline.
// Unlike the thin look, a held command button sinks too.
void Painter::PaintLightFrame() {
  const ColorRef face = DefaultFace();
  FillBackground(face, ResolveColor(rec_.Props.GradientColor), rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    const bool sunken = LookPressed() || rec_.Input.PressedAndHovered();
    const ColorRef light = ShiftColor(Rgb(223, 223, 223), 8), dark = kGrey;
    const ColorRef x = sunken ? dark : light, y = sunken ? light : dark;
    DrawBorderRings(Rings({N, N, N, N}, {x, x, y, y}, {x, x, y, y}));
  }
  DrawFocusIndicator(StandardFocusColor(face), rec_.Props.Value, false);
  DrawCaption(face, StandardDisabledCaption());
}

// Face and edge colours are settled before FillBackground, because the rings, the focus line and
// the disabled caption are shaded from the face that is finally painted.
void Painter::PaintBlackRim() {
  ColorRef face = DefaultFace();
  if (rec_.Props.Mode == ModeCommand && rec_.Input.PressedAndHovered()) face = rec_.Derived.ShadeColor;
  const ColorRef second = ShiftColor(ResolveColor(rec_.Props.GradientColor), 31);
  ColorRef hi = kWhite, lo = face, l2 = ShiftColor(face, 31, ShiftTint), d2 = ShiftColor(face, -64, ShiftTint);
  // A checked button replaces the face picked so far. The top and left edges then become darker
  // than the face, by 32 inside and 64 in the middle ring, which makes it look sunken. With a
  // gradient set the base is FaceColor, as FillBackground paints checked buttons in one plain
  // colour.
  if (rec_.Props.Value) {
    const ColorRef c = rec_.Props.GradientMode != GradientNone ? rec_.Derived.FaceColor : kGrey;
    face = lo = c;
    hi = ShiftColor(c, -32);
    l2 = ShiftColor(c, -64);
    d2 = ShiftColor(c, -16);
  }
  FillBackground(face, second, rec_.Derived.HoverFaceColor);
  if (!rec_.Props.IsOval()) {
    DrawBorderRings(Rings({hi, hi, lo, lo}, {l2, l2, d2, d2}, {kBlack, kBlack, kBlack, kBlack}));
    // Each ring's corner colour is repeated one pixel further in: black at (1, 1), the middle
    // colour at (2, 2) and the inner one at (3, 3). The ring lines pass through the first two
    // points, so these pixels must come after them.
    if (rec_.Derived.LeftSlant == 0) {
      s_.SetPixel(3, 3, hi);
      s_.SetPixel(1, H_ - 3, lo);
      s_.SetPixel(2, 2, l2);
      s_.SetPixel(1, H_ - 2, kBlack);
      s_.SetPixel(1, 1, kBlack);
    }
    if (W_ == rec_.Derived.RightEdge) {
      s_.SetPixel(W_ - 4, H_ - 4, lo);
      s_.SetPixel(W_ - 3, 1, lo);
      s_.SetPixel(W_ - 3, H_ - 3, d2);
      s_.SetPixel(W_ - 2, H_ - 2, kBlack);
      s_.SetPixel(W_ - 2, 1, kBlack);
    }
  }
  ColorRef focus = kBlack;
  if (rec_.Props.IsSlanted()) focus = rec_.Props.Value ? ShiftColor(kGrey, -32) : ShiftColor(face, -64);
  DrawFocusIndicator(focus, true, false);

  // caption colour
  ColorRef captionColor;
  ColorRef hoverOverride = kNoColor;
  const bool checked = rec_.Props.Value && CheckMode();
  if (host_.Enabled) {
    // On the darkened face of a held or checked button the caption changes to the button's own
    // face colour. DrawCaption follows this choice just when there is no gradient.
    captionColor = ((rec_.Props.Mode == ModeCommand && rec_.Input.PressedAndHovered()) || checked)
                       ? rec_.Derived.FaceColor
                       : ResolveColor(host_.ForeColor);
    // Equal hover and fore colours mean the caption should not change under the pointer, so the
    // checked colour is kept instead of jumping back to the fore colour.
    if (checked && rec_.Props.HoverForeColor == host_.ForeColor) hoverOverride = captionColor;
  } else if (checked) {
    captionColor = ShiftColor(face, -32, ShiftTint);
  } else {
    captionColor = CheckMode() ? kGrey : kNoColor;
  }
  DrawCaption(face, captionColor, hoverOverride);
}

}  // namespace calvox::controls::detail

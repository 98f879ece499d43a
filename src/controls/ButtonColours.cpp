/*
 * Turns a button's configured colours into the shades its look is painted with. DeriveColors
 * resolves the back and hover colours into rec.Derived, then reworks them through ShiftColor as
 * the button style asks. Each run starts again from Props, so repeated calls do not pile shifts
 * up, but a change of style or colour takes effect only after another run.
 */
#include "controls/ButtonColours.h"

#include <algorithm>

#include "platform/gdi/Color.h"

namespace calvox::controls {

using platform::gdi::ResolveColor;

ColorRef ShiftColor(ColorRef c, int* shift, unsigned options) {
  // Green and blue are scaled by 255 and 65280, not shifted down: a full channel comes out
  // as 256 before the clamp. Every derived shade of the looks rests on this rounding, so it
  // is kept exactly.
  for (int attempt = 0;; ++attempt) {
    const int s = *shift;
    int r = static_cast<int>(c & 0xFF) + s;
    int g = RoundEven(static_cast<double>(c & 0xFF00) / 255.0) + s;
    const int b0 = RoundEven(static_cast<double>(c & 0xFF0000) / 65280.0);
    // White shifted by -32 with ShiftTint gives r = 223, g = 256 - 32 = 224 and b = 256 - 42 =
    // 214.
    int b = (options & ShiftTint) ? b0 + (s * b0) / 192 : b0 + s;  // C++ division truncates toward zero
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    if (options & ShiftInvert) {
      r = 255 - r;
      g = 255 - g;
      b = 255 - b;
    }
    const ColorRef result = static_cast<ColorRef>(r + 256 * g + 65536 * b);
    // The test sees the clamped and inverted result. White shifted by 10 is still white, so -10 is
    // tried and stays in *shift. The attempt limit ends the loop for a shift such as 300, which
    // hits white and black in turn.
    if (!(options & ShiftAvoidBlackWhite) || (result != kBlack && result != kWhite) || attempt >= 2) return result;
    *shift = s == 0 ? 64 : -s;
  }
}

void DeriveColors(ButtonRecord& rec) {
  rec.Derived.FaceColor = rec.Derived.ShadeColor = ResolveColor(rec.Props.BackColor);
  rec.Derived.HoverFaceColor = ResolveColor(rec.Props.HoverBackColor);
  switch (rec.Props.ButtonStyle) {
    case StyleRoundedBlue:
      rec.Derived.FaceColor = ShiftColor(rec.Derived.FaceColor, 48, ShiftTint);
      // Starts from the face just lightened, so these two steps cannot be swapped.
      rec.Derived.ShadeColor = ShiftColor(rec.Derived.FaceColor, -32, ShiftTint);
      rec.Derived.HoverFaceColor = ShiftColor(rec.Derived.HoverFaceColor, 48, ShiftTint);
      rec.Derived.CheckedFaceColor = ShiftColor(kWhite, -32, ShiftTint);
      break;
    case StyleLavender:
      rec.Derived.ShadeColor = ShiftColor(kGrey, 12);
      rec.Derived.CheckedFaceColor = ShiftColor(rec.Derived.ShadeColor, 31);
      break;
    case StyleBlackRim:
      rec.Derived.FaceColor = ShiftColor(rec.Derived.FaceColor, 31);
      rec.Derived.ShadeColor = ShiftColor(kGrey, -16);
      rec.Derived.HoverFaceColor = ShiftColor(rec.Derived.HoverFaceColor, 31);
      rec.Derived.CheckedFaceColor = ShiftColor(kGrey, 16, ShiftTint);
      break;
    default: rec.Derived.CheckedFaceColor = ShiftColor(kWhite, -32); break;
  }
}

}  // namespace calvox::controls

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

}  // namespace calvox::controls

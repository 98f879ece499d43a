#pragma once
// Shared by the common painting steps and the renderers of the looks.
#include <array>

#include "controls/ButtonColours.h"
#include "controls/ButtonPainter.h"

namespace calvox::controls::detail {

// Twelve edge colours: inner, middle, outer ring, each left, top, right, bottom.
using RingColors = std::array<ColorRef, 12>;

class Painter {
 public:
  Painter(const ButtonRecord& rec, const PaintHost& host, Surface& s);

  void Paint();

  // The common steps, in the order the renderers run them.
  int FillBackground(ColorRef face, ColorRef second, ColorRef hover);
  void FillGradient(ColorRef first, ColorRef second, int mode);
  void DrawBorderRings(const RingColors& colors, platform::gdi::PenStyle outerStyle = platform::gdi::PenStyle::Solid);
  void DrawFocusIndicator(ColorRef color, bool solid, bool aroundCaption);
  void DrawCaption(ColorRef face, ColorRef captionColor, bool shifted, bool noEtch,
                   ColorRef hoverOverride = kNoColor);
  void DrawPicture(Rect rect, int d);
  void DrawTransparentBitmap(const QImage& bitmap, Rect rect);

 private:
  // One renderer per look.
  void PaintClassic();
  void PaintDoubleBevel();
  void PaintRoundedBlue();
  void PaintLavender();
  void PaintThin();
  void PaintFlatHover();
  void PaintLightFrame();
  void PaintBlackRim();

  ColorRef DefaultFace() const;
  bool CheckMode() const { return rec_.Mode != ModeCommand; }
  // "Pressed" as the looks use it: held down in check/option mode, or checked.
  bool LookPressed() const { return (rec_.PressedLook && CheckMode()) || rec_.Value; }
  ColorRef StandardFocusColor(ColorRef face) const;
  ColorRef StandardDisabledCaption() const;

  const ButtonRecord& rec_;
  const PaintHost& host_;
  Surface& s_;
  int W_;
  int H_;
};

}  // namespace calvox::controls::detail

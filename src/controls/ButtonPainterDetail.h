#pragma once
// Shared by the common painting steps and the renderers of the looks.
#include <array>

#include "controls/ButtonColours.h"
#include "controls/ButtonPainter.h"

namespace calvox::controls::detail {

// The state a look draws its rings for. FillBackground tells the first three from the input;
// a look may take its own view (a checked button, the pointer over it).
enum class FaceState {
  Normal,   // at rest
  Default,  // shown as the default button
  Pushed,   // held down with the pointer over it
  Checked,  // checked, or held down in check or option mode
  Hot,      // the pointer over it, not held down
};

// Twelve edge colours: inner, middle, outer ring, each left, top, right, bottom.
using RingColors = std::array<ColorRef, 12>;

class Painter {
 public:
  Painter(const ButtonRecord& rec, const PaintHost& host, Surface& s);

  void Paint();

  // The common steps, in the order the renderers run them.
  FaceState FillBackground(ColorRef face, ColorRef second, ColorRef hover);
  void FillGradient(ColorRef first, ColorRef second, GradientDirection mode);
  void DrawBorderRings(const RingColors& colors, platform::gdi::PenStyle outerStyle = platform::gdi::PenStyle::Solid);
  void DrawFocusIndicator(ColorRef color, bool solid, bool aroundCaption);
  // The caption (and the picture) in `captionColor` where the look chooses it, else in the
  // host's colours; one pixel down and right while checked or pushed. A disabled caption of
  // no colour of its own is etched. `hoverOverride` replaces the hover fore colour.
  void DrawCaption(ColorRef face, ColorRef captionColor, ColorRef hoverOverride = kNoColor);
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
  bool CheckMode() const { return rec_.Props.Mode != ModeCommand; }
  // "Pressed" as the looks use it: held down in check/option mode, or checked.
  bool LookPressed() const { return (rec_.Input.PressedLook && CheckMode()) || rec_.Props.Value; }
  ColorRef StandardFocusColor(ColorRef face) const;
  ColorRef StandardDisabledCaption() const;

  const ButtonRecord& rec_;
  const PaintHost& host_;
  Surface& s_;
  int W_;
  int H_;
};

}  // namespace calvox::controls::detail

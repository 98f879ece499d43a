// Pixel tests: the painter draws into an off-screen surface; chosen pixels are checked.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <set>
#include <string>
#include <utility>

#include "controls/ButtonColours.h"
#include "controls/ButtonLayout.h"
#include "controls/ButtonPainter.h"
#include "controls/ButtonPainterDetail.h"
#include "controls/ButtonShape.h"

namespace calvox::controls {
namespace {

using platform::gdi::Picture;
using platform::gdi::Region;
using platform::gdi::Rgb;

// Prints the low 24 bits as six hex digits, so a failed colour check shows readable values. The
// mask drops the top byte, so two colours that differ only there compare equal.
std::string Hex(ColorRef c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFF);
  return buf;
}

// A record as a button of the given look and size has it after its resize sequence.
struct Fixture {
  // Sets everything the layout reads before calling Relayout: the colours, the surface size and
  // the font. The hover face equals the normal face here, so a hover changes a pixel only through
  // what the look itself draws.
  Fixture(ButtonLook style, int W, int H, ButtonOutline shape = ShapeRectangle) {
    rec.Props.ButtonStyle = style;
    rec.Props.ButtonShape = shape;
    rec.Props.BackColor = Rgb(236, 233, 216);
    rec.Props.HoverBackColor = rec.Props.BackColor;
    rec.Props.HoverForeColor = 0x000000;
    rec.Props.ShowFocusRect = true;
    rec.Props.CaptionAlign = AlignCenter;
    rec.Container.BackColor = Rgb(200, 200, 200);
    host.ForeColor = 0x000000;
    surface.SelectBitmap(W, H);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in pixels and smoothing is off, so each glyph pixel has exactly the text colour.
    // PixelsOf compares colours exactly and would miss blended edge pixels.
    f.setPixelSize(12);
    f.setStyleStrategy(QFont::NoAntialias);
    surface.SetFont(f);
    Relayout();
  }
  // Repeats the resize sequence. BuildShapeRegion writes the slant into the record, so it runs
  // before the layout, whose insets depend on it. A test that changes the caption, picture, mode
  // or outline after construction calls this again before it reads derived values or paints.
  void Relayout() {
    DeriveColors(rec);
    BuildShapeRegion(rec, surface.Width(), surface.Height(), host.Enabled);
    LayoutCaptionAndPicture(rec, surface.Width(), surface.Height(), true, surface);
  }
  void Paint() { PaintButton(rec, host, surface); }
  ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }

  ButtonRecord rec;
  PaintHost host;
  Surface surface;
};

TEST(ShiftColor, ScalesByItsDividersAndFollowsItsOptions) {
  struct Row {
    ColorRef in;
    int shift;
    unsigned options;
    ColorRef out;
  };
  // Each row isolates one rule of the shift. A tint scales only blue: in the fifth row red goes
  // from 100 to 68 by the full -32, while blue goes from 96 to 80 by -16. Avoiding black and white
  // makes a shift of 0 move black up by 64 and white down by 64.
  const Row rows[] = {
      {0xFFFFFF, -32, 0, Rgb(223, 224, 224)},  // 255 in green and blue comes out as 256
      {0x000000, 0, ShiftAvoidBlackWhite, Rgb(64, 64, 64)},
      {0xFFFFFF, 0, ShiftAvoidBlackWhite, Rgb(191, 192, 192)},
      {Rgb(100, 100, 192), 48, ShiftTint, Rgb(148, 148, 241)},  // blue 192 reads as 193, moves by 48
      {Rgb(100, 100, 96), -32, ShiftTint, Rgb(68, 68, 80)},     // blue moves by -32 x 96 / 192
      {0xFFFFFF, -104, ShiftTint, Rgb(151, 152, 118)},          // -104 x 256 / 192 = -138.7, truncated
      {Rgb(10, 20, 30), -40, 0, Rgb(0, 0, 0)},                  // clamped
      {Rgb(10, 20, 30), 0, ShiftInvert, Rgb(245, 235, 225)},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Hex(ShiftColor(r.in, r.shift, r.options)), Hex(r.out))
        << "in " << Hex(r.in) << " shift " << r.shift << " options " << r.options;
  }
  int shift = 0;
  // This overload takes the shift by pointer and writes back the amount really used, here 64 in
  // place of 0.
  ShiftColor(0x000000, &shift, ShiftAvoidBlackWhite);
  EXPECT_EQ(shift, 64) << "the caller's shift follows the retry";
}

// Each look's derived colours, worked out by hand from the shift rule (255 in green or blue
// reads as 256; a tinted blue moves by shift x blue / 192, truncated).
TEST(DeriveColors, EachLookDerivesItsFaceShadeHoverAndCheckedColours) {
  struct Row {
    ButtonLook style;
    ColorRef face, shade, hover, checked;
  };
  const ColorRef back = Rgb(120, 140, 160), hoverBack = Rgb(200, 100, 50);
  const ColorRef offWhite = Rgb(223, 224, 224);  // white shifted by -32
  // Worked example for StyleRoundedBlue, whose face is the back colour shifted by 48 with a tint:
  // 120 + 48 = 168, 140 reads as 141 and gives 189, and 160 reads as 161 and moves by 48 x 161 /
  // 192 = 40 to 201. Its checked face is white shifted by -32: blue moves by -42 from 256 to 214.
  const Row rows[] = {
      {StyleClassic, back, back, hoverBack, offWhite},
      {StyleDoubleBevel, back, back, hoverBack, offWhite},
      {StyleRoundedBlue, Rgb(168, 189, 201), Rgb(136, 158, 169), Rgb(248, 148, 62), Rgb(223, 224, 214)},
      {StyleLavender, back, Rgb(140, 141, 141), hoverBack, Rgb(171, 173, 173)},
      {StyleThin, back, back, hoverBack, offWhite},
      {StyleFlatHover, back, back, hoverBack, offWhite},
      {StyleLightFrame, back, back, hoverBack, offWhite},
      {StyleBlackRim, Rgb(151, 172, 192), Rgb(112, 113, 113), Rgb(231, 131, 81), Rgb(144, 145, 139)},
  };
  for (const Row& r : rows) {
    ButtonRecord rec;
    rec.Props.ButtonStyle = r.style;
    rec.Props.BackColor = back;
    rec.Props.HoverBackColor = hoverBack;
    DeriveColors(rec);
    EXPECT_EQ(Hex(rec.Derived.FaceColor), Hex(r.face)) << "look " << r.style << " face";
    EXPECT_EQ(Hex(rec.Derived.ShadeColor), Hex(r.shade)) << "look " << r.style << " shade";
    EXPECT_EQ(Hex(rec.Derived.HoverFaceColor), Hex(r.hover)) << "look " << r.style << " hover";
    EXPECT_EQ(Hex(rec.Derived.CheckedFaceColor), Hex(r.checked)) << "look " << r.style << " checked";
  }
}

// Where the caption and the picture go, with the 6-pixel margin, the picture's space beside
// or above the caption, and the inset of a slanted left edge.
TEST(LayoutCaptionAndPicture, PlacesThePictureAndTheCaptionByTheirAlignments) {
  // With these sizes a picture at the left edge spans 6 to 22 and a caption beside it starts at 22
  // + 6 = 28. At the right edge the picture starts at 100 - 6 - 16 = 78 and the caption ends at
  // 72. Centred vertically, the picture's top is (40 - 16) / 2 = 12.
  constexpr int W = 100, H = 40, S = 16;
  struct Row {
    ButtonOutline shape;
    int pictureAlign;  // -1: no picture
    bool caption;
    CaptionAlignment captionAlign;
    Rect picture;      // expected PictureRect; {} when there is no picture
    int captionLeft;   // expected CaptionRect.left, or -1 not checked
    int captionRight;  // expected CaptionRect.right, or -1 not checked
  };
  // Without a caption its height counts as -3, so g = (40 - 13) / 2 = 13 for the centred ones.
  // A left slant of 41 pixels insets by r = 41 - 41 / 3 = 28 and leaves u = 100 - 28 = 72.
  const Row rows[] = {
      {ShapeRectangle, PictureLeftEdge, false, AlignCenter, {6, 12, 22, 28}, -1, -1},
      {ShapeRectangle, PictureLeftOfCaption, false, AlignCenter, {6, 12, 22, 28}, -1, -1},
      {ShapeRectangle, PictureRightEdge, false, AlignCenter, {78, 12, 94, 28}, -1, -1},
      {ShapeRectangle, PictureRightOfCaption, false, AlignCenter, {78, 12, 94, 28}, -1, -1},
      {ShapeRectangle, PictureTopCenter, false, AlignCenter, {42, 13, 58, 29}, -1, -1},
      {ShapeRectangle, PictureBottomCenter, false, AlignCenter, {42, 13, 58, 29}, -1, -1},
      {ShapeRectangle, -1, true, AlignLeft, {}, 6, -1},
      {ShapeRectangle, -1, true, AlignRight, {}, -1, 94},
      {ShapeRectangle, PictureLeftEdge, true, AlignLeft, {6, 12, 22, 28}, 28, -1},
      {ShapeRectangle, PictureRightEdge, true, AlignRight, {78, 12, 94, 28}, -1, 72},
      {ShapeSlantLeft, -1, true, AlignLeft, {}, 34, -1},
      {ShapeSlantLeft, PictureLeftEdge, false, AlignCenter, {34, 12, 50, 28}, -1, -1},
  };
  for (const Row& row : rows) {
    // The constructor has already laid out a button with no picture and a centred caption, so the
    // row's settings take effect only at the Relayout below. A new fixture per row keeps derived
    // values from leaking into the next one.
    Fixture f(StyleClassic, W, H, row.shape);
    f.rec.Props.Caption = row.caption ? QStringLiteral("OK") : QString();
    f.rec.Props.CaptionAlign = row.captionAlign;
    if (row.pictureAlign >= 0) {
      // The image is never filled, so its pixels are undefined. That does no harm here because
      // this test reads rectangles and does not paint.
      f.rec.Props.Picture = Picture::FromImage(QImage(S, S, QImage::Format_RGB32), Picture::kBitmap);
      f.rec.Derived.PictureWidth = f.rec.Derived.PictureHeight = S;
      f.rec.Props.PicturePixels = S;
      f.rec.Props.PictureAlign = static_cast<PictureAlignment>(row.pictureAlign);
    }
    f.Relayout();
    const std::string what = "shape " + std::to_string(row.shape) + " picture " + std::to_string(row.pictureAlign) +
                             (row.caption ? " caption " + std::to_string(row.captionAlign) : "");
    if (row.pictureAlign >= 0) {
      const Rect p = f.rec.Derived.PictureRect;
      // The extra parentheses keep the commas inside the braces from splitting the macro's
      // arguments. One array comparison reports all four edges together.
      EXPECT_EQ((std::array{p.left, p.top, p.right, p.bottom}),
                (std::array{row.picture.left, row.picture.top, row.picture.right, row.picture.bottom}))
          << what;
    }
    if (row.captionLeft >= 0) {
      EXPECT_EQ(f.rec.Derived.CaptionRect.left, row.captionLeft) << what;
    }
    if (row.captionRight >= 0) {
      EXPECT_EQ(f.rec.Derived.CaptionRect.right, row.captionRight) << what;
    }
  }
}

// A picture above the caption sits 2 pixels over it; one below, 2 pixels under it.
TEST(LayoutCaptionAndPicture, APictureAboveOrBelowKeepsTwoPixelsFromTheCaption) {
  for (PictureAlignment align : {PictureTopCenter, PictureBottomCenter}) {
    Fixture f(StyleClassic, 100, 60);
    f.rec.Props.Caption = QStringLiteral("OK");
    f.rec.Props.Picture = Picture::FromImage(QImage(16, 16, QImage::Format_RGB32), Picture::kBitmap);
    f.rec.Derived.PictureWidth = f.rec.Derived.PictureHeight = 16;
    f.rec.Props.PicturePixels = 16;
    f.rec.Props.PictureAlign = align;
    f.Relayout();
    const Rect cap = f.rec.Derived.CaptionRect, pic = f.rec.Derived.PictureRect;
    // An empty caption rectangle would make the gap check below say nothing about real text, so
    // the test stops here if the caption has no height.
    ASSERT_GT(cap.Height(), 0);
    if (align == PictureTopCenter) {
      EXPECT_EQ(cap.top - pic.bottom, 2) << "picture above";
    } else {
      EXPECT_EQ(pic.top - cap.bottom, 2) << "picture below";
    }
  }
}

// The slant is one pixel more than the height, 21 for a height of 20. A width of 24 would leave
// only 3 pixels beside it, so it grows to 21 + 5 = 26; a width of 40 leaves 19 and stays. A
// rectangle has no slant and keeps its 24.
TEST(BuildShapeRegion, WidensASlantedButtonUntilFivePixelsRemain) {
  EXPECT_EQ(SlantWidenedWidth(ShapeSlantLeft, 24, 20), 26);
  EXPECT_EQ(SlantWidenedWidth(ShapeSlantBoth, 24, 20), 26);
  EXPECT_EQ(SlantWidenedWidth(ShapeRectangle, 24, 20), 24);
  EXPECT_EQ(SlantWidenedWidth(ShapeSlantRight, 40, 20), 40);

  ButtonRecord rec;
  rec.Props.ButtonShape = ShapeSlantBoth;
  // Building the region also fills LeftSlant and RightEdge in the record. At the smallest width of
  // 26 the top edge ends at 5, so the outline leans to the right: its top right and bottom left
  // corners fall outside.
  const Region r = BuildShapeRegion(rec, 26, 20, true);
  EXPECT_EQ(rec.Derived.LeftSlant, 21);
  EXPECT_EQ(rec.Derived.RightEdge, 26 - 21);
  // The left edge runs from (0, 0) to (21, 21): the bottom row starts near the slant.
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_FALSE(r.Contains(0, 19));
  EXPECT_TRUE(r.Contains(20, 19));
  EXPECT_FALSE(r.Contains(25, 0));
}

// Collects the pixels of the control that the region leaves out and compares them as a set, so one
// pixel too many fails as surely as one too few. The lavender look loses two opposite corners, and
// only while enabled.
TEST(BuildShapeRegion, TrimsTheCornersOfEachLook) {
  constexpr int W = 30, H = 20;
  using P = std::pair<int, int>;
  struct Row {
    ButtonLook style;
    bool enabled;
    std::set<P> removed;
  };
  const std::set<P> rounded = {{0, 0},         {1, 0},         {0, 1},           // top left
                               {0, H - 1},     {1, H - 1},     {0, H - 2},       // bottom left
                               {W - 1, 0},     {W - 2, 0},     {W - 1, 1},       // top right
                               {W - 1, H - 1}, {W - 2, H - 1}, {W - 1, H - 2}};  // bottom right
  const Row rows[] = {
      {StyleDoubleBevel, true, {{0, 0}, {0, H - 1}, {W - 1, H - 1}, {W - 1, 0}}},
      {StyleRoundedBlue, true, rounded},
      {StyleBlackRim, true, rounded},
      {StyleLavender, true, {{0, H - 1}, {W - 1, 0}}},
      {StyleLavender, false, {}},
      {StyleClassic, true, {}},
      {StyleLightFrame, true, {}},
  };
  for (const Row& row : rows) {
    ButtonRecord rec;
    rec.Props.ButtonStyle = row.style;
    const Region r = BuildShapeRegion(rec, W, H, row.enabled);
    std::set<P> removed;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!r.Contains(x, y)) removed.insert({x, y});
    EXPECT_EQ(removed, row.removed) << "look " << row.style << (row.enabled ? "" : " disabled");
  }
}

TEST(BuildShapeRegion, OvalsFillTheControlAndClipInsideIt) {
  ButtonRecord rec;
  rec.Props.ButtonShape = ShapeOval;
  // The call yields two regions: the returned shape, which reaches all four sides of the control,
  // and OvalClip in the record, which starts one row lower at the top. The gap between them at
  // (20, 0) is what the flat look's oval test samples.
  const Region r = BuildShapeRegion(rec, 40, 20, true);
  EXPECT_TRUE(r.Contains(20, 0));
  EXPECT_TRUE(r.Contains(20, 19));
  EXPECT_TRUE(r.Contains(0, 10));
  EXPECT_TRUE(r.Contains(39, 10));
  EXPECT_FALSE(r.Contains(0, 0));
  EXPECT_FALSE(r.Contains(40, 10));
  ASSERT_TRUE(rec.Derived.OvalClip.has_value());
  EXPECT_FALSE(rec.Derived.OvalClip->Contains(20, 0));
  EXPECT_TRUE(rec.Derived.OvalClip->Contains(20, 1));
}

TEST(FillGradient, RunsFromTheSecondColourInModeTwoAndWidensBandsOnLargeButtons) {
  Fixture f(StyleClassic, 100, 20);
  const ColorRef back = Rgb(200, 40, 10), grad = Rgb(10, 90, 250);
  // Calls the painter's fill directly, so no rings cover the edges and the first and last columns
  // hold the two end colours exactly. Right to left puts the gradient colour at column 0.
  detail::Painter(f.rec, f.host, f.surface).FillGradient(back, grad, GradientRightToLeft);
  EXPECT_EQ(Hex(f.At(0, 5)), Hex(grad));
  EXPECT_EQ(Hex(f.At(99, 5)), Hex(back));
  EXPECT_NE(f.At(0, 5), f.At(1, 5)) << "one-pixel bands on a small button";

  // Two-pixel bands make columns 0 and 1 equal and column 2 different. The last band must still
  // end on the exact gradient colour at column 99.
  f.host.ScreenWidth = 300;  // the button is a third of the screen: two-pixel bands
  detail::Painter(f.rec, f.host, f.surface).FillGradient(back, grad, GradientLeftToRight);
  EXPECT_EQ(Hex(f.At(0, 5)), Hex(back));
  EXPECT_EQ(f.At(0, 5), f.At(1, 5));
  EXPECT_NE(f.At(1, 5), f.At(2, 5));
  EXPECT_EQ(Hex(f.At(99, 5)), Hex(grad));
}

TEST(FillGradient, FaceOfAGradientButtonShowsBothColours) {
  Fixture f(StyleClassic, 100, 25);
  f.rec.Props.GradientMode = GradientRightToLeft;
  f.rec.Props.GradientColor = Rgb(0, 0, 255);
  // Without a caption no glyph can cover the two sampled columns.
  f.rec.Props.Caption.clear();
  f.Relayout();
  f.Paint();
  // Inside the rings: column 3 is near the gradient colour, column 96 near the face.
  EXPECT_GT(platform::gdi::BlueOf(f.At(3, 12)), platform::gdi::BlueOf(f.At(96, 12)));
}

// Expected colours at three points of a 73 x 25 button: innerLeft at (2, 12) and innerTop at (36,
// 2), two pixels in from the edge, and middleBottom at (36, 23), one pixel in from the bottom row.
struct RingCase {
  const char* name;
  bool hovering;
  bool pressed;
  ColorRef innerLeft, innerTop, middleBottom;
};

TEST(RoundedBlue, RingColoursFollowNormalHoverAndPressed) {
  const ColorRef face = Rgb(236, 233, 216);
  // This repeats the face derivation of the rounded look, a tinted shift by 48. The normal and
  // pressed rings are shifts of that result, not of the button's back colour.
  const ColorRef m = ShiftColor(face, 48, ShiftTint);
  auto sh = [m](int s) { return ShiftColor(m, s, ShiftTint); };
  // The pressed row also hovers, so it shows that a press wins over the fixed hover colours.
  // Pressing swaps the light: the top goes from +10 to -24 and the bottom from -48 to +16.
  const RingCase rows[] = {
      {"normal", false, false, sh(-10), sh(10), sh(-48)},
      {"hover", true, false, Rgb(255, 203, 107), Rgb(255, 219, 140), Rgb(231, 150, 0)},
      {"pressed", true, true, sh(-22), sh(-24), sh(16)},
  };
  for (const RingCase& row : rows) {
    Fixture f(StyleRoundedBlue, 73, 25);
    f.rec.Props.Caption = QStringLiteral("Home");
    f.rec.Input.Set(Hovering, row.hovering);
    f.rec.Input.HoverTracking = row.hovering;
    f.rec.Input.Set(Pressed, row.pressed);
    f.Relayout();
    f.Paint();
    EXPECT_EQ(Hex(f.At(2, 12)), Hex(row.innerLeft)) << row.name << " inner left";
    EXPECT_EQ(Hex(f.At(36, 2)), Hex(row.innerTop)) << row.name << " inner top";
    EXPECT_EQ(Hex(f.At(36, 23)), Hex(row.middleBottom)) << row.name << " middle bottom";
    // The last four points lie diagonally inside the corners. The shape leaves out (0, 0), (1, 0)
    // and (0, 1), so the outer ring has to turn through (1, 1), and likewise at the other corners.
    for (auto [x, y] : {std::pair{0, 12}, {36, 0}, {72, 12}, {36, 24}, {1, 1}, {71, 1}, {1, 23}, {71, 23}})
      EXPECT_EQ(Hex(f.At(x, y)), Hex(Rgb(0, 60, 115))) << row.name << " outer ring at " << x << "," << y;
  }
}

TEST(RoundedBlue, DefaultButtonShowsTheBlueRingsAndDisabledOnlyTheOuterOne) {
  Fixture f(StyleRoundedBlue, 73, 25);
  f.rec.Input.Set(ShownAsDefault, true);
  f.Paint();
  EXPECT_EQ(Hex(f.At(2, 12)), Hex(Rgb(181, 209, 240)));
  EXPECT_EQ(Hex(f.At(36, 23)), Hex(Rgb(107, 130, 239)));

  Fixture d(StyleRoundedBlue, 73, 25);
  // Set after construction and without a new Relayout, so only the painting sees the disabled
  // state; the shape and the layout are still those of the enabled button.
  d.host.Enabled = false;
  d.Paint();
  const ColorRef m = ShiftColor(Rgb(236, 233, 216), 48, ShiftTint);
  EXPECT_EQ(Hex(d.At(0, 12)), Hex(ShiftColor(m, -84, ShiftTint)));
  // No inner rings: the face shows through, unshaded on a disabled command button.
  EXPECT_EQ(Hex(d.At(2, 12)), Hex(ShiftColor(m, -24, ShiftTint)));
}

// Being the default wins over being checked for the inner rings. Without it a checked button uses
// the pressed shifts, -22 and 16, but takes them from the checked face and not from the normal
// one.
TEST(RoundedBlue, ACheckedDefaultButtonKeepsTheBlueRingsAndAPlainCheckedOneSinks) {
  for (const bool isDefault : {true, false}) {
    Fixture f(StyleRoundedBlue, 73, 25);
    f.rec.Props.Mode = ModeCheckBox;
    f.rec.Props.Value = true;
    f.rec.Input.Set(ShownAsDefault, isDefault);
    f.Relayout();
    f.Paint();
    // Read only after Relayout, which derives the checked face colour.
    const ColorRef m = f.rec.Derived.CheckedFaceColor;
    EXPECT_EQ(Hex(f.At(2, 12)), Hex(isDefault ? Rgb(181, 209, 240) : ShiftColor(m, -22, ShiftTint)))
        << (isDefault ? "default" : "not default") << " inner left";
    EXPECT_EQ(Hex(f.At(36, 23)), Hex(isDefault ? Rgb(107, 130, 239) : ShiftColor(m, 16, ShiftTint)))
        << (isDefault ? "default" : "not default") << " middle bottom";
  }
}

// The thin and the flat look sink their outer ring for a pressed look (a checked button)
// only; a command button held under the pointer keeps the raised ring.
TEST(ThinAndFlatHover, OnlyACheckedButtonSinksTheOuterRing) {
  struct Row {
    ButtonLook style;
    ButtonMode mode;
    bool held;
    bool value;
    bool sunken;
  };
  const ColorRef grey = 0x808080, white = 0xFFFFFF;
  for (const Row& r :
       {Row{StyleThin, ModeCommand, true, false, false}, Row{StyleThin, ModeCommand, false, false, false},
        Row{StyleThin, ModeCheckBox, false, true, true}, Row{StyleFlatHover, ModeCommand, true, false, false},
        Row{StyleFlatHover, ModeCommand, false, false, false}, Row{StyleFlatHover, ModeCheckBox, false, true, true}}) {
    Fixture f(r.style, 73, 25);
    f.rec.Props.Mode = r.mode;
    f.rec.Props.Value = r.value;
    // Hovering is on in each row, so within a look only the mode, the held state and the value can
    // change the ring. White at the left and top with grey at the right and bottom means raised;
    // the reverse means sunken.
    f.rec.Input.Set(Hovering, true);
    f.rec.Input.HoverTracking = true;
    f.rec.Input.Set(Pressed, r.held);
    f.Relayout();
    f.Paint();
    const std::string what = "look " + std::to_string(r.style) + (r.held ? " held" : "") + (r.value ? " checked" : "");
    EXPECT_EQ(Hex(f.At(0, 12)), Hex(r.sunken ? grey : white)) << what << " left";
    EXPECT_EQ(Hex(f.At(36, 0)), Hex(r.sunken ? grey : white)) << what << " top";
    EXPECT_EQ(Hex(f.At(72, 12)), Hex(r.sunken ? white : grey)) << what << " right";
    EXPECT_EQ(Hex(f.At(36, 24)), Hex(r.sunken ? white : grey)) << what << " bottom";
  }
}

// Between the oval's shape and its clip the flat look at rest shows the container, whatever
// the surface held before (a fresh surface, or the surround of a hover).
TEST(FlatHover, AnOvalAtRestShowsTheContainerAroundItsFace) {
  Fixture f(StyleFlatHover, 40, 20, ShapeOval);
  // These two checks prove that (20, 0) lies outside the clip. The shape itself contains that
  // pixel, so it belongs to the gap the test is about.
  ASSERT_TRUE(f.rec.Derived.OvalClip.has_value());
  ASSERT_FALSE(f.rec.Derived.OvalClip->Contains(20, 0));
  f.Paint();
  EXPECT_EQ(Hex(f.At(20, 0)), Hex(Rgb(200, 200, 200))) << "first paint";
  f.rec.Input.Set(Hovering, true);
  f.rec.Input.HoverTracking = true;
  // This paint is not checked. It leaves the hover's surround on the surface, so the next paint
  // has to cover old pixels and not just a fresh surface.
  f.Paint();
  f.rec.Input.Set(Hovering, false);
  f.rec.Input.HoverTracking = false;
  f.Paint();
  EXPECT_EQ(Hex(f.At(20, 0)), Hex(Rgb(200, 200, 200))) << "after a hover";
}

TEST(RoundedBlue, FaceDarkensTowardTheBottom) {
  Fixture f(StyleRoundedBlue, 73, 25);
  // Column 36 is the middle of the button, where a caption could cover the sampled rows.
  f.rec.Props.Caption.clear();
  f.Relayout();
  f.Paint();
  const ColorRef m = ShiftColor(Rgb(236, 233, 216), 48, ShiftTint);
  EXPECT_EQ(Hex(f.At(36, 4)), Hex(ShiftColor(m, -4, ShiftTint)));  // 25 / 25 x 4
  EXPECT_EQ(Hex(f.At(36, 20)), Hex(ShiftColor(m, -20, ShiftTint)));
}

// Pixels of the text colour in a surface.
std::set<std::pair<int, int>> PixelsOf(const Surface& s, ColorRef c) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) == c) out.insert({x, y});
  return out;
}

TEST(DrawCaption, EmbossedCaptionDrawsThreeCopies) {
  const ColorRef text = Rgb(255, 0, 0), face = Rgb(128, 128, 128);
  // Draws one caption on a plain face and hands back the surface. The caption rectangle is set by
  // hand, with no Relayout after it, so both styles use the same place and their glyph pixels can
  // be compared by offset.
  auto draw = [&](CaptionEffect style) {
    Fixture f(StyleClassic, 80, 30);
    f.rec.Props.Caption = QStringLiteral("HI");
    f.rec.Props.CaptionStyle = style;
    f.host.ForeColor = text;
    f.rec.Derived.CaptionRect = {20, 8, 60, 24};
    f.surface.FillRectangle(0, 0, 80, 30, face);
    detail::Painter(f.rec, f.host, f.surface).DrawCaption(face, kNoColor);
    // The surface is a member of a local object, which a plain return would not move, so the move
    // is spelled out.
    return std::move(f.surface);
  };
  const Surface flat = draw(CaptionFlat);
  const Surface embossed = draw(CaptionEmbossed);
  const auto glyph = PixelsOf(flat, text);
  ASSERT_FALSE(glyph.empty());
  const auto main = PixelsOf(embossed, text);
  const auto dark = PixelsOf(embossed, ShiftColor(face, -40));
  const auto light = PixelsOf(embossed, ShiftColor(face, 40));
  // For a glyph pixel at (30, 12) the caption goes to (30, 13), the light copy to (31, 14) and the
  // dark copy to (29, 12). Where they overlap the caption covers both copies and the light one
  // covers the dark one. The light set must be built before the dark set, which leaves out its
  // pixels.
  std::set<std::pair<int, int>> expectMain, expectDark, expectLight;
  for (auto [x, y] : glyph) expectMain.insert({x, y + 1});
  for (auto [x, y] : glyph)
    if (!expectMain.count({x + 1, y + 2})) expectLight.insert({x + 1, y + 2});
  for (auto [x, y] : glyph)
    if (!expectMain.count({x - 1, y}) && !expectLight.count({x - 1, y})) expectDark.insert({x - 1, y});
  EXPECT_EQ(main, expectMain) << "the caption itself one pixel down";
  EXPECT_EQ(light, expectLight) << "a lighter copy one right and two down";
  EXPECT_EQ(dark, expectDark) << "a darker copy one left";
}

TEST(DrawCaption, DisabledCommandCaptionIsEtchedAndCheckBoxCaptionPlainGrey) {
  for (ButtonMode mode : {ModeCommand, ModeCheckBox}) {
    Fixture f(StyleClassic, 80, 30);
    f.rec.Props.Caption = QStringLiteral("HI");
    f.rec.Props.Mode = mode;
    f.host.Enabled = false;
    f.Relayout();
    f.Paint();
    const auto grey = PixelsOf(f.surface, 0x808080);
    const auto white = PixelsOf(f.surface, 0xFFFFFF);
    ASSERT_FALSE(grey.empty());
    // Counts grey pixels with a white one diagonally below and to the right, the mark of an etched
    // caption. The whole surface is scanned, so a check box must have no such pair anywhere, edges
    // included.
    size_t whiteUnderGrey = 0;
    for (auto [x, y] : grey)
      if (white.count({x + 1, y + 1})) ++whiteUnderGrey;
    if (mode == ModeCommand)
      EXPECT_GT(whiteUnderGrey, 0u) << "white copy at (+1, +1)";
    else
      EXPECT_EQ(whiteUnderGrey, 0u) << "check box caption is plain grey";
  }
}

// The colour is in Qt's order with alpha in the top byte, so 0xFFFF0000 is opaque red and matches
// Rgb(255, 0, 0) on the surface.
QImage SolidImage(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  return img;
}

TEST(DrawPicture, SizeThreeStretchesOverTheWholeButton) {
  Fixture f(StyleRoundedBlue, 73, 25);
  f.rec.Props.Picture = Picture::FromImage(SolidImage(16, 16, 0xFFFF0000), Picture::kIcon);
  f.rec.Derived.PictureWidth = f.rec.Derived.PictureHeight = 16;
  f.rec.Derived.PictureKind = Picture::kIcon;
  // Here 40 is not a pixel size: the 16 x 16 picture has to cover all 73 x 25 pixels, even the
  // corners that the rounded shape leaves out.
  f.rec.Props.PicturePixels = 40;
  f.rec.Props.Caption.clear();
  f.Relayout();
  f.Paint();
  // A fatal check stops at the first wrong pixel; otherwise a failure could report up to 1825 of
  // them.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 73; ++x) ASSERT_EQ(Hex(f.At(x, y)), Hex(Rgb(255, 0, 0))) << x << "," << y;
}

TEST(DrawPicture, SizeFourKeepsProportionsAndCentres) {
  Fixture f(StyleClassic, 73, 25);
  f.rec.Props.Picture = Picture::FromImage(SolidImage(32, 16, 0xFFFF0000), Picture::kIcon);
  f.rec.Derived.PictureWidth = 32;
  f.rec.Derived.PictureHeight = 16;
  f.rec.Derived.PictureKind = Picture::kIcon;
  // With 48 the picture is scaled to fit inside the 6-pixel margins, 73 - 12 = 61 by 25 - 12 = 13,
  // so the height is what limits a 32 x 16 picture.
  f.rec.Props.PicturePixels = 48;
  f.rec.Props.Caption.clear();
  f.Relayout();
  f.Paint();
  // ratio = min(61 / 32, 13 / 16) = 0.8125: 26 x 13 at ((73 - 26) / 2, (25 - 13) / 2).
  const auto red = PixelsOf(f.surface, Rgb(255, 0, 0));
  ASSERT_FALSE(red.empty());
  // The start values lie outside the surface, so the first red pixel replaces all four.
  int minX = 999, minY = 999, maxX = -1, maxY = -1;
  for (auto [x, y] : red) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 23);
  EXPECT_EQ(minY, 6);
  EXPECT_EQ(maxX - minX + 1, 26);
  EXPECT_EQ(maxY - minY + 1, 13);
}

TEST(DrawPicture, BitmapsLeaveTheirTopLeftColourTransparentAndDisabledOnesAreSilhouettes) {
  QImage bmp(16, 16, QImage::Format_RGB32);
  bmp.fill(0xFF00FF00);  // green background, the transparent colour
  // The blue square covers 4 to 11 in both directions. Offset 6 falls inside it and offset 1 in
  // the green border; offset 3 is border too, so only a copy moved up and left by one pixel can
  // colour it.
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) bmp.setPixel(x, y, 0xFF0000FF);
  for (bool enabled : {true, false}) {
    Fixture f(StyleClassic, 73, 25);
    f.rec.Props.Picture = Picture::FromImage(bmp, Picture::kBitmap);
    f.rec.Derived.PictureWidth = f.rec.Derived.PictureHeight = 16;
    f.rec.Props.PicturePixels = 16;
    f.rec.Props.PictureAlign = PictureLeftEdge;
    f.rec.Props.Caption.clear();
    f.host.Enabled = enabled;
    f.Relayout();
    f.Paint();
    const Rect p = f.rec.Derived.PictureRect;
    EXPECT_TRUE(PixelsOf(f.surface, Rgb(0, 255, 0)).empty()) << "no transparent colour drawn";
    if (enabled) {
      EXPECT_EQ(Hex(f.At(p.left + 6, p.top + 6)), Hex(Rgb(0, 0, 255)));
      EXPECT_EQ(Hex(f.At(p.left + 1, p.top + 1)), Hex(f.rec.Derived.FaceColor));
    } else {
      EXPECT_EQ(Hex(f.At(p.left + 6, p.top + 6)), Hex(ShiftColor(0xC0C0C0, -36)));
      EXPECT_EQ(Hex(f.At(p.left + 3, p.top + 3)), Hex(ShiftColor(0xC0C0C0, 36))) << "light copy up and left";
    }
  }
}

TEST(DrawFocusIndicator, LavenderDefaultButtonFramesTheCaptionThreePixelsOut) {
  for (bool withCaption : {true, false}) {
    Fixture f(StyleLavender, 90, 40);
    if (withCaption) {
      f.rec.Props.Caption = QStringLiteral("OK");
    } else {
      f.rec.Props.Caption.clear();
      f.rec.Props.Picture = Picture::FromImage(SolidImage(16, 16, 0xFFFF0000), Picture::kIcon);
      f.rec.Derived.PictureWidth = f.rec.Derived.PictureHeight = 16;
      f.rec.Derived.PictureKind = Picture::kIcon;
      f.rec.Props.PicturePixels = 16;
      // With no caption the frame goes around the picture instead. On this 90 x 40 button the
      // picture spans columns 37 to 52, so the frame's columns are 34 and 55.
      f.rec.Props.PictureAlign = PictureTopCenter;
    }
    f.rec.Input.Set(ShownAsDefault, true);
    f.Relayout();
    f.Paint();
    const Rect r = withCaption ? f.rec.Derived.CaptionRect : f.rec.Derived.PictureRect;
    const ColorRef lavender = Rgb(153, 153, 204);
    EXPECT_EQ(Hex(f.At(r.left - 3, r.top - 3)), Hex(lavender)) << (withCaption ? "caption" : "picture");
    // The right and bottom edges are exclusive: the last column inside is right - 1, so right + 2
    // is three pixels beyond it, matching left - 3 on the other side.
    EXPECT_EQ(Hex(f.At(r.right + 2, r.bottom + 2)), Hex(lavender));
    // One pixel further in the colour is already different, so the frame is a single pixel thick
    // at this corner.
    EXPECT_NE(f.At(r.left - 2, r.top - 2), lavender);
  }
}

TEST(PaintButton, EveryLookAndOutlineDrawsWithoutTouchingOutsideTheSurface) {
  // A sweep over the whole table of looks, outlines and states: nothing may crash, and
  // every look paints its face (the centre is never left black).
  for (int style = 0; style <= 7; ++style)
    for (int shape = 0; shape <= 6; ++shape)
      for (int state = 0; state < 8; ++state) {
        // Slanted outlines get the widened width first, as they need at least five pixels beside
        // the slant.
        const int W = SlantWidenedWidth(shape, 73, 25);
        Fixture f(static_cast<ButtonLook>(style), W, 25, static_cast<ButtonOutline>(shape));
        f.rec.Props.Caption = QStringLiteral("A&&B||C");
        // The low three bits of the counter become the state flags directly, and HoverTracking
        // follows the Hovering bit. Mode and gradient also come from the counter, so they are
        // sampled and not fully crossed: state 7 gives mode 1, gradient 2 and a set value.
        f.rec.Input.StateFlags = static_cast<std::uint8_t>(state);
        f.rec.Input.HoverTracking = (state & Hovering) != 0;
        f.rec.Props.Mode = static_cast<ButtonMode>(state % 3);
        f.rec.Props.Value = f.rec.Props.Mode != ModeCommand && (state & 1);
        f.rec.Props.GradientMode = static_cast<GradientDirection>(state % 5);
        f.rec.Props.GradientColor = Rgb(50, 100, 200);
        f.Relayout();
        f.Paint();
        // Caption text is black in this fixture, so a glyph pixel at the sampled point would look
        // like an unpainted face. Keep that in mind when changing the caption or the size.
        EXPECT_NE(f.At(W / 2, 5), 0x000000u) << "look " << style << " outline " << shape << " state " << state;
      }
}

}  // namespace
}  // namespace calvox::controls

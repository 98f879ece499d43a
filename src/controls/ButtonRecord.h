#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/gdi/Color.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/Region.h"

namespace calvox::controls {

using platform::gdi::ColorRef;
using platform::gdi::Rect;

enum Mode : int { ModeCommand = 0, ModeCheckBox = 1, ModeOption = 2 };
enum CaptionAlign : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum CaptionStyle : int { CaptionFlat = 0, CaptionEmbossed = 1, CaptionEngraved = 2 };
enum ButtonShape : int {
  ShapeRectangle = 0, ShapeSlantLeft = 1, ShapeSlantRight = 2, ShapeSlantBoth = 3,
  ShapeOval = 4, ShapeOvalStill = 5, ShapeOvalRimmed = 6,
};
enum PictureAlign : int {
  PictureLeftEdge = 0, PictureLeftOfCaption = 1, PictureRightEdge = 2, PictureRightOfCaption = 3,
  PictureTopCenter = 4, PictureBottomCenter = 5,
};
enum GradientMode : int {
  GradientNone = 0, GradientLeftToRight = 1, GradientRightToLeft = 2, GradientTopToBottom = 3,
  GradientBottomToTop = 4,
};
enum HoverColorLocks : int { LockNone = 0, LockHoverBack = 1, LockHoverFore = 2, LockBoth = 3 };
enum ButtonStyle : int {
  StyleClassic = 0, StyleDoubleBevel = 1, StyleRoundedBlue = 2, StyleLavender = 3,
  StyleThin = 4, StyleFlatHover = 5, StyleLightFrame = 6, StyleBlackRim = 7,
};

// Bits of StateFlags.
constexpr std::uint8_t ShownAsDefault = 1;
constexpr std::uint8_t Pressed = 2;
constexpr std::uint8_t Hovering = 4;

// "No colour": an edge that is not drawn, a caption colour left to the default rule.
constexpr ColorRef kNoColor = 0xFFFFFFFFu;
constexpr bool IsNegative(ColorRef c) { return static_cast<std::int32_t>(c) < 0; }

// The instance record of one button: everything the painter reads, and what input and the
// property setters change. Host settings (enabled, fore colour, font, pointer) are not here.
struct ButtonRecord {
  QString ContainerHandle;
  QString Caption;
  int CaptionAlign = AlignLeft;
  int CaptionStyle = CaptionFlat;
  int ButtonStyle = StyleClassic;
  std::uint8_t StateFlags = 0;
  int ButtonShape = ShapeRectangle;
  int LeftSlant = 0;
  int RightEdge = 0;
  Rect CaptionRect;
  bool ShowFocusRect = false;
  ColorRef HoverBackColor = 0;
  ColorRef HoverForeColor = 0;
  int HoverColorLocks = LockNone;
  int GradientMode = GradientNone;
  ColorRef GradientColor = 0;
  int Mode = ModeCommand;
  bool Value = false;
  platform::gdi::Picture Picture;
  int PictureAlign = PictureLeftEdge;
  std::int16_t PicturePixels = 0;
  Rect PictureRect;
  int PictureWidth = 0;
  int PictureHeight = 0;
  int PictureKind = 0;
  bool DelayDrawing = false;
  ColorRef BackColor = 0;
  ColorRef FaceColor = 0, ShadeColor = 0, HoverFaceColor = 0, CheckedFaceColor = 0;
  std::int16_t LastMouseButton = 0;
  bool HoverTracking = false;
  ColorRef ContainerBackColor = 0;
  bool PressedLook = false;
  std::optional<platform::gdi::Region> OvalClip;

  bool Has(std::uint8_t flag) const { return (StateFlags & flag) != 0; }
  void Set(std::uint8_t flag, bool on) { StateFlags = on ? (StateFlags | flag) : (StateFlags & ~flag); }
  bool PressedAndHovered() const { return Has(Pressed) && Has(Hovering); }
  bool IsOval() const { return ButtonShape >= ShapeOval; }
  bool IsSlanted() const { return ButtonShape >= ShapeSlantLeft && ButtonShape <= ShapeSlantBoth; }
  bool HasPicture() const { return PictureWidth + PictureHeight > 0; }
};

}  // namespace calvox::controls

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

// The values of the button's enumerated properties. They stay unscoped with fixed numbers:
// the form file and the host's property interface carry them as those numbers.
enum ButtonMode : int { ModeCommand = 0, ModeCheckBox = 1, ModeOption = 2 };
enum CaptionAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum CaptionEffect : int { CaptionFlat = 0, CaptionEmbossed = 1, CaptionEngraved = 2 };
// The seven outlines.
enum ButtonOutline : int {
  ShapeRectangle = 0,
  ShapeSlantLeft = 1,
  ShapeSlantRight = 2,
  ShapeSlantBoth = 3,
  ShapeOval = 4,
  ShapeOvalStill = 5,
  ShapeOvalRimmed = 6,
};
enum PictureAlignment : int {
  PictureLeftEdge = 0,
  PictureLeftOfCaption = 1,
  PictureRightEdge = 2,
  PictureRightOfCaption = 3,
  PictureTopCenter = 4,
  PictureBottomCenter = 5,
};
enum GradientDirection : int {
  GradientNone = 0,
  GradientLeftToRight = 1,
  GradientRightToLeft = 2,
  GradientTopToBottom = 3,
  GradientBottomToTop = 4,
};
// Which hover colours were set apart from the normal ones and no longer follow them.
enum HoverLocks : int { LockNone = 0, LockHoverBack = 1, LockHoverFore = 2, LockBoth = 3 };
// The eight looks.
enum ButtonLook : int {
  StyleClassic = 0,
  StyleDoubleBevel = 1,
  StyleRoundedBlue = 2,
  StyleLavender = 3,
  StyleThin = 4,
  StyleFlatHover = 5,
  StyleLightFrame = 6,
  StyleBlackRim = 7,
};

// The last value of each enumeration, which its numbers run up to from 0.
template <typename E>
inline constexpr E kLastOf = E{};
template <>
inline constexpr ButtonMode kLastOf<ButtonMode> = ModeOption;
template <>
inline constexpr CaptionAlignment kLastOf<CaptionAlignment> = AlignCenter;
template <>
inline constexpr CaptionEffect kLastOf<CaptionEffect> = CaptionEngraved;
template <>
inline constexpr ButtonOutline kLastOf<ButtonOutline> = ShapeOvalRimmed;
template <>
inline constexpr PictureAlignment kLastOf<PictureAlignment> = PictureBottomCenter;
template <>
inline constexpr GradientDirection kLastOf<GradientDirection> = GradientBottomToTop;
template <>
inline constexpr HoverLocks kLastOf<HoverLocks> = LockBoth;
template <>
inline constexpr ButtonLook kLastOf<ButtonLook> = StyleBlackRim;

// A number from outside (a setter's argument, the form file) as a value of E; empty when E
// has no such value.
template <typename E>
constexpr std::optional<E> EnumOf(std::int64_t v) noexcept {
  if (v < 0 || v > kLastOf<E>) return std::nullopt;
  return static_cast<E>(v);
}

// Bits of InputState::StateFlags.
constexpr std::uint8_t ShownAsDefault = 1;
constexpr std::uint8_t Pressed = 2;
constexpr std::uint8_t Hovering = 4;

// "No colour": an edge that is not drawn, a caption colour left to the default rule.
constexpr ColorRef kNoColor = 0xFFFFFFFFu;
constexpr bool IsNegative(ColorRef c) { return static_cast<std::int32_t>(c) < 0; }

// What the button stores: the properties the host saves and the setters change. Host
// settings (enabled, fore colour, font, pointer) are the host's, not here.
struct ButtonProperties {
  QString Caption;
  CaptionAlignment CaptionAlign = AlignLeft;
  CaptionEffect CaptionStyle = CaptionFlat;
  ButtonLook ButtonStyle = StyleClassic;
  ButtonOutline ButtonShape = ShapeRectangle;
  bool ShowFocusRect = false;
  ColorRef HoverBackColor = 0;
  ColorRef HoverForeColor = 0;
  HoverLocks HoverColorLocks = LockNone;
  GradientDirection GradientMode = GradientNone;
  ColorRef GradientColor = 0;
  ButtonMode Mode = ModeCommand;
  bool Value = false;
  platform::gdi::Picture Picture;
  PictureAlignment PictureAlign = PictureLeftEdge;
  std::int16_t PicturePixels = 0;  // the picture's size: 16..32 pixels, or 40 (fill) or 48 (fit)
  ColorRef BackColor = 0;

  bool IsOval() const { return ButtonShape >= ShapeOval; }
  bool IsSlanted() const { return ButtonShape >= ShapeSlantLeft && ButtonShape <= ShapeSlantBoth; }
};

// What input has made of the button.
struct InputState {
  std::uint8_t StateFlags = 0;
  std::int16_t LastMouseButton = 0;
  bool HoverTracking = false;  // the pointer is over the button and the hover timer runs
  bool PressedLook = false;    // held down by the mouse or the space bar

  bool Has(std::uint8_t flag) const { return (StateFlags & flag) != 0; }
  void Set(std::uint8_t flag, bool on) {
    StateFlags = static_cast<std::uint8_t>(on ? (StateFlags | flag) : (StateFlags & ~flag));
  }
  bool PressedAndHovered() const { return Has(Pressed) && Has(Hovering); }
};

// What the container says: its window and its background colour.
struct ContainerState {
  QString Handle;
  ColorRef BackColor = 0;
};

// What is worked out from the properties and the size: the outline's slants, the places of
// the caption and the picture, the colours each look derives, the oval's clip.
struct DerivedLayout {
  int LeftSlant = 0;
  int RightEdge = 0;
  Rect CaptionRect;
  Rect PictureRect;
  int PictureWidth = 0;
  int PictureHeight = 0;
  int PictureKind = 0;
  ColorRef FaceColor = 0, ShadeColor = 0, HoverFaceColor = 0, CheckedFaceColor = 0;
  std::optional<platform::gdi::Region> OvalClip;

  bool HasPicture() const { return PictureWidth + PictureHeight > 0; }
};

// Everything the painter reads of one button, grouped by where it comes from.
struct ButtonRecord {
  ButtonProperties Props;
  InputState Input;
  ContainerState Container;
  DerivedLayout Derived;
};

}  // namespace calvox::controls

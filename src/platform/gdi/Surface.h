#pragma once
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/Color.h"
#include "platform/gdi/Region.h"

namespace calvox::platform::gdi {

// Raster operation codes (ternary: pattern P, source S, destination D).
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kSrcAnd = 0x008800C6;
constexpr std::uint32_t kSrcPaint = 0x00EE0086;
constexpr std::uint32_t kSrcInvert = 0x00660046;
// Brush where the source is dark, destination kept where the source is white.
constexpr std::uint32_t kBrushWhereDark = 0x00B8074A;

enum class PenStyle { Solid, Dot };

// Text layout flags, the subset the button uses.
enum TextFlag : unsigned {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextWordBreak = 0x10,
};

// An off-screen 32-bit drawing surface with raster primitives whose pixels are exact:
// nothing here is anti-aliased and every shape follows the rules stated at its function.
// Text is laid out and drawn by Qt, with anti-aliasing off.
class Surface {
 public:
  Surface() = default;

  // Selects a new bitmap of w x h pixels (black); the clipping is removed.
  void SelectBitmap(int w, int h);
  void ReleaseBitmap();
  bool HasBitmap() const { return !image_.isNull(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const QImage& Image() const { return image_; }

  void SetClip(const Region& region);
  void ClearClip();

  void SetPen(ColorRef color, int width = 1, PenStyle style = PenStyle::Solid);
  ColorRef PenColor() const { return penColor_; }
  void SetFont(const QFont& font) { font_ = font; }
  const QFont& Font() const { return font_; }

  // The pixels left <= x < right, top <= y < bottom: a solid fill with its 1-pixel outline
  // drawn in the same colour.
  void FillRectangle(int left, int top, int right, int bottom, ColorRef color);
  void SetPixel(int x, int y, ColorRef color);
  ColorRef GetPixel(int x, int y) const;
  // A line with the current pen from (x0, y0) to (x1, y1); the end point is not drawn.
  void Line(int x0, int y0, int x1, int y1);
  // Lines through the points in turn, each leaving out its end point.
  void Polyline(std::span<const QPoint> points);
  // Outline of the ellipse inscribed in the pixels left..right-1, top..bottom-1, with the
  // current pen (1 or 2 pixels wide, growing inward).
  void EllipseOutline(int left, int top, int right, int bottom);
  // The platform's dotted focus rectangle: every other pixel of the outline inverted.
  void DrawFocusRect(const Rect& r);

  // Text drawn transparently (the background is never filled); "&" marks the next
  // character as the access key (underlined) and "&&" shows one "&".
  void DrawText(const Rect& r, const QString& text, unsigned flags, ColorRef color);
  // The rectangle the text needs when laid out at r: left and top kept, right and bottom
  // moved to the widest line and the last line.
  Rect MeasureText(const Rect& r, const QString& text, unsigned flags) const;

  // Combines w x h pixels of src at (sx, sy) with the surface at (x, y) by the ternary
  // raster operation rop; brush is the pattern colour for the operations that use one.
  void BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, std::uint32_t rop, ColorRef brush = 0);
  // Draws an icon (an image with an alpha mask) at (x, y): fully transparent pixels are
  // skipped, others are blended.
  void DrawIcon(int x, int y, const QImage& icon);

 private:
  bool Writable(int x, int y) const;
  // The pixels, detached from any copy of the image; taken once per drawing call.
  QRgb* Bits() { return image_.isNull() ? nullptr : reinterpret_cast<QRgb*>(image_.bits()); }
  void Plot(QRgb* bits, int x, int y, QRgb pixel) {
    if (Writable(x, y)) bits[static_cast<std::ptrdiff_t>(y) * stride_ + x] = pixel;
  }
  void PenPlot(QRgb* bits, int x, int y);
  int TextQtFlags(unsigned flags) const;

  QImage image_;
  int width_ = 0, height_ = 0, stride_ = 0;  // of image_, in pixels
  std::optional<Region> clip_;
  QRegion qtClip_;
  ColorRef penColor_ = 0;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  int dotPhase_ = 0;
  QFont font_;
};

// The result of a ternary raster operation on three 24-bit values.
std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);

}  // namespace calvox::platform::gdi

#include "platform/gdi/Surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace calvox::platform::gdi {

std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
  // Bit i of the operation's index byte is the result for P = bit 2, S = bit 1, D = bit 0
  // of i; every bit of the colour is combined the same way.
  const std::uint32_t index = (rop >> 16) & 0xFF;
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if ((index & (1u << i)) == 0) continue;
    const std::uint32_t p = (i & 4) ? pattern : ~pattern;
    const std::uint32_t s = (i & 2) ? source : ~source;
    const std::uint32_t d = (i & 1) ? dest : ~dest;
    out |= p & s & d;
  }
  return out & 0xFFFFFF;
}

void Surface::SelectBitmap(int w, int h) {
  image_ = QImage(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
  image_.fill(0xFF000000u);
  width_ = image_.width();
  height_ = image_.height();
  stride_ = image_.isNull() ? 0 : static_cast<int>(image_.bytesPerLine() / sizeof(QRgb));
  ClearClip();
}

void Surface::ReleaseBitmap() {
  image_ = QImage();
  width_ = height_ = stride_ = 0;
  ClearClip();
}

void Surface::SetClip(const Region& region) {
  clip_ = region;
  qtClip_ = region.ToQRegion();
}

void Surface::ClearClip() {
  clip_.reset();
  qtClip_ = QRegion();
}

void Surface::SetPen(ColorRef color, int width, PenStyle style) {
  penColor_ = color;
  penWidth_ = std::max(width, 1);
  penStyle_ = style;
  dotPhase_ = 0;
}

bool Surface::Writable(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return !clip_ || clip_->Contains(x, y);
}

void Surface::PenPlot(QRgb* bits, int x, int y) {
  if (penStyle_ == PenStyle::Dot) {
    const bool on = (dotPhase_++ % 2) == 0;
    if (!on) return;
  }
  Plot(bits, x, y, ToQRgb(penColor_));
}

void Surface::FillRectangle(int left, int top, int right, int bottom, ColorRef color) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  QRgb* bits = Bits();
  if (bits == nullptr) return;
  const QRgb pixel = ToQRgb(color);
  const int x0 = std::max(left, 0), x1 = std::min(right, width_);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
  for (int y = y0; y < y1; ++y) {
    QRgb* line = bits + static_cast<std::ptrdiff_t>(y) * stride_;
    if (!clip_) {
      std::fill(line + x0, line + std::max(x0, x1), pixel);
      continue;
    }
    for (int x = x0; x < x1; ++x)
      if (clip_->Contains(x, y)) line[x] = pixel;
  }
}

void Surface::SetPixel(int x, int y, ColorRef color) {
  if (QRgb* bits = Bits()) Plot(bits, x, y, ToQRgb(color));
}

ColorRef Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
  return FromQRgb(image_.pixel(x, y));
}

void Surface::Line(int x0, int y0, int x1, int y1) {
  // Bresenham along the major axis; the last point is left out so that lines joined end
  // to start draw each corner once.
  QRgb* bits = Bits();
  if (bits == nullptr) return;
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int steps = std::max(dx, dy);
  int err = (dx > dy ? dx : -dy) / 2;
  int x = x0, y = y0;
  for (int i = 0; i < steps; ++i) {
    PenPlot(bits, x, y);
    // A wider pen grows below or right of the stroke.
    for (int w = 1; w < penWidth_; ++w) dx > dy ? PenPlot(bits, x, y + w) : PenPlot(bits, x + w, y);
    const int e = err;
    if (e > -dx) {
      err -= dy;
      x += sx;
    }
    if (e < dy) {
      err += dx;
      y += sy;
    }
  }
}

void Surface::Polyline(std::span<const QPoint> points) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    Line(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y());
}

void Surface::EllipseOutline(int left, int top, int right, int bottom) {
  QRgb* bits = Bits();
  if (bits == nullptr) return;
  const QRgb pixel = ToQRgb(penColor_);
  auto ring = [&](int l, int t, int r, int b) {
    const Region inside = Region::FromEllipse(l, t, r + 1, b + 1);
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (inside.Contains(x, y) && (!inside.Contains(x - 1, y) || !inside.Contains(x + 1, y) ||
                                      !inside.Contains(x, y - 1) || !inside.Contains(x, y + 1)))
          Plot(bits, x, y, pixel);
  };
  for (int w = 0; w < penWidth_; ++w) ring(left + w, top + w, right - w, bottom - w);
}

void Surface::DrawFocusRect(const Rect& r) {
  QRgb* bits = Bits();
  if (bits == nullptr || r.right - r.left < 1 || r.bottom - r.top < 1) return;
  auto invert = [&](int x, int y) {
    if (Writable(x, y)) {
      QRgb* p = bits + static_cast<std::ptrdiff_t>(y) * stride_ + x;
      *p = 0xFF000000u | (~*p & 0xFFFFFFu);
    }
  };
  // Every other pixel, counted from the top-left corner around the outline.
  for (int x = r.left; x < r.right; ++x) {
    if (((x - r.left) & 1) == 0) invert(x, r.top);
    if (r.bottom - 1 != r.top && ((x - r.left + r.bottom - 1 - r.top) & 1) == 0) invert(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if (((y - r.top) & 1) == 0) invert(r.left, y);
    if (r.right - 1 != r.left && ((y - r.top + r.right - 1 - r.left) & 1) == 0) invert(r.right - 1, y);
  }
}

int Surface::TextQtFlags(unsigned flags) const {
  int qt = Qt::AlignTop | Qt::TextShowMnemonic;
  if ((flags & 3) == kTextCenter)
    qt |= Qt::AlignHCenter;
  else if ((flags & 3) == kTextRight)
    qt |= Qt::AlignRight;
  else
    qt |= Qt::AlignLeft;
  if (flags & kTextWordBreak) qt |= Qt::TextWordWrap;
  return qt;
}

void Surface::DrawText(const Rect& r, const QString& text, unsigned flags, ColorRef color) {
  if (image_.isNull() || text.isEmpty()) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (clip_) p.setClipRegion(qtClip_);
  p.setFont(font_);
  p.setPen(QColor::fromRgb(ToQRgb(color)));
  p.drawText(QRect(r.left, r.top, r.Width(), r.Height()), TextQtFlags(flags), text);
}

Rect Surface::MeasureText(const Rect& r, const QString& text, unsigned flags) const {
  const QFontMetrics fm = image_.isNull() ? QFontMetrics(font_) : QFontMetrics(font_, &image_);
  const QRect box = fm.boundingRect(QRect(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1)),
                                    TextQtFlags(flags) & ~(Qt::AlignHCenter | Qt::AlignRight), text);
  return {r.left, r.top, r.left + box.width(), r.top + box.height()};
}

void Surface::BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, std::uint32_t rop, ColorRef brush) {
  const QImage source = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32
                            ? src
                            : src.convertToFormat(QImage::Format_RGB32);
  QRgb* bits = Bits();
  if (bits == nullptr) return;
  const std::uint32_t pattern = ToQRgb(brush) & 0xFFFFFF;
  for (int j = 0; j < h; ++j) {
    const int srcY = sy + j;
    if (srcY < 0 || srcY >= source.height()) continue;
    const QRgb* srcLine = reinterpret_cast<const QRgb*>(source.constScanLine(srcY));
    for (int i = 0; i < w; ++i) {
      const int srcX = sx + i;
      if (srcX < 0 || srcX >= source.width() || !Writable(x + i, y + j)) continue;
      QRgb* d = bits + static_cast<std::ptrdiff_t>(y + j) * stride_ + x + i;
      *d = 0xFF000000u | ApplyRop3(rop, pattern, srcLine[srcX] & 0xFFFFFF, *d & 0xFFFFFF);
    }
  }
}

void Surface::DrawIcon(int x, int y, const QImage& icon) {
  QRgb* bits = Bits();
  if (bits == nullptr) return;
  const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < argb.height(); ++j) {
    const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(j));
    for (int i = 0; i < argb.width(); ++i) {
      const int a = qAlpha(s[i]);
      if (a == 0 || !Writable(x + i, y + j)) continue;
      QRgb* d = bits + static_cast<std::ptrdiff_t>(y + j) * stride_ + x + i;
      if (a == 255) {
        *d = s[i] | 0xFF000000u;
        continue;
      }
      auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
      *d = qRgb(mix(qRed(s[i]), qRed(*d)), mix(qGreen(s[i]), qGreen(*d)), mix(qBlue(s[i]), qBlue(*d)));
    }
  }
}

}  // namespace calvox::platform::gdi

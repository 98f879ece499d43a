#pragma once
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <span>
#include <vector>

namespace calvox::platform::gdi {

// A rectangle as the raster calls take it: right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Rect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr bool operator==(const Rect&) const = default;
};

// A set of pixels, kept as a bit per pixel over its bounding box. The shapes are
// rasterised by fixed rules so that every pixel the button code names is exactly in or out:
// - rectangle (l, t, r, b): the pixels l <= x < r, t <= y < b;
// - polygon (winding fill): pixel (x, y) is in when its top-left corner point (x, y) lies
//   inside; on an edge it counts for left and top edges only, so shapes that share an edge
//   never share a pixel;
// - ellipse (l, t, r, b): the ellipse inscribed in the box from (l, t) to (r - 1, b - 1),
//   tested at pixel centres; so an ellipse region (0, 0, W + 1, H + 1) fills a W x H control.
class Region {
 public:
  Region() = default;

  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromEllipse(int left, int top, int right, int bottom);
  static Region FromPolygon(std::span<const QPoint> points);

  Region United(const Region& other) const;
  Region Subtracted(const Region& other) const;

  bool Contains(int x, int y) const;
  bool IsEmpty() const;
  // Smallest rectangle holding every pixel of the region (empty when there is none).
  QRect Bounds() const;
  QRegion ToQRegion() const;

 private:
  Region(QRect box) : box_(box), bits_(static_cast<std::size_t>(box.width()) * box.height(), 0) {}
  std::uint8_t& At(int x, int y) {
    return bits_[static_cast<std::size_t>(y - box_.y()) * box_.width() + (x - box_.x())];
  }

  QRect box_;                       // area the bits cover
  std::vector<std::uint8_t> bits_;  // 1 = pixel in the region, row by row
};

}  // namespace calvox::platform::gdi

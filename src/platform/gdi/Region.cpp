#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>

namespace calvox::platform::gdi {

Region Region::FromRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return {};
  Region r(QRect(left, top, right - left, bottom - top));
  std::fill(r.bits_.begin(), r.bits_.end(), 1);
  return r;
}

Region Region::FromEllipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const double rx = (right - 1 - left) / 2.0, ry = (bottom - 1 - top) / 2.0;
  if (rx <= 0 || ry <= 0) return {};
  const double cx = left + rx, cy = top + ry;
  Region r(QRect(left, top, right - left, bottom - top));
  for (int y = top; y < bottom; ++y) {
    const double dy = (y + 0.5 - cy) / ry;
    for (int x = left; x < right; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      if (dx * dx + dy * dy <= 1.0) r.At(x, y) = 1;
    }
  }
  return r;
}

Region Region::FromPolygon(std::span<const QPoint> points) {
  if (points.size() < 3) return {};
  int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
  for (const QPoint& p : points) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  if (maxX <= minX || maxY <= minY) return {};
  Region r(QRect(minX, minY, maxX - minX, maxY - minY));
  struct Crossing {
    double x;
    int winding;
  };
  std::vector<Crossing> crossings;
  const std::size_t n = points.size();
  for (int y = minY; y < maxY; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const QPoint a = points[i], b = points[(i + 1) % n];
      if (a.y() == b.y()) continue;
      // Half-open in y: an edge covers the rows from its upper end up to, not including,
      // its lower end, so a vertex shared by two edges is counted once.
      const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
      if (y < y0 || y >= y1) continue;
      const double x = a.x() + static_cast<double>(y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
      crossings.push_back({x, b.y() > a.y() ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& rr) { return l.x < rr.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].winding;
      if (winding == 0) continue;
      // Pixels whose corner x satisfies xa <= x < xb.
      const int from = static_cast<int>(std::ceil(crossings[i].x - 1e-9));
      const int to = static_cast<int>(std::ceil(crossings[i + 1].x - 1e-9));
      for (int x = std::max(from, minX); x < std::min(to, maxX); ++x) r.At(x, y) = 1;
    }
  }
  return r;
}

bool Region::Contains(int x, int y) const {
  if (!box_.contains(x, y)) return false;
  return bits_[static_cast<std::size_t>(y - box_.y()) * box_.width() + (x - box_.x())] != 0;
}

bool Region::IsEmpty() const {
  return std::none_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b != 0; });
}

QRect Region::Bounds() const {
  QRect bounds;
  for (int y = box_.top(); y <= box_.bottom(); ++y)
    for (int x = box_.left(); x <= box_.right(); ++x)
      if (Contains(x, y)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

Region Region::United(const Region& other) const {
  if (other.box_.isEmpty()) return *this;
  if (box_.isEmpty()) return other;
  Region r(box_ | other.box_);
  for (int y = r.box_.top(); y <= r.box_.bottom(); ++y)
    for (int x = r.box_.left(); x <= r.box_.right(); ++x)
      if (Contains(x, y) || other.Contains(x, y)) r.At(x, y) = 1;
  return r;
}

Region Region::Subtracted(const Region& other) const {
  Region r = *this;
  const QRect overlap = box_ & other.box_;
  if (overlap.isEmpty()) return r;
  for (int y = overlap.top(); y <= overlap.bottom(); ++y)
    for (int x = overlap.left(); x <= overlap.right(); ++x)
      if (other.Contains(x, y)) r.At(x, y) = 0;
  return r;
}

QRegion Region::ToQRegion() const {
  QRegion out;
  for (int y = box_.top(); y <= box_.bottom(); ++y) {
    int x = box_.left();
    while (x <= box_.right()) {
      if (!Contains(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x <= box_.right() && Contains(x, y)) ++x;
      out += QRect(start, y, x - start, 1);
    }
  }
  return out;
}

}  // namespace calvox::platform::gdi

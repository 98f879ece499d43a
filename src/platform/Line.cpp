#include "platform/Line.h"

#include <QPainter>
#include <algorithm>

#include "platform/SystemColors.h"
#include "platform/Twips.h"

namespace calvox::platform {

Line::Line(QWidget* parent) : QWidget(parent), color_(SysColor(SystemColor::WindowText)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  const int left = ToPixels(std::min(x1, x2));
  const int top = ToPixels(std::min(y1, y2));
  setGeometry(left, top, ToPixels(std::max(x1, x2)) - left + 1, ToPixels(std::max(y1, y2)) - top + 1);
  update();
}

void Line::SetBorderColor(const QColor& color) {
  color_ = color;
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(color_);
  const QPoint origin = pos();
  painter.drawLine(QPoint(ToPixels(x1_), ToPixels(y1_)) - origin, QPoint(ToPixels(x2_), ToPixels(y2_)) - origin);
}

}  // namespace calvox::platform

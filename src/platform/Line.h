#pragma once
#include <QColor>
#include <QWidget>

namespace calvox::platform {

// The form toolkit's line: a one-pixel line between two points in twips of its
// container. It takes no mouse input; the mouse reaches what lies behind it.
class Line : public QWidget {
  Q_OBJECT
 public:
  explicit Line(QWidget* parent);

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  void SetPoints(int x1, int y1, int x2, int y2);

  QColor BorderColor() const { return color_; }
  void SetBorderColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  QColor color_;
};

}  // namespace calvox::platform

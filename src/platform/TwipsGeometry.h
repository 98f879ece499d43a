#pragma once
#include <QRect>

class QWidget;

namespace calvox::platform {

// Place and size of a child control in twips. The twips are the truth: they are kept
// as set, so code that compares one control's left with another's sees exactly the
// numbers it wrote, and the widget is moved to the nearest pixels.
class TwipsGeometry {
 public:
  explicit TwipsGeometry(QWidget& widget) : widget_(widget) {}

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetLeft(int twips) { Move(twips, top_, width_, height_); }
  void SetTop(int twips) { Move(left_, twips, width_, height_); }
  void SetWidth(int twips) { Move(left_, top_, twips, height_); }
  void SetHeight(int twips) { Move(left_, top_, width_, twips); }
  void Move(int left, int top) { Move(left, top, width_, height_); }
  void Move(int left, int top, int width, int height);

 protected:
  // For controls that size themselves (auto-size labels): takes the new pixel size.
  void AdoptPixelSize(int width_px, int height_px);

 private:
  QWidget& widget_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace calvox::platform

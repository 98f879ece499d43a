#include "platform/TwipsGeometry.h"

#include <QWidget>

#include "platform/Twips.h"

namespace calvox::platform {

void TwipsGeometry::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  widget_.setGeometry(ToPixels(left_), ToPixels(top_), ToPixels(width_), ToPixels(height_));
}

void TwipsGeometry::AdoptPixelSize(int width_px, int height_px) {
  width_ = ToTwips(width_px);
  height_ = ToTwips(height_px);
  widget_.resize(width_px, height_px);
}

}  // namespace calvox::platform

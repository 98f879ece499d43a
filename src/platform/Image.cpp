#include "platform/Image.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace calvox::platform {

Image::Image(QWidget* parent) : Control(parent) {}

void Image::SetPicture(const QPixmap& picture) {
  if (picture_.Set(picture)) update();
}

void Image::SetPicture(std::function<QPixmap()> read) {
  picture_.Set(std::move(read));
  update();
}

void Image::SetStretch(bool stretch) { SetDrawn(stretch_, stretch); }

void Image::paintEvent(QPaintEvent*) {
  const QPixmap& picture = Picture();
  if (picture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (stretch_) {
    painter.drawPixmap(rect(), picture);
    return;
  }
  // At 1.5 device pixels per pixel a control may start halfway into a device pixel; a
  // picture drawn there would be smeared over two. It starts at the nearest device pixel
  // instead and is copied pixel for pixel (its own ratio is the screen's).
  const QTransform device = painter.deviceTransform();
  QPointF at(0, 0);
  if (device.type() <= QTransform::TxScale) {
    const QPointF origin = device.map(QPointF(0, 0));
    at = device.inverted().map(QPointF(std::floor(origin.x() + 0.5), std::floor(origin.y() + 0.5)));
  }
  painter.drawPixmap(at, picture);
}

}  // namespace calvox::platform

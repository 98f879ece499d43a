#include "platform/PictureBox.h"

#include <QPainter>
#include <utility>

#include "platform/SystemColors.h"

namespace calvox::platform {

PictureBox::PictureBox(QWidget* parent) : Control(parent), back_(SysColor(SystemColor::ButtonFace)) {
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::SetPicture(const QPixmap& picture) {
  picture_.Set(picture);
  update();
}

void PictureBox::SetPicture(std::function<QPixmap()> read) {
  picture_.Set(std::move(read));
  update();
}

void PictureBox::SetBackColor(const QColor& color) { SetDrawn(back_, color); }

bool PictureBox::SetFocus() {
  if (!window()->isVisible() || !isVisible()) return false;
  setFocus(Qt::OtherFocusReason);
  return true;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  if (const QPixmap& picture = Picture(); !picture.isNull()) painter.drawPixmap(0, 0, picture);
}

}  // namespace calvox::platform

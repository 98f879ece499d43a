#include "platform/PictureBox.h"

#include <QPainter>

#include "platform/SystemColors.h"

namespace calvox::platform {

PictureBox::PictureBox(QWidget* parent) : Control(parent), back_(SysColor(SystemColor::ButtonFace)) {
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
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
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

}  // namespace calvox::platform

#include "platform/Control.h"

#include <QMouseEvent>

#include "platform/SystemColors.h"
#include "platform/Twips.h"

namespace calvox::platform {

Control::Control(QWidget* parent) : QWidget(parent), TwipsGeometry(static_cast<QWidget&>(*this)) {
  // Move events without a button pressed drive the hover looks.
  setMouseTracking(true);
}

void Control::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) left_pressed_ = true;
  const QPoint p = event->position().toPoint();
  emit MouseDown(event->button(), ToTwips(p.x()), ToTwips(p.y()));
}

void Control::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  const QPoint p = event->position().toPoint();
  emit MouseMove(event->buttons(), ToTwips(p.x()), ToTwips(p.y()));
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const QPoint p = event->position().toPoint();
  const bool click = event->button() == Qt::LeftButton && left_pressed_ && rect().contains(p);
  if (event->button() == Qt::LeftButton) left_pressed_ = false;
  emit MouseUp(event->button(), ToTwips(p.x()), ToTwips(p.y()));
  if (click) emit Click();
}

CaptionedControl::CaptionedControl(QWidget* parent, const QColor& back)
    : Control(parent), fore_(SysColor(SystemColor::WindowText)), back_(back) {}

void CaptionedControl::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
  update();
}

}  // namespace calvox::platform

#pragma once
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace calvox::view {

// For an event filter that adds a small picture to a widget it does not own (a day cell's
// badge or mark): the widget paints itself for `event` first, then the picture goes on top
// at `at`, inside the same paint. Returns true: the event has been handled.
inline bool PaintWithPictureOver(QWidget& widget, QEvent* event, QPoint at, const QPixmap& picture) {
  static_cast<QObject&>(widget).event(event);
  QPainter painter(&widget);
  painter.drawPixmap(at, picture);
  return true;
}

}  // namespace calvox::view

#include "platform/KeyboardUse.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace calvox::platform {

KeyboardUse::KeyboardUse(QWidget& window) : QObject(&window), window_(window) {
  // The keys go to whichever control has the focus, before the window sees any of them.
  QCoreApplication::instance()->installEventFilter(this);
}

bool KeyboardUse::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (!widget || widget->window() != &window_) return false;
  Set(type == QEvent::KeyPress);
  return false;
}

void KeyboardUse::Set(bool inUse) {
  if (inUse == in_use_) return;
  in_use_ = inUse;
  emit Changed(in_use_);
}

}  // namespace calvox::platform

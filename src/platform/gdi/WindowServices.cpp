#include "platform/gdi/WindowServices.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace calvox::platform::gdi {

namespace {

// Marks key events posted by PostKeyDown, so they are told apart from typed keys.
constexpr quint32 kPostedKeyModifiers = 0x5A4B0000u;

QString TimerName(int id) { return QStringLiteral("calvox_timer_%1").arg(id); }

QTimer* FindTimer(const QWidget* window, int id) {
  if (window == nullptr) return nullptr;
  return window->findChild<QTimer*>(TimerName(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

bool SetWindowTimer(QWidget* window, int id, int periodMs, TimerProc proc) {
  if (window == nullptr || proc == nullptr) return false;
  QTimer* timer = FindTimer(window, id);
  if (timer == nullptr) {
    // The timer is a child of the window, so it dies with it.
    timer = new QTimer(window);
    timer->setObjectName(TimerName(id));
  } else {
    timer->disconnect();
  }
  QPointer<QWidget> guard(window);
  QObject::connect(timer, &QTimer::timeout, timer, [guard, id, proc] {
    if (guard) proc(guard.data(), id);
  });
  timer->start(periodMs);
  return true;
}

bool KillWindowTimer(QWidget* window, int id) {
  QTimer* timer = FindTimer(window, id);
  if (timer == nullptr) return false;
  timer->stop();
  timer->setObjectName(QString());
  timer->deleteLater();
  return true;
}

bool IsWindowTimerRunning(const QWidget* window, int id) {
  const QTimer* timer = FindTimer(window, id);
  return timer != nullptr && timer->isActive();
}

void SetWindowProp(QObject* window, const char* name, const QVariant& value) {
  if (window != nullptr) window->setProperty(name, value);
}

void SetWindowPropObject(QObject* window, const char* name, QObject* object) {
  SetWindowProp(window, name, QVariant::fromValue(QPointer<QObject>(object)));
}

QVariant GetWindowProp(const QObject* window, const char* name) {
  return window != nullptr ? window->property(name) : QVariant();
}

QObject* GetWindowPropObject(const QObject* window, const char* name) {
  const QVariant v = GetWindowProp(window, name);
  if (!v.canConvert<QPointer<QObject>>()) return nullptr;
  return v.value<QPointer<QObject>>().data();
}

void RemoveWindowProp(QObject* window, const char* name) {
  if (window != nullptr) window->setProperty(name, QVariant());
}

std::uintptr_t WindowHandle(const QWidget* window) { return reinterpret_cast<std::uintptr_t>(window); }

QWidget* WindowFromHandle(std::uintptr_t handle) {
  if (handle == 0) return nullptr;
  const QWidgetList all = QApplication::allWidgets();
  for (QWidget* w : all)
    if (reinterpret_cast<std::uintptr_t>(w) == handle) return w;
  return nullptr;
}

QWidget* WindowFromHandleText(const QString& decimal) {
  bool ok = false;
  const qulonglong handle = decimal.toULongLong(&ok);
  return ok ? WindowFromHandle(static_cast<std::uintptr_t>(handle)) : nullptr;
}

QWidget* WindowFromPoint(QPoint global) { return QApplication::widgetAt(global); }

QPoint CursorPos() { return QCursor::pos(); }

void SetCapture(QWidget* window) {
  if (window != nullptr && window->isVisible()) window->grabMouse();
}

void ReleaseCapture(QWidget* window) {
  if (window != nullptr && QWidget::mouseGrabber() == window) window->releaseMouse();
}

void PostKeyDown(QWidget* window, int virtualKey, std::uint32_t keyData) {
  if (window == nullptr) return;
  Qt::Key key = Qt::Key_unknown;
  switch (virtualKey) {
    case 37: key = Qt::Key_Left; break;
    case 38: key = Qt::Key_Up; break;
    case 39: key = Qt::Key_Right; break;
    case 40: key = Qt::Key_Down; break;
    default: break;
  }
  const quint32 scanCode = (keyData >> 16) & 0xFF;
  QCoreApplication::postEvent(
      window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, scanCode, static_cast<quint32>(virtualKey),
                            kPostedKeyModifiers, QString(), false, static_cast<quint16>(keyData & 0xFFFF)));
}

int PostedVirtualKey(const QKeyEvent& event) {
  if (event.nativeModifiers() != kPostedKeyModifiers) return 0;
  return static_cast<int>(event.nativeVirtualKey());
}

void SetWindowRegion(QWidget* window, const Region& region) {
  if (window == nullptr) return;
  window->setMask(region.ToQRegion());
  window->update();
}

namespace {
const QScreen* ScreenOf(const QWidget* window) {
  if (window != nullptr && window->screen() != nullptr) return window->screen();
  return QGuiApplication::primaryScreen();
}
}  // namespace

int ScreenWidthPixels(const QWidget* window) {
  const QScreen* s = ScreenOf(window);
  return s != nullptr ? s->geometry().width() : 1024;
}

int ScreenHeightPixels(const QWidget* window) {
  const QScreen* s = ScreenOf(window);
  return s != nullptr ? s->geometry().height() : 768;
}

}  // namespace calvox::platform::gdi

#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace calvox::platform {
namespace {

xcb_connection_t* Connection(void* connection) { return static_cast<xcb_connection_t*>(connection); }

}  // namespace

WindowPlace::WindowPlace(QWidget& window) : QObject(&window), window_(window) {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  connection_ = x11->connection();
  const xcb_setup_t* setup = xcb_get_setup(Connection(connection_));
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (!screens.rem) {
    connection_ = nullptr;
    return;
  }
  root_ = screens.data->root;
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPlace::~WindowPlace() {
  if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowPlace::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t" || !connection_) return false;
  const xcb_window_t own = static_cast<xcb_window_t>(window_.internalWinId());
  if (own == 0) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (reparent->window != own) break;
      WatchFrame(reparent->parent == root_ ? 0 : reparent->parent);
      ScheduleCheck();
      break;
    }
    case XCB_MAP_NOTIFY:
      if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == own) ScheduleCheck();
      break;
    case XCB_CONFIGURE_NOTIFY: {
      const xcb_window_t moved = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
      if (moved == own || (frame_ != 0 && moved == frame_)) ScheduleCheck();
      break;
    }
    default: break;
  }
  return false;  // Qt handles every event as before
}

void WindowPlace::WatchFrame(quint32 frame) {
  if (frame == frame_) return;
  frame_ = frame;
  if (frame_ == 0) return;
  // Our own interest in the frame's configures; the manager's own selection is untouched.
  const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(Connection(connection_), frame_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(Connection(connection_));
}

void WindowPlace::ScheduleCheck() {
  // After Qt has handled the notice at hand, so its own record is compared.
  if (check_pending_) return;
  check_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    check_pending_ = false;
    Check();
  });
}

void WindowPlace::Check() {
  if (!connection_) return;
  xcb_connection_t* c = Connection(connection_);
  const xcb_window_t own = static_cast<xcb_window_t>(window_.internalWinId());
  QWindow* handle = window_.windowHandle();
  if (own == 0 || !handle || !window_.isVisible()) return;

  xcb_translate_coordinates_reply_t* place =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, own, root_, 0, 0), nullptr);
  xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, own), nullptr);
  if (place && size) {
    const qreal ratio = handle->devicePixelRatio();
    const QPoint known = handle->position() * ratio;
    if (known != QPoint(place->dst_x, place->dst_y)) {
      // The notice a manager sends when it moves a client's frame: root coordinates.
      xcb_configure_notify_event_t notice{};
      notice.response_type = XCB_CONFIGURE_NOTIFY;
      notice.event = own;
      notice.window = own;
      notice.above_sibling = XCB_NONE;
      notice.x = place->dst_x;
      notice.y = place->dst_y;
      notice.width = size->width;
      notice.height = size->height;
      notice.border_width = size->border_width;
      notice.override_redirect = 0;
      xcb_send_event(c, 0, own, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
      xcb_flush(c);
    }
  }
  std::free(place);
  std::free(size);
}

}  // namespace calvox::platform

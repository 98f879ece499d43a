#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace calvox::platform {

// Keeps Qt's record of where a top-level window is equal to where the X server has it.
//
// Qt learns a window's place from the configure notices of the window itself. Under a
// reparenting window manager the window sits in the manager's frame: when the manager
// places or moves the frame, the window does not move inside it, and a manager that
// sends no synthetic notice for that (openbox places a new window so) leaves Qt with the
// place the window had in the frame's first moment, often (0, 0). Everything that works
// with screen positions then goes wrong: the window under the cursor, mapping the cursor
// into the window, centring a message box on it, a system move.
//
// So after the window is mapped, after it is reparented, and after every configure of
// the window or its frame, the window's real place is read from the server, and when
// Qt's record differs, the window is sent the synthetic notice the manager left out.
// Off X (the offscreen platform, Wayland) it does nothing.
class WindowPlace : public QObject, public QAbstractNativeEventFilter {
 public:
  // Watches `window` for as long as it lives.
  explicit WindowPlace(QWidget& window);
  ~WindowPlace() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  // Reads the window's place from the server and tells Qt when its record differs.
  void Check();

 private:
  void ScheduleCheck();
  void WatchFrame(quint32 frame);

  QWidget& window_;
  void* connection_ = nullptr;  // xcb_connection_t, null off X
  quint32 root_ = 0;
  quint32 frame_ = 0;  // the manager's frame around the window, 0 when none
  bool check_pending_ = false;
};

}  // namespace calvox::platform

#include "controls/modZkTimer.h"

#include "controls/XPButton.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls::modZkTimer {

void TimerProc(QWidget* window, int id) {
  try {
    auto* button = qobject_cast<XPButton*>(platform::gdi::GetWindowPropObject(window, "zk_ClassID"));
    const QVariant timerId = platform::gdi::GetWindowProp(window, "zk_TimerID");
    if (button == nullptr) {
      // Nothing to check for: the timer outlived its button's tracking.
      platform::gdi::KillWindowTimer(window, id);
      return;
    }
    button->LeaveCheck(timerId.isValid() ? timerId.toInt() : id);
  } catch (...) {
    // The platform's timer dispatch must never see a failure.
  }
}

}  // namespace calvox::controls::modZkTimer

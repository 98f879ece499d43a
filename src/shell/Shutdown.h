#pragma once
#include <QObject>

namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// The ends that do not pass the close image: SIGTERM, SIGINT and SIGHUP, the session
// manager ending the session, and the X server going away with the session. Each stores
// the window position as a close does, without the exit question.
//
// A signal closes the window from the event loop (never from the handler) and ends the
// loop, open message boxes included; the caller then ends the process by the same signal
// (EndBySignal). The toolkit ends the process itself with exit() when its display
// connection breaks, so the position is stored from an exit handler then.
class Shutdown : public QObject {
 public:
  explicit Shutdown(view::frmMain& form);  // owned by the window
  ~Shutdown() override;

  // Ends the process by the signal that ended the run, as the signal's default action
  // would have; returns when no signal did.
  void EndBySignal();

 private:
  void OnSignal(int signal_number);

  view::frmMain& form_;
  int ending_signal_ = 0;
};

// Whether a signal is ending the run: nobody is there to answer a message box then.
bool EndingBySignal();

}  // namespace calvox::shell

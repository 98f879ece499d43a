#include "shell/Shutdown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include <csignal>
#include <cstdlib>

#include "platform/Form.h"
#include "platform/TerminationSignals.h"
#include "shell/WindowPosition.h"
#include "view/frmMain.h"

namespace calvox::shell {
namespace {

// The window whose position is still to be stored should the process end by exit():
// set while the window may be on screen, cleared once its unload has stored it.
view::frmMain* unsaved_window = nullptr;

// The signal ending the run, for the code that would otherwise ask the user something.
int run_ending_signal = 0;

void StoreAtExit() {
  if (view::frmMain* form = unsaved_window) {
    unsaved_window = nullptr;
    SaveWindowPosition(*form);
  }
}

}  // namespace

Shutdown::Shutdown(view::frmMain& form) : QObject(&form), form_(form) {
  auto* signals_ = new platform::TerminationSignals(this);
  connect(signals_, &platform::TerminationSignals::Received, this, &Shutdown::OnSignal);
  // The session's end asks to save the state first; the window is closed afterwards by
  // the session's signals or by the display going away.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
      if (SaveWindowPosition(form_)) unsaved_window = nullptr;
    });
  }
  connect(&form_, &platform::Form::Unload, this, [] { unsaved_window = nullptr; });
  unsaved_window = &form_;
  static const bool registered = std::atexit(StoreAtExit) == 0;
  (void)registered;
}

Shutdown::~Shutdown() {
  if (unsaved_window == &form_) unsaved_window = nullptr;
}

void Shutdown::OnSignal(int signal_number) {
  if (ending_signal_ != 0) return;
  ending_signal_ = signal_number;
  run_ending_signal = signal_number;
  form_.close();  // the unload stores the position
  QCoreApplication::exit(0);
}

bool EndingBySignal() { return run_ending_signal != 0; }

void Shutdown::EndBySignal() {
  if (ending_signal_ == 0) return;
  std::signal(ending_signal_, SIG_DFL);
  std::raise(ending_signal_);
}

}  // namespace calvox::shell

#include "shell/StartupTrace.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "view/PersonalDates.h"
#include "view/frmMain.h"

namespace calvox::shell {
namespace {

class StartupTrace : public QObject {
 public:
  explicit StartupTrace(view::frmMain& form) : QObject(&form), form_(form) {
    if (QWindow* handle = form_.windowHandle()) handle->installEventFilter(this);
    form_.Frame1()->installEventFilter(this);
    // The store is read after the first look at the window; its first change is its marks
    // and the panel's line being filled.
    connect(form_.personalDates(), &view::PersonalDates::Changed, this, [this] {
      if (datesShown_) return;
      datesShown_ = true;
      std::fputs("calvox: personal dates shown\n", stderr);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    QWindow* handle = form_.windowHandle();
    if (!mapped_ && event->type() == QEvent::Expose && watched == handle && handle->isExposed()) {
      mapped_ = true;
      std::fputs("calvox: window mapped\n", stderr);
    }
    // The detail pass shows the panel at its end; the annotation pass ran before it.
    if (!shown_ && event->type() == QEvent::Show && watched == form_.Frame1() && !form_.Timer9()->isActive()) {
      shown_ = true;
      std::fputs("calvox: grid annotated and panel shown\n", stderr);
    }
    return false;
  }

 private:
  view::frmMain& form_;
  bool mapped_ = false;
  bool shown_ = false;
  bool datesShown_ = false;
};

}  // namespace

void TraceStartup(view::frmMain& form) {
  if (qEnvironmentVariableIsEmpty("CALVOX_STARTUP_TRACE")) return;
  new StartupTrace(form);
}

}  // namespace calvox::shell

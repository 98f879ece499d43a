// The floor of a window's start on this machine: a Qt window with one label of Chinese text,
// nothing else. It says "calvox: window mapped" on standard error when its window is first
// exposed, as calvox does with CALVOX_STARTUP_TRACE, so that the start-up benchmark times
// both alike.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWindow>
#include <cstdio>

namespace {

class MappedTrace : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (!mapped_ && event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
      mapped_ = true;
      std::fputs("calvox: window mapped\n", stderr);
    }
    return false;
  }

 private:
  bool mapped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("农历丙午年冬月初十"));
  label.resize(320, 120);
  MappedTrace trace;
  label.winId();  // the window exists, so its first expose can be watched
  label.windowHandle()->installEventFilter(&trace);
  label.show();
  return app.exec();
}

#pragma once
#include <QObject>

class QWidget;

namespace calvox::platform {

// Whether a window is being used from the keyboard: from a key pressed in it until the
// mouse is pressed in it. Focus marks show only then, so that a window used with the
// mouse keeps its look.
class KeyboardUse : public QObject {
  Q_OBJECT
 public:
  explicit KeyboardUse(QWidget& window);

  bool InUse() const { return in_use_; }

 signals:
  void Changed(bool inUse);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Set(bool inUse);

  QWidget& window_;
  bool in_use_ = false;
};

}  // namespace calvox::platform

#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/KeyboardUse.h"

namespace calvox::view {

class frmMain;
class MonthModel;

// Where the keyboard is, shown while the window is used from it: a dotted ring around the
// selected day when the grid has the keyboard, and inside a list's border when a list has
// it. Used with the mouse, the window shows neither.
class KeyboardFocus : public QObject {
  Q_OBJECT
 public:
  KeyboardFocus(frmMain& form, const MonthModel& model);

  // Places the grid's ring on the selected day, or hides it; the month view calls it after
  // every change of the selection and of the grid.
  void Update();

  // For tests: the ring around the selected day (a child of the window).
  const QWidget& DayRing() const { return *ring_; }
  bool InUse() const { return use_->InUse(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // False once the window has begun to be destroyed: its children still send focus events
  // then, but the form's own parts are gone.
  bool FormAlive() const;

  frmMain& form_;
  const MonthModel& model_;
  QPointer<QWidget> picture_;  // the grid's focus sink, whose focus the ring follows
  platform::KeyboardUse* use_ = nullptr;
  QWidget* ring_ = nullptr;
};

}  // namespace calvox::view

#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/KeyboardUse.h"
#include "view/DayCells.h"

namespace calvox::platform {
class ComboBox;
}

namespace calvox::view {

class MonthModel;

// Where the keyboard is, shown while the window is used from it: a dotted ring around the
// selected day when the grid has the keyboard, and inside a list's border when a list has
// it. Used with the mouse, the window shows neither.
class KeyboardFocus : public QObject {
  Q_OBJECT
 public:
  // `window` holds the ring; `grid` is the grid's focus sink, `year` and `month` the lists.
  KeyboardFocus(QWidget& window, QWidget& grid, platform::ComboBox& year, platform::ComboBox& month,
                const DayCells& cells, const MonthModel& model);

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

  platform::ComboBox& year_;
  platform::ComboBox& month_;
  const DayCells& cells_;
  const MonthModel& model_;
  const QMetaObject* windowType_;  // the window's own type, while it is whole
  QPointer<QWidget> picture_;      // the grid's focus sink, whose focus the ring follows
  platform::KeyboardUse* use_ = nullptr;
  QWidget* ring_ = nullptr;
};

}  // namespace calvox::view

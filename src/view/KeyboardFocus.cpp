/*
 * Keeps one overlay ring in step with three conditions: a day is selected, the keyboard is in use
 * and the grid's focus sink has focus. Update() reads all three afresh on each call, so its
 * callers pass no state and may call it repeatedly. A change of keyboard use also switches the two
 * lists' own rings.
 */
#include "view/KeyboardFocus.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "platform/Accessibility.h"
#include "platform/ComboBox.h"
#include "view/MonthModel.h"

namespace calvox::view {
namespace {

// A dotted rectangle over a day cell that lets every click through to the cell.
class RingOverCell : public QWidget {
 public:
  explicit RingOverCell(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("DayFocusRing"));
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // A one-pixel outline covers one pixel more than its rectangle each way: at 44 wide it would
    // reach column 44, outside the widget, so the right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

KeyboardFocus::KeyboardFocus(QWidget& window, QWidget& grid, platform::ComboBox& year, platform::ComboBox& month,
                             const DayCells& cells, const MonthModel& model)
    : QObject(&window),
      year_(year),
      month_(month),
      cells_(cells),
      model_(model),
      windowType_(window.metaObject()),
      picture_(&grid) {
  use_ = new platform::KeyboardUse(window);
  ring_ = new RingOverCell(&window);
  platform::SetAccessibleKind(ring_, platform::AccessibleKind::Ignored);
  connect(use_, &platform::KeyboardUse::Changed, this, [this](bool inUse) {
    if (!FormAlive()) return;
    year_.SetFocusRingShown(inUse);
    month_.SetFocusRingShown(inUse);
    Update();
  });
  picture_->installEventFilter(this);
}

bool KeyboardFocus::FormAlive() const {
  // While the window is being destroyed its type is a plain widget's again.
  return picture_ != nullptr && picture_->window()->metaObject()->inherits(windowType_);
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && FormAlive())
    Update();
  // The base returns false, so the sink still receives its focus event.
  return QObject::eventFilter(watched, event);
}

void KeyboardFocus::Update() {
  const auto index = model_.SelectedIndex();
  if (!index || !use_->InUse() || !picture_->hasFocus()) {
    ring_->hide();
    return;
  }
  // The union spans both labels: 44 x 16 pixels each, stacked, give a 44 x 32 ring.
  ring_->setGeometry(cells_.Number(*index).geometry() | cells_.Note(*index).geometry());
  ring_->raise();
  ring_->show();
}

}  // namespace calvox::view

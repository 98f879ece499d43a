#include "view/KeyboardFocus.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "view/MonthModel.h"
#include "platform/Accessibility.h"
#include "view/MainLayout.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

constexpr int kCellCount = layout::kCellCount;  // lblnumber(i + 31) is the annotation of cell i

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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

KeyboardFocus::KeyboardFocus(frmMain& form, const MonthModel& model)
    : QObject(&form), form_(form), model_(model), picture_(form.Picture1) {
  use_ = new platform::KeyboardUse(form_);
  ring_ = new RingOverCell(&form_);
  platform::SetAccessibleKind(ring_, platform::AccessibleKind::Ignored);
  connect(use_, &platform::KeyboardUse::Changed, this, [this](bool inUse) {
    if (!FormAlive()) return;
    form_.cboyear->SetFocusRingShown(inUse);
    form_.cbomonth->SetFocusRingShown(inUse);
    Update();
  });
  picture_->installEventFilter(this);
}

bool KeyboardFocus::FormAlive() const {
  // While the window is being destroyed its type is a plain widget's again.
  return picture_ != nullptr && qobject_cast<const frmMain*>(picture_->window()) != nullptr;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && FormAlive())
    Update();
  return QObject::eventFilter(watched, event);
}

void KeyboardFocus::Update() {
  const auto index = model_.SelectedIndex();
  if (!index || !use_->InUse() || !form_.Picture1->hasFocus()) {
    ring_->hide();
    return;
  }
  const QWidget* day = form_.lblnumber[*index];
  const QWidget* note = form_.lblnumber[*index + kCellCount];
  ring_->setGeometry(day->geometry() | note->geometry());
  ring_->raise();
  ring_->show();
}

}  // namespace calvox::view

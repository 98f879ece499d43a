/*
 * Connects an XPButton to the Qt form around it, answering what the control asks of its host from
 * the widget's own state and a few fields kept here. Focus changes and window shortcuts reach the
 * control through HostAmbientChanged and HostAccessKeyPress, and an event filter on the container
 * turns arrow keys into focus moves. Control and container are held by guarded pointers, since
 * either may be destroyed before the host, so test them for null before use. Two free functions
 * load and save the control's settings through a form file.
 */
#include "controls/FormHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QShortcut>

#include "controls/XPButton.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;

namespace {

// The host's mouse pointer numbers.
Qt::CursorShape PointerShape(int pointer) {
  switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 4: return Qt::ArrowCursor;  // icon
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

bool IsButtonLike(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const XPButton*>(w) != nullptr;
}

QWidget* NextFocusable(QWidget* from, bool forward) {
  QWidget* w = from;
  // The focus chain is a ring, so coming back to the start means nothing else can take the focus;
  // the count bounds the walk should the start never come round again.
  for (int guard = 0; guard < 1000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w == nullptr || w == from) return nullptr;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == from->window())
      return w;
  }
  return nullptr;
}

}  // namespace

FormHost::FormHost(XPButton* control) : QObject(nullptr), control_(control) {
  if (control != nullptr) control->installEventFilter(this);
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The default button shows as default only while no other button has the focus.
    if (control_ && isDefault_ && old != control_ && now != control_)
      control_->HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
  });
  WatchContainer();
}

FormHost::~FormHost() {
  // The shortcuts are children of the window, not of this host, and would outlive it; those the
  // window has already deleted read as null here, which delete accepts.
  delete accessShortcut_.data();
  for (const auto& s : defaultShortcuts_) delete s.data();
  delete cancelShortcut_.data();
}

void FormHost::WatchContainer() {
  QWidget* container = Container();
  if (container == watchedContainer_) return;
  if (watchedContainer_) watchedContainer_->removeEventFilter(this);
  watchedContainer_ = container;
  if (container != nullptr) container->installEventFilter(this);
}

bool FormHost::eventFilter(QObject* watched, QEvent* event) {
  // The event arrives after the parent has changed, so Container() already gives the new one;
  // returning false lets the control see the event as well.
  if (watched == control_ && event->type() == QEvent::ParentChange) {
    WatchContainer();
    return false;
  }
  if (watched == watchedContainer_ && event->type() == QEvent::KeyPress) {
    // An arrow key the button posted to its container moves the focus along.
    const int vk = gdi::PostedVirtualKey(*static_cast<QKeyEvent*>(event));
    // Virtual keys 37 to 40 are left, up, right and down: 39 and 40 go forward, 37 and 38 back.
    // They are consumed even when no other widget can take the focus.
    if (vk >= 37 && vk <= 40) {
      QWidget* focus = QApplication::focusWidget();
      if (focus == nullptr) focus = control_;
      if (QWidget* next = focus ? NextFocusable(focus, vk == 39 || vk == 40) : nullptr)
        next->setFocus(vk == 39 || vk == 40 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

void FormHost::SetDefault(bool isDefault) {
  isDefault_ = isDefault;
  // Old shortcuts go first: two with the same key in one window are ambiguous to Qt, and neither
  // would emit activated.
  for (const auto& s : defaultShortcuts_) delete s.data();
  defaultShortcuts_.clear();
  if (isDefault && control_) {
    // Return is the main key, Enter the one on the keypad; both arrive at the control as 13.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
      auto* s = new QShortcut(key, control_->window());
      QObject::connect(s, &QShortcut::activated, this, [this] {
        if (control_ && control_->isEnabled()) control_->HostAccessKeyPress(13);
      });
      defaultShortcuts_ << s;
    }
  }
  if (control_) control_->HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
}

void FormHost::SetCancel(bool isCancel) {
  isCancel_ = isCancel;
  delete cancelShortcut_.data();
  if (isCancel && control_) {
    cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), control_->window());
    QObject::connect(cancelShortcut_, &QShortcut::activated, this, [this] {
      if (control_ && control_->isEnabled()) control_->HostAccessKeyPress(27);
    });
  }
}

bool FormHost::DisplayAsDefault() const {
  if (!control_) return false;
  if (control_->hasFocus()) return true;
  const QWidget* focus = QApplication::focusWidget();
  // The control is known to lack the focus by here. A default button keeps its look while a text
  // field has the focus and loses it to another button.
  return isDefault_ && !(focus != nullptr && focus != control_ && IsButtonLike(focus));
}

ColorRef FormHost::AmbientBackColor() const {
  const QWidget* c = Container();
  const QColor color =
      c != nullptr ? c->palette().color(c->backgroundRole()) : QApplication::palette().window().color();
  return gdi::FromQRgb(color.rgb());
}

QString FormHost::DisplayName() const { return control_ ? control_->objectName() : QString(); }

QWidget* FormHost::Container() const { return control_ ? control_->parentWidget() : nullptr; }

bool FormHost::Enabled() const { return control_ && control_->isEnabled(); }

void FormHost::SetEnabled(bool enabled) {
  if (control_) control_->setEnabled(enabled);
}

QFont FormHost::Font() const { return control_ ? control_->font() : QFont(); }

void FormHost::SetFont(const QFont& font) {
  if (control_) control_->setFont(font);
}

void FormHost::SetMousePointer(int pointer) {
  pointer_ = pointer;
  ApplyCursor();
}

QString FormHost::SetMouseIcon(const Picture& icon) {
  // A pointer needs a mask: plain bitmaps are refused, as the form designer refuses them.
  if (!icon.IsNone() && icon.kind != Picture::kIcon) return QStringLiteral("Invalid picture");
  // An empty picture gets this far and clears the icon; a refused one leaves the former icon in
  // place.
  mouseIcon_ = icon;
  ApplyCursor();
  return QString();
}

void FormHost::ApplyCursor() {
  if (!control_) return;
  // 0 hands the choice back to the parent's cursor, 99 takes the stored icon, and other numbers go
  // through the table.
  if (pointer_ == 0) {
    control_->unsetCursor();
  } else if (pointer_ == 99) {
    if (mouseIcon_.IsNone())
      control_->unsetCursor();
    else
      control_->setCursor(
          QCursor(QPixmap::fromImage(mouseIcon_.image), mouseIcon_.hotSpot.x(), mouseIcon_.hotSpot.y()));
  } else {
    control_->setCursor(PointerShape(pointer_));
  }
}

void FormHost::SetAccessKeys(const QString& keys) {
  delete accessShortcut_.data();
  if (keys.isEmpty() || !control_) return;
  // Only the first character counts: "sx" answers Alt+S and passes 83 to the control.
  accessShortcut_ = new QShortcut(QKeySequence(QStringLiteral("Alt+") + keys.left(1).toUpper()), control_->window());
  const int key = keys.at(0).toUpper().unicode();
  QObject::connect(accessShortcut_, &QShortcut::activated, this, [this, key] {
    if (control_ && control_->isEnabled() && control_->isVisible()) control_->HostAccessKeyPress(key);
  });
}

void FormHost::PropertyChanged(const QString& key) {
  // Set before the signal, so a slot that asks IsModified already gets true.
  modified_ = true;
  emit PropertyChangedSignal(key);
}

void FormHost::ShowMessage(const QString& text, const QString& title) {
  const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
  QMessageBox::information(control_ ? control_->window() : nullptr, caption, text);
}

bool LoadFromFormFile(XPButton& control, const QString& formPath, const QString& controlName) {
  const FormFile form = FormFile::Load(formPath);
  if (const PropertyBag* bag = form.Find(controlName)) {
    control.ReadProperties(*bag);
    return true;
  }
  control.InitProperties();
  return false;
}

bool SaveToFormFile(const XPButton& control, const QString& formPath, const QString& controlName) {
  FormFile form = FormFile::Load(formPath);
  PropertyBag* bag = form.Find(controlName);
  if (bag == nullptr) bag = &form.Add(QStringLiteral("XPButton"), controlName);
  *bag = PropertyBag();
  // The bag has just been emptied, so settings the control no longer writes don't linger from the
  // last save.
  control.WriteProperties(*bag);
  return form.Save(formPath);
}

}  // namespace calvox::controls

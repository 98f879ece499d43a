// XPButton's input: the host's mouse, keyboard, access-key, focus and ambient
// notifications turned into state changes and events, the hover leave check, and the Qt
// events translated into those notifications.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/InputCodes.h"
#include "controls/XPButton.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;
using gdi::ResolveColor;

namespace {

// Virtual keys the button treats specially.
constexpr short kVkShift = 16;
constexpr short kVkSpace = 32;
constexpr short kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr short kVkReturn = 13, kVkEscape = 27;

// Key-data words of the arrow keys posted to the container: repeat count 1 and the keys'
// scan codes.
std::uint32_t ArrowKeyData(short vk) {
  switch (vk) {
    case kVkRight: return 0x004D0001;
    case kVkDown: return 0x00500001;
    case kVkLeft: return 0x004B0001;
    default: return 0x00480001;  // up
  }
}

// Works because the four codes run from 37 to 40 without a gap.
bool IsArrow(short vk) { return vk >= kVkLeft && vk <= kVkDown; }

// Turns a Qt key into the virtual key the Host handlers expect. Letters, digits and space have the
// same number in both and pass straight through; the F keys count from 112, so F5 gives 112 + 4 =
// 116.
short VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    return static_cast<short>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<short>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return key > 0 && key < 128 ? static_cast<short>(key) : 0;
  }
}

}  // namespace

// The look is updated before the event goes out, so a MouseDown handler finds the button already
// pressed. LastMouseButton is kept for HostClick, which gets no button of its own.
void XPButton::HostMouseDown(short button, short shift, float x, float y) {
  rec_.Input.LastMouseButton = button;
  if (button == 1) {
    rec_.Input.Set(Pressed, true);
    rec_.Input.PressedLook = true;
    // Redraw returns at once while drawing is delayed, so the delay is lifted first.
    drawingDelayed_ = false;
    Redraw();
    gdi::SetCapture(this);
  }
  emit MouseDown(button, shift, x, y);
}

void XPButton::HostMouseMove(short button, short shift, float x, float y) {
  // The edge itself still counts as inside.
  const bool outside = x < 0 || y < 0 || x > static_cast<float>(width()) || y > static_cast<float>(height());
  // HoverTracking lets this run once per entry: MouseOnButton(true) is not repeated until
  // LeaveCheck has cleared it.
  if (!rec_.Input.HoverTracking && !outside) {
    rec_.Input.Set(Hovering, true);
    emit MouseOnButton(true);
    hoverTimer_.start();
    rec_.Input.HoverTracking = true;
    drawingDelayed_ = false;
    // Coming back with the left button alone held down restores the pressed look that LeaveCheck
    // took away.
    if (button == 1) rec_.Input.PressedLook = true;
    Redraw();
  }
  emit MouseMove(button, shift, x, y);
}

// Does nothing while this widget is the window under the cursor. Once it is not, the hover state
// ends but Pressed stays set, since the mouse button or space bar may still be down; HostMouseUp
// or HostKeyUp clears it.
void XPButton::LeaveCheck() {
  if (gdi::WindowFromPoint(gdi::CursorPos()) == this) return;
  hoverTimer_.stop();
  rec_.Input.Set(Hovering, false);
  rec_.Input.HoverTracking = false;
  drawingDelayed_ = false;
  emit MouseOnButton(false);
  rec_.Input.PressedLook = false;
  Redraw();
}

void XPButton::HostMouseUp(short button, short shift, float x, float y) {
  rec_.Input.PressedLook = false;
  if (button == 1) {
    gdi::ReleaseCapture(this);
    rec_.Input.Set(Pressed, false);
    drawingDelayed_ = false;
    if (rec_.Props.Mode == ModeCommand) Redraw();
  }
  emit MouseUp(button, shift, x, y);
  // Also replaces the -1 that HostDoubleClick stored, so after a release LastMouseButton no longer
  // holds a click back; mouseReleaseEvent relies on releaseEndsDoubleClick_ for that.
  rec_.Input.LastMouseButton = button;
}

void XPButton::HostClick() {
  // Only the left button clicks. The keyboard and focus paths store 1 here before they call.
  if (rec_.Input.LastMouseButton != 1) return;
  if (rec_.Props.Mode != ModeCommand) {
    // A selected option button stays selected and raises no Click. Otherwise the value changes
    // first, so Click handlers read the new one.
    if (rec_.Props.Mode == ModeOption && rec_.Props.Value) return;
    SetValue(!rec_.Props.Value);
  }
  emit Click();
}

void XPButton::HostDoubleClick() {
  const QPoint p = mapFromGlobal(gdi::CursorPos());
  const float x = static_cast<float>(p.x()), y = static_cast<float>(p.y());
  emit DoubleClick(rec_.Input.LastMouseButton);
  if (rec_.Input.LastMouseButton == 1) {
    // The second press of a double click looks and reports like a press.
    HostMouseDown(1, 0, x, y);
    // Must come after HostMouseDown, which has just stored 1; -1 makes HostClick return early.
    rec_.Input.LastMouseButton = -1;
  } else {
    emit MouseDown(1, 0, x, y);
  }
}

void XPButton::HostAccessKeyPress(int key) {
  if (key == kVkReturn || key == kVkEscape) {
    // Default and cancel keys only click command buttons.
    if (rec_.Props.Mode != ModeCommand) return;
  } else if (!rec_.Input.Has(ShownAsDefault)) {
    Redraw();
  }
  rec_.Input.LastMouseButton = 1;
  HostClick();
}

void XPButton::HostKeyDown(short keyCode, short shift) {
  if (IsArrow(keyCode)) {
    // Swallowed: the container moves the focus.
    gdi::PostKeyDown(ContainerWindow(), keyCode, ArrowKeyData(keyCode));
    return;
  }
  // Auto-repeat finds Pressed already set, so a held space bar draws the press once, while KeyDown
  // is still raised for each repeat.
  if (keyCode == kVkSpace && !rec_.Input.Has(Pressed)) {
    rec_.Input.Set(Hovering, true);
    rec_.Input.Set(Pressed, true);
    rec_.Input.PressedLook = true;
    Redraw();
    // Hovering was lent for the pressed drawing; it stays only if the pointer really is tracked.
    if (!rec_.Input.HoverTracking) rec_.Input.Set(Hovering, false);
  }
  short code = keyCode;
  emit KeyDown(code, shift);
}

void XPButton::HostKeyPress(short keyAscii) {
  short code = keyAscii;
  emit KeyPress(code);
}

void XPButton::HostKeyUp(short keyCode, short shift) {
  rec_.Input.PressedLook = false;
  short code = keyCode;
  // Space clicks on release, and only if its press was seen here.
  if (keyCode == kVkSpace && rec_.Input.Has(Pressed)) {
    rec_.Input.Set(Pressed, false);
    rec_.Input.LastMouseButton = 1;
    // The order of events depends on the mode: command buttons raise Click before KeyUp, the
    // others KeyUp before Click.
    if (rec_.Props.Mode == ModeCommand) {
      Redraw();
      HostClick();
      emit KeyUp(code, shift);
    } else {
      emit KeyUp(code, shift);
      HostClick();
    }
    return;
  }
  if (IsArrow(keyCode)) {
    // Moving onto an option button with the arrow keys selects it.
    if (rec_.Props.Mode == ModeOption && !rec_.Props.Value) {
      // The arrow's press moved the focus here from elsewhere, so its release is what this button
      // gets to act on.
      rec_.Input.LastMouseButton = 1;
      HostClick();
    }
    return;
  }
  if (keyCode == kVkShift) return;
  emit KeyUp(code, shift);
}

void XPButton::HostGotFocus() {
  // Focus selects an option button only while its group has no selection; if another member is
  // selected, that choice stands.
  if (rec_.Props.Mode == ModeOption && !rec_.Props.Value && !OptionToggle(OptionOperation::AnySelected)) {
    rec_.Input.LastMouseButton = 1;
    HostClick();
  }
}

void XPButton::HostAmbientChanged(const QString& name) {
  if (name.compare(QLatin1String("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
    rec_.Input.Set(ShownAsDefault, rec_.Props.ShowFocusRect && host_->DisplayAsDefault());
    Redraw();
  } else if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
    rec_.Container.BackColor = ResolveColor(host_->AmbientBackColor());
    // The new colour is stored whatever the look, but only oval outlines and the flat hover look
    // are redrawn for it at once.
    if (rec_.Props.IsOval() || rec_.Props.ButtonStyle == StyleFlatHover) Redraw();
  }
}

// ---- Qt events into host notifications ----

void XPButton::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  HostMouseDown(VbButton(e->button()), VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void XPButton::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  // A move has no button of its own, so the buttons held down are passed instead.
  HostMouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const short button = VbButton(e->button());
  HostMouseUp(button, VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
  // A left double click arrives as press, release, double click, release. The first release has
  // already clicked, so the second stops here.
  if (releaseEndsDoubleClick_) {
    releaseEndsDoubleClick_ = false;
    return;
  }
  // Releasing outside the button cancels the click, though MouseUp has been raised.
  if (button == 1 && rect().contains(p.toPoint())) HostClick();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    mousePressEvent(e);
    return;
  }
  // Set before any event is raised, so it already holds if a handler lets the release in.
  releaseEndsDoubleClick_ = true;
  HostDoubleClick();
}

void XPButton::keyPressEvent(QKeyEvent* e) {
  const short vk = VirtualKey(e->key());
  HostKeyDown(vk, VbShift(e->modifiers()));
  const QString text = e->text();
  // Keys without text, such as the F keys, raise no KeyPress.
  if (!text.isEmpty() && !IsArrow(vk)) HostKeyPress(static_cast<short>(text.at(0).unicode()));
}

void XPButton::keyReleaseEvent(QKeyEvent* e) {
  // Without this, a held space bar would click again at each repeat.
  if (e->isAutoRepeat()) return;
  HostKeyUp(VirtualKey(e->key()), VbShift(e->modifiers()));
}

void XPButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Refreshes the default look before HostGotFocus, which may select the button and raise Click.
  HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
  HostGotFocus();
}

void XPButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
}

}  // namespace calvox::controls

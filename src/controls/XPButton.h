#pragma once
#include <QTimer>
#include <QWidget>
#include <memory>

#include "controls/ButtonPainter.h"
#include "controls/ButtonRecord.h"
#include "controls/ControlHost.h"
#include "controls/PropertyBag.h"
#include "platform/gdi/Surface.h"

class QMimeData;

namespace calvox::controls {

// The owner-drawn button: a command button, check box or option button in eight looks
// and seven outlines, drawn pixel by pixel into an off-screen surface and persisted in its
// host form's property store. It knows nothing of the program around it.
//
// One class, a file per concern: XPButton.cpp the properties and the lifecycle,
// XPButtonInput.cpp the input, XPButtonDrawing.cpp the surface and the window shape,
// XPButtonDragDrop.cpp drag and drop, OptionGroup.cpp the option group.
class XPButton : public QWidget {
  Q_OBJECT

 public:
  explicit XPButton(QWidget* parent = nullptr);
  ~XPButton() override;

  // The host of this button; by default a FormHost over the widget and its parent.
  ControlHost& Host() const { return *host_; }
  void SetHost(std::unique_ptr<ControlHost> host);

  // Lifecycle run by the host: a new button, or one re-created from saved settings.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // properties. The setters of the enumerated ones take the property's number, as the host
  // and the form file give it, and refuse one that names no value.
  ButtonLook ButtonStyle() const { return rec_.Props.ButtonStyle; }
  void SetButtonStyle(int style);
  ButtonMode Mode() const { return rec_.Props.Mode; }
  void SetMode(int mode);
  bool value() const { return rec_.Props.Value; }
  void SetValue(bool value);
  QString caption() const { return rec_.Props.Caption; }
  void SetCaption(const QString& caption);
  CaptionAlignment CaptionAlign() const { return rec_.Props.CaptionAlign; }
  void SetCaptionAlign(int align);
  CaptionEffect CaptionStyle() const { return rec_.Props.CaptionStyle; }
  void SetCaptionStyle(int style);
  ButtonOutline ButtonShape() const { return rec_.Props.ButtonShape; }
  void SetButtonShape(int shape);
  const Picture& picture() const { return rec_.Props.Picture; }
  void SetPicture(const Picture& picture);
  PictureAlignment PictureAlign() const { return rec_.Props.PictureAlign; }
  void SetPictureAlign(int align);
  bool Enabled() const { return host_->Enabled(); }
  void SetEnabled(bool enabled);
  bool ShowFocusRect() const { return rec_.Props.ShowFocusRect; }
  void SetShowFocusRect(bool show);
  int PictureSize();
  void SetPictureSize(int size);
  int MousePointer() const { return host_->MousePointer(); }
  void SetMousePointer(int pointer);
  Picture MouseIcon() const { return host_->MouseIcon(); }
  // False (and the host's reason shown at design time) when the host refuses the picture.
  bool SetMouseIcon(const Picture& icon);
  QFont Font() const { return host_->Font(); }
  void SetFont(const QFont& font);
  int FontStyle() const;
  void SetFontStyle(int bits);
  ColorRef ForeColor() const { return host_->ForeColor(); }
  void SetForeColor(ColorRef color);
  ColorRef BackColor() const { return rec_.Props.BackColor; }
  void SetBackColor(ColorRef color);
  ColorRef GradientColor() const { return rec_.Props.GradientColor; }
  void SetGradientColor(ColorRef color);
  GradientDirection GradientMode() const { return rec_.Props.GradientMode; }
  void SetGradientMode(int mode);
  bool ResetDefaultColors() const { return false; }
  void SetResetDefaultColors(bool reset);
  HoverLocks HoverColorLocks() const { return rec_.Props.HoverColorLocks; }
  void SetHoverColorLocks(int locks);
  ColorRef HoverForeColor() const { return rec_.Props.HoverForeColor; }
  void SetHoverForeColor(ColorRef color);
  ColorRef HoverBackColor() const { return rec_.Props.HoverBackColor; }
  void SetHoverBackColor(ColorRef color);
  std::uintptr_t hDC() const;
  std::uintptr_t hwnd() const;
  void Refresh() { Redraw(); }
  // Starts a drag from the button: OLEStartDrag lets the form fill the data and the allowed
  // effects (1 copy, 2 move), OLEGiveFeedback follows the target's answer, OLECompleteDrag
  // reports the effect that happened.
  void OLEDrag();
  void DelayDrawing(bool delay);
  bool DrawingDelayed() const { return drawingDelayed_; }

  // The access key derived from the caption (empty: none).
  QString AccessKey() const { return accessKey_; }

  // Shows the button in a state without the input that leads to it (a designer's preview:
  // no timer runs, no event is raised). flags are StateFlags bits.
  void PreviewState(std::uint8_t flags, bool hoverTracking, bool pressedLook);

  // The record and surface, for the designer and for tests.
  const ButtonRecord& Record() const { return rec_; }
  const platform::gdi::Surface& DrawingSurface() const { return surface_; }

  // Drawing.
  void Redraw();
  void ResizeSequence();

  // Host notifications; the Qt event handlers below translate into these. Buttons are
  // 1 left, 2 right, 4 middle; shift bits are 1 Shift, 2 Ctrl, 4 Alt; key codes are the
  // platform's virtual keys.
  void HostMouseDown(short button, short shift, float x, float y);
  void HostMouseMove(short button, short shift, float x, float y);
  void HostMouseUp(short button, short shift, float x, float y);
  void HostClick();
  void HostDoubleClick();
  void HostAccessKeyPress(int key);
  void HostKeyDown(short keyCode, short shift);
  void HostKeyPress(short keyAscii);
  void HostKeyUp(short keyCode, short shift);
  void HostGotFocus();
  void HostAmbientChanged(const QString& name);

  // The option group kept on the container. Whatever the operation, a selected button
  // clears the others of its group; AnySelected answers whether any member is selected.
  enum class OptionOperation { Remove, Add, ClearOthers, AnySelected };
  bool OptionToggle(OptionOperation operation);
  // Whether the hover timer runs (while the pointer is tracked), for tests.
  bool HoverTimerRunning() const { return hoverTimer_.isActive(); }

  QSize sizeHint() const override { return {73, 25}; }

 signals:
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void KeyDown(short& KeyCode, short Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short Shift);
  void MouseOnButton(bool OnButton);
  void Click();
  void DoubleClick(short Button);
  void OLECompleteDrag(int& Effect);
  void OLEDragDrop(const QMimeData* Data, int& Effect, short Button, short Shift, float x, float y);
  void OLEDragOver(const QMimeData* Data, int& Effect, short Button, short Shift, float x, float y, short State);
  void OLEGiveFeedback(int& Effect, bool& DefaultCursors);
  void OLESetData(QMimeData* Data, short& DataFormat);
  void OLEStartDrag(QMimeData* Data, int& AllowedEffects);

 protected:
  // painting and geometry
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // mouse
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // keyboard and focus
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // drag and drop, passed through
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Notify(const char* key) { host_->PropertyChanged(QLatin1String(key)); }
  void Message(const QString& text, const QString& title = QString());
  void Relayout();
  void BuildShapeRegion();
  void PrepareSurface();
  void BuildDrawingFont();
  void ReadPictureInfo();
  void Render();
  PaintHost PaintHostNow() const;
  QWidget* ContainerWindow() const;
  void Terminate();
  // Run by the hover timer: notices the pointer has left.
  void LeaveCheck();

  std::unique_ptr<ControlHost> host_;
  ButtonRecord rec_;
  platform::gdi::Surface surface_;
  QString accessKey_;
  bool layoutHeld_ = false;              // a layout of the caption that waits for the font queries
  bool surfaceFresh_ = false;            // the surface already shows the current state
  bool releaseEndsDoubleClick_ = false;  // the release after a double click raises no click
  bool terminated_ = false;
  bool drawingDelayed_ = false;  // redraws wait until the drawing is released
  // Ticks while the pointer is tracked over the button, since no leave event is sure to come
  // when the pointer moves fast onto another window.
  QTimer hoverTimer_{this};
};

}  // namespace calvox::controls

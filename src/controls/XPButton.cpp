#include "controls/XPButton.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "controls/FormHost.h"
#include "controls/modZkTimer.h"
#include "platform/Twips.h"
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
constexpr int kCustomPointer = 99;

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

bool IsArrow(short vk) { return vk >= kVkLeft && vk <= kVkDown; }

short VbButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

short VbButtons(Qt::MouseButtons b) {
  short out = 0;
  if (b & Qt::LeftButton) out |= 1;
  if (b & Qt::RightButton) out |= 2;
  if (b & Qt::MiddleButton) out |= 4;
  return out;
}

short VbShift(Qt::KeyboardModifiers m) {
  short out = 0;
  if (m & Qt::ShiftModifier) out |= 1;
  if (m & Qt::ControlModifier) out |= 2;
  if (m & Qt::AltModifier) out |= 4;
  return out;
}

short VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    return static_cast<short>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<short>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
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

// The character after the last "&" that is not part of a doubled "&&", scanning from the
// end; nullopt when the caption has no such "&", an empty text for an "&" at the very end.
std::optional<QString> AccessKeyOf(const QString& caption) {
  for (int i = static_cast<int>(caption.size()) - 1; i >= 0; --i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (i > 0 && caption[i - 1] == QLatin1Char('&')) {
      --i;  // a literal "&": go on left of the pair
      continue;
    }
    return i + 1 < caption.size() ? QString(caption[i + 1]) : QString();
  }
  return std::nullopt;
}

const QString kMsgCommandValue = QStringLiteral("This property is not applicable for command button modes.");
const QString kMsgCenterOnly = QStringLiteral("When button images are aligned top/bottom center, ") +
                               QLatin1Char('\n') + QStringLiteral("button captions can only be center aligned");
const QString kMsgFocusRect =
    QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, ") +
    QLatin1Char('\n') + QStringLiteral("but will not appear when the form is running.");
const QString kMouseIconTitle = QStringLiteral("Select .ico Or .cur Files Only");

bool InRange(qint64 v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

XPButton::XPButton(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  host_ = std::make_unique<FormHost>(this);
  InitProperties();
}

XPButton::~XPButton() { Terminate(); }

void XPButton::SetHost(std::unique_ptr<ControlHost> host) {
  if (host) host_ = std::move(host);
}

void XPButton::Message(const QString& text, const QString& title) {
  if (!host_->UserMode()) host_->ShowMessage(text, title);
}

QWidget* XPButton::ContainerWindow() const {
  if (QWidget* w = gdi::WindowFromHandleText(rec_.ContainerHandle)) return w;
  return parentWidget();
}

// ---- lifecycle ----

void XPButton::InitProperties() {
  const bool wasOption = rec_.Mode == ModeOption;
  if (wasOption) OptionToggle(-1);
  rec_ = ButtonRecord();
  rec_.ContainerHandle = QString::number(gdi::WindowHandle(host_->Container()));
  rec_.Caption = host_->DisplayName();
  rec_.CaptionAlign = AlignCenter;
  rec_.ShowFocusRect = true;
  rec_.HoverForeColor = gdi::kSysButtonText;
  rec_.HoverBackColor = gdi::kSysButtonFace;
  rec_.ContainerBackColor = ResolveColor(host_->AmbientBackColor());
  rec_.BackColor = gdi::kSysButtonFace;
  BuildDrawingFont();
  DeriveColors(rec_);
  Notify("Caption");
  Notify("CapAlign");
  Notify("Focus");
  Notify("cFHover");
  Notify("cBHover");
  ResizeSequence();
}

void XPButton::WriteProperties(PropertyBag& bag) const {
  bag.WriteText(QStringLiteral("Caption"), rec_.Caption, QString());
  bag.WriteInteger(QStringLiteral("CapAlign"), rec_.CaptionAlign, AlignCenter);
  bag.WriteInteger(QStringLiteral("BackStyle"), rec_.ButtonStyle, 0);
  bag.WriteInteger(QStringLiteral("Shape"), rec_.ButtonShape, 0);
  bag.WriteFont(QStringLiteral("Font"), host_->Font());
  bag.WriteColor(QStringLiteral("cFore"), host_->ForeColor(), gdi::kSysButtonText);
  bag.WriteColor(QStringLiteral("cFHover"), rec_.HoverForeColor, gdi::kSysButtonText);
  bag.WriteColor(QStringLiteral("cBhover"), rec_.HoverBackColor, rec_.BackColor);
  bag.WriteBool(QStringLiteral("Focus"), rec_.ShowFocusRect, true);
  bag.WriteInteger(QStringLiteral("LockHover"), rec_.HoverColorLocks, 0);
  bag.WriteColor(QStringLiteral("cGradient"), rec_.GradientColor, gdi::kSysButtonFace);
  bag.WriteInteger(QStringLiteral("Gradient"), rec_.GradientMode, 0);
  bag.WriteInteger(QStringLiteral("CapStyle"), rec_.CaptionStyle, 0);
  bag.WriteInteger(QStringLiteral("Mode"), rec_.Mode);
  bag.WriteBool(QStringLiteral("Value"), rec_.Value);
  bag.WriteInteger(QStringLiteral("ImgAlign"), rec_.PictureAlign, 0);
  bag.WritePicture(QStringLiteral("Image"), rec_.Picture);
  bag.WriteInteger(QStringLiteral("ImgSize"), rec_.PicturePixels, 16);
  bag.WriteBool(QStringLiteral("Enabled"), host_->Enabled(), true);
  bag.WriteColor(QStringLiteral("cBack"), rec_.BackColor);
  bag.WriteInteger(QStringLiteral("mPointer"), static_cast<std::int16_t>(host_->MousePointer()), 0);
  bag.WritePicture(QStringLiteral("mIcon"), host_->MouseIcon());
}

void XPButton::ReadProperties(const PropertyBag& bag) {
  if (rec_.Mode == ModeOption) OptionToggle(-1);
  rec_ = ButtonRecord();
  rec_.ContainerHandle = QString::number(gdi::WindowHandle(host_->Container()));
  rec_.ContainerBackColor = ResolveColor(host_->AmbientBackColor());
  rec_.DelayDrawing = true;

  // An enumeration out of its range is refused as its setter refuses it: the default stays.
  auto ranged = [&](const char* key, int lo, int hi, int def) {
    const qint64 v = bag.ReadInteger(QLatin1String(key), def);
    return InRange(v, lo, hi) ? static_cast<int>(v) : def;
  };
  const QString caption = bag.ReadText(QStringLiteral("Caption"), QString());
  rec_.Caption = caption;
  rec_.CaptionAlign = ranged("CapAlign", 0, 2, AlignCenter);
  rec_.ButtonStyle = ranged("BackStyle", 0, 7, 0);
  rec_.ButtonShape = ranged("Shape", 0, 6, 0);
  rec_.GradientMode = ranged("Gradient", 0, 4, 0);
  rec_.GradientColor = bag.ReadColor(QStringLiteral("cGradient"), gdi::kSysButtonFace);
  host_->SetForeColor(bag.ReadColor(QStringLiteral("cFore"), gdi::kSysButtonText));
  host_->SetFont(bag.ReadFont(QStringLiteral("Font"), host_->Font()));
  rec_.ShowFocusRect = bag.ReadBool(QStringLiteral("Focus"), true);
  rec_.Mode = ranged("Mode", 0, 2, ModeCommand);
  // A command button is never checked, whatever the file says.
  rec_.Value = rec_.Mode != ModeCommand && bag.ReadBool(QStringLiteral("Value"), false);
  rec_.Picture = bag.ReadPicture(QStringLiteral("Image"));
  {
    // Sizes other than the five codes are drawn as given; nonsense falls back to 16.
    const qint64 size = bag.ReadInteger(QStringLiteral("ImgSize"), 16);
    rec_.PicturePixels = static_cast<std::int16_t>(InRange(size, 0, 1024) ? size : 16);
  }
  rec_.PictureAlign = ranged("ImgAlign", 0, 5, 0);
  rec_.HoverForeColor = bag.ReadColor(QStringLiteral("cFHover"), gdi::kSysButtonText);
  host_->SetEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
  rec_.BackColor = bag.ReadColor(QStringLiteral("cBack"), rec_.ContainerBackColor);
  rec_.HoverBackColor = bag.ReadColor(QStringLiteral("cBHover"), rec_.BackColor);
  rec_.HoverColorLocks = ranged("LockHover", 0, 3, 0);
  rec_.CaptionStyle = ranged("CapStyle", 0, 2, 0);

  SetMouseIcon(bag.ReadPicture(QStringLiteral("mIcon")));
  SetMousePointer(static_cast<int>(bag.ReadInteger(QStringLiteral("mPointer"), 0)));

  ReadPictureInfo();
  BuildDrawingFont();
  DeriveColors(rec_);
  SetCaption(caption);
  if (rec_.Mode == ModeOption) OptionToggle(1);
  rec_.DelayDrawing = false;
  ResizeSequence();
}

void XPButton::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  if (rec_.HoverTracking) gdi::KillWindowTimer(this, modZkTimer::kHoverTimerId);
  rec_.HoverTracking = false;
  // The registry must never lead to a destroyed button.
  if (rec_.Mode == ModeOption) {
    const bool selected = rec_.Value;
    rec_.Value = false;  // leaving clears nobody
    OptionToggle(-1);
    rec_.Value = selected;
  }
  rec_.OvalClip.reset();
  surface_.ReleaseBitmap();
}

// ---- properties ----

void XPButton::SetButtonStyle(int style) {
  if (!InRange(style, 0, 7)) return;
  rec_.ButtonStyle = style;
  BuildShapeRegion();
  Relayout();
  DeriveColors(rec_);
  Redraw();
  Notify("BackStyle");
}

void XPButton::SetMode(int mode) {
  if (!InRange(mode, 0, 2)) return;
  if (rec_.Mode == ModeOption && mode != ModeOption) OptionToggle(-1);
  const bool entering = mode == ModeOption && rec_.Mode != ModeOption;
  if (mode == ModeCommand && rec_.Mode != ModeCommand) rec_.Value = false;
  rec_.Mode = mode;
  if (entering) OptionToggle(1);
  Redraw();
  Notify("Mode");
}

void XPButton::SetValue(bool value) {
  if (value && rec_.Mode == ModeCommand) {
    Message(kMsgCommandValue);
    return;
  }
  rec_.Value = value;
  if (value && rec_.Mode == ModeOption) OptionToggle(0);
  Redraw();
  Notify("Value");
}

void XPButton::SetCaption(const QString& caption) {
  // A caption without an access key also drops the key of an earlier caption: a stale
  // Alt shortcut would click a button that no longer shows it.
  const std::optional<QString> key = AccessKeyOf(caption);
  accessKey_ = key.value_or(QString());
  host_->SetAccessKeys(accessKey_);
  rec_.Caption = caption;
  Relayout();
  Redraw();
  Notify("Caption");
}

void XPButton::SetCaptionAlign(int align) {
  if (!InRange(align, 0, 2)) return;
  if (align != AlignCenter &&
      (rec_.PictureAlign == PictureTopCenter || rec_.PictureAlign == PictureBottomCenter) &&
      rec_.HasPicture() && rec_.PicturePixels > 0) {
    Message(kMsgCenterOnly);
    return;
  }
  rec_.CaptionAlign = align;
  Relayout();
  Redraw();
  Notify("CapAlign");
}

void XPButton::SetCaptionStyle(int style) {
  if (!InRange(style, 0, 2)) return;
  rec_.CaptionStyle = style;
  Notify("CapStyle");
  if (!rec_.Caption.isEmpty()) {
    Relayout();
    Redraw();
  }
}

void XPButton::SetButtonShape(int shape) {
  if (!InRange(shape, 0, 6)) return;
  rec_.ButtonShape = shape;
  if (shape == ShapeSlantBoth) rec_.CaptionAlign = AlignCenter;
  rec_.DelayDrawing = false;
  ResizeSequence();
  Notify("Shape");
}

void XPButton::SetPicture(const Picture& picture) {
  rec_.Picture = picture;
  if (rec_.PicturePixels == 0) rec_.PicturePixels = 16;
  ReadPictureInfo();
  Relayout();
  Redraw();
  Notify("Image");
}

void XPButton::SetPictureAlign(int align) {
  if (!InRange(align, 0, 5)) return;
  rec_.PictureAlign = align;
  if (align == PictureTopCenter || align == PictureBottomCenter) SetCaptionAlign(AlignCenter);
  Relayout();
  Redraw();
  Notify("ImgAlign");
}

void XPButton::SetEnabled(bool enabled) {
  const bool changed = host_->Enabled() != enabled;
  host_->SetEnabled(enabled);
  if (changed) {
    if (rec_.ButtonStyle == StyleLavender && rec_.Mode == ModeCommand) {
      // Look 3 trims its corners only while enabled.
      rec_.DelayDrawing = true;
      BuildShapeRegion();
      rec_.DelayDrawing = false;
      Relayout();
    }
    Redraw();
  }
  Notify("Enabled");
}

void XPButton::SetShowFocusRect(bool show) {
  rec_.ShowFocusRect = show;
  if (rec_.Has(ShownAsDefault)) {
    if (host_->UserMode()) {
      rec_.Set(ShownAsDefault, false);
      Redraw();
    } else {
      Message(kMsgFocusRect);
    }
  } else {
    Redraw();
  }
  Notify("Focus");
}

int XPButton::PictureSize() {
  if (rec_.PicturePixels == 0) rec_.PicturePixels = 16;
  // The inverse of the setter's (code + 2) x 8: 16 pixels are code 0, 48 are code 4.
  return rec_.PicturePixels / 8 - 2;
}

void XPButton::SetPictureSize(int size) {
  if (!InRange(size, 0, 4)) return;
  rec_.PicturePixels = static_cast<std::int16_t>((size + 2) * 8);
  Relayout();
  Redraw();
  Notify("ImgSize");
}

void XPButton::SetMousePointer(int pointer) {
  host_->SetMousePointer(pointer);
  Notify("mPointer");
}

bool XPButton::SetMouseIcon(const Picture& icon) {
  const QString error = host_->SetMouseIcon(icon);
  if (!error.isEmpty()) {
    Message(error, kMouseIconTitle);
    return false;
  }
  if (!icon.IsNone()) {
    host_->SetMousePointer(kCustomPointer);
    Notify("mIcon");
  }
  return true;
}

void XPButton::SetFont(const QFont& font) {
  host_->SetFont(font);
  BuildDrawingFont();
  Relayout();
  Redraw();
  Notify("Font");
}

int XPButton::FontStyle() const {
  const QFont f = host_->Font();
  return (f.bold() ? 2 : 0) | (f.italic() ? 4 : 0) | (f.underline() ? 8 : 0);
}

void XPButton::SetFontStyle(int bits) {
  QFont f = host_->Font();
  f.setBold((bits & 2) != 0);
  f.setItalic((bits & 4) != 0);
  f.setUnderline((bits & 8) != 0);
  host_->SetFont(f);
  BuildDrawingFont();
  Relayout();
  Notify("Font");
  Redraw();
}

void XPButton::SetForeColor(ColorRef color) {
  if (color == host_->ForeColor()) return;
  host_->SetForeColor(color);
  if (rec_.HoverColorLocks == LockNone || rec_.HoverColorLocks == LockHoverBack) SetHoverForeColor(color);
  rec_.DelayDrawing = false;
  Redraw();
  Notify("cFore");
}

void XPButton::SetBackColor(ColorRef color) {
  rec_.BackColor = ResolveColor(color);
  if (rec_.HoverColorLocks == LockNone || rec_.HoverColorLocks == LockHoverFore)
    SetHoverBackColor(rec_.GradientMode != GradientNone ? rec_.GradientColor : color);
  DeriveColors(rec_);
  Redraw();
  Notify("cBack");
}

void XPButton::SetGradientColor(ColorRef color) {
  if ((rec_.HoverColorLocks == LockNone || rec_.HoverColorLocks == LockHoverFore) && rec_.GradientMode > 0)
    rec_.HoverBackColor = color;
  rec_.GradientColor = color;
  DeriveColors(rec_);
  if (rec_.GradientMode != GradientNone) Redraw();
  Notify("cGradient");
}

void XPButton::SetGradientMode(int mode) {
  if (!InRange(mode, 0, 4)) return;
  rec_.GradientMode = mode;
  if (rec_.HoverColorLocks == LockNone || rec_.HoverColorLocks == LockHoverFore) {
    rec_.HoverBackColor = mode == GradientNone ? rec_.BackColor : rec_.GradientColor;
    DeriveColors(rec_);
  }
  Redraw();
  Notify("Gradient");
}

void XPButton::SetResetDefaultColors(bool reset) {
  if (!reset || host_->UserMode()) return;
  rec_.DelayDrawing = true;
  rec_.BackColor = gdi::kSysButtonFace;
  SetForeColor(gdi::kSysButtonText);
  SetGradientColor(gdi::kSysButtonFace);
  SetGradientMode(GradientNone);
  SetHoverColorLocks(LockNone);
  DeriveColors(rec_);
  DelayDrawing(false);
  Notify("cGradient");
  Notify("cBack");
}

void XPButton::SetHoverColorLocks(int locks) {
  rec_.HoverColorLocks = locks;
  if (locks == LockNone || locks == LockHoverFore) {
    rec_.HoverBackColor = rec_.GradientMode != GradientNone ? rec_.GradientColor : rec_.BackColor;
    Notify("cBHover");
  }
  if (locks == LockNone || locks == LockHoverBack) {
    rec_.HoverForeColor = host_->ForeColor();
    Notify("cFHover");
  }
  DeriveColors(rec_);
  Notify("LockHover");
}

void XPButton::SetHoverForeColor(ColorRef color) {
  if (color == rec_.HoverForeColor) return;
  rec_.HoverForeColor = color;
  Notify("cFHover");
  if (color != host_->ForeColor()) {
    if (rec_.HoverColorLocks == LockNone) rec_.HoverColorLocks = LockHoverFore;
    else if (rec_.HoverColorLocks == LockHoverBack) rec_.HoverColorLocks = LockBoth;
    Notify("cFHover");
  }
}

void XPButton::SetHoverBackColor(ColorRef color) {
  if (color == rec_.HoverBackColor) return;
  rec_.HoverBackColor = color;
  if (color != rec_.BackColor) {
    if (rec_.HoverColorLocks == LockNone) rec_.HoverColorLocks = LockHoverBack;
    else if (rec_.HoverColorLocks == LockHoverFore) rec_.HoverColorLocks = LockBoth;
  }
  DeriveColors(rec_);
  Notify("cBHover");
}

void XPButton::PreviewState(std::uint8_t flags, bool hoverTracking, bool pressedLook) {
  rec_.StateFlags = flags;
  rec_.HoverTracking = hoverTracking;
  rec_.PressedLook = pressedLook;
  Redraw();
}

std::uintptr_t XPButton::hDC() const { return reinterpret_cast<std::uintptr_t>(&surface_); }
std::uintptr_t XPButton::hwnd() const { return gdi::WindowHandle(this); }

void XPButton::DelayDrawing(bool delay) {
  rec_.DelayDrawing = delay;
  if (!delay) Redraw();
}

// ---- drawing ----

void XPButton::BuildDrawingFont() {
  const QFont host = host_->Font();
  const double points = host.pointSizeF() > 0 ? host.pointSizeF() : (host.pixelSize() > 0 ? host.pixelSize() * 0.75 : 9.0);
  // Height in pixels as twips per pixel give it (a character height, not a cell height).
  const int pixels = static_cast<int>(points * 20.0 / platform::TwipsPerPixel);
  QFont f = host;
  if (f.family().size() > 31) f.setFamily(f.family().left(31));
  f.setPixelSize(std::max(pixels, 1));
  // The surface's pixels are exact: no grey edges from smoothing.
  f.setStyleStrategy(QFont::NoAntialias);
  surface_.SetFont(f);
}

void XPButton::ReadPictureInfo() {
  if (rec_.Picture.IsNone()) {
    rec_.PictureWidth = rec_.PictureHeight = 0;
    return;
  }
  rec_.PictureKind = rec_.Picture.kind;
  rec_.PictureWidth = rec_.Picture.Width();
  rec_.PictureHeight = rec_.Picture.Height();
}

void XPButton::Relayout() { LayoutCaptionAndPicture(rec_, width(), height(), true, surface_); }

void XPButton::BuildShapeRegion() {
  int W = width();
  const int H = height();
  const int wanted = SlantWidenedWidth(rec_.ButtonShape, W, H);
  if (wanted != W) {
    rec_.DelayDrawing = true;
    resize(wanted, H);
    W = width();
    rec_.DelayDrawing = false;
  }
  const gdi::Region region = controls::BuildShapeRegion(rec_, W, H, host_->Enabled());
  surface_.ClearClip();
  gdi::SetWindowRegion(this, region);
}

void XPButton::PrepareSurface() {
  if (!surface_.HasBitmap() || surface_.Width() != width() || surface_.Height() != height()) {
    surface_.SelectBitmap(width(), height());
    BuildDrawingFont();
  }
}

void XPButton::ResizeSequence() {
  if (rec_.DelayDrawing) return;
  BuildShapeRegion();
  surface_.ReleaseBitmap();
  PrepareSurface();
  Relayout();
  Redraw();
}

PaintHost XPButton::PaintHostNow() const {
  PaintHost h;
  h.Enabled = host_->Enabled();
  h.ForeColor = host_->ForeColor();
  h.UserMode = host_->UserMode();
  h.ScreenWidth = gdi::ScreenWidthPixels(this);
  h.ScreenHeight = gdi::ScreenHeightPixels(this);
  return h;
}

void XPButton::Render() {
  if (width() <= 0 || height() <= 0) return;
  PrepareSurface();
  PaintButton(rec_, PaintHostNow(), surface_);
}

void XPButton::Redraw() {
  if (rec_.DelayDrawing) return;
  Render();
  surfaceFresh_ = true;
  update();
}

void XPButton::paintEvent(QPaintEvent*) {
  rec_.DelayDrawing = false;
  if (surface_.Width() != width() || surface_.Height() != height()) ResizeSequence();
  if (!surfaceFresh_) Render();
  surfaceFresh_ = false;
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

void XPButton::resizeEvent(QResizeEvent*) { ResizeSequence(); }

void XPButton::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange: Redraw(); break;
    case QEvent::PaletteChange: HostAmbientChanged(QStringLiteral("BackColor")); break;
    default: break;
  }
  QWidget::changeEvent(event);
}

// ---- input ----

void XPButton::HostMouseDown(short button, short shift, float x, float y) {
  rec_.LastMouseButton = button;
  if (button == 1) {
    rec_.Set(Pressed, true);
    rec_.PressedLook = true;
    rec_.DelayDrawing = false;
    Redraw();
    gdi::SetCapture(this);
  }
  emit MouseDown(button, shift, x, y);
}

void XPButton::HostMouseMove(short button, short shift, float x, float y) {
  // The edge itself still counts as inside.
  const bool outside = x < 0 || y < 0 || x > width() || y > height();
  if (!rec_.HoverTracking && !outside) {
    try {
      rec_.Set(Hovering, true);
      emit MouseOnButton(true);
      gdi::SetWindowPropObject(this, "zk_ClassID", this);
      gdi::SetWindowProp(this, "zk_TimerID", modZkTimer::kHoverTimerId);
      if (gdi::SetWindowTimer(this, modZkTimer::kHoverTimerId, modZkTimer::kHoverPeriodMs, &modZkTimer::TimerProc))
        rec_.HoverTracking = true;
      rec_.DelayDrawing = false;
      if (button == 1) rec_.PressedLook = true;
      Redraw();
    } catch (...) {
      // A failed hover start leaves the button as it was; the move is still reported.
    }
  }
  emit MouseMove(button, shift, x, y);
}

void XPButton::LeaveCheck(int timerId) {
  if (gdi::WindowFromPoint(gdi::CursorPos()) == this) return;
  gdi::KillWindowTimer(this, timerId);
  rec_.Set(Hovering, false);
  rec_.HoverTracking = false;
  rec_.DelayDrawing = false;
  emit MouseOnButton(false);
  rec_.PressedLook = false;
  Redraw();
}

void XPButton::HostMouseUp(short button, short shift, float x, float y) {
  rec_.PressedLook = false;
  if (button == 1) {
    gdi::ReleaseCapture(this);
    rec_.Set(Pressed, false);
    rec_.DelayDrawing = false;
    if (rec_.Mode == ModeCommand) Redraw();
  }
  emit MouseUp(button, shift, x, y);
  rec_.LastMouseButton = button;
}

void XPButton::HostClick() {
  if (rec_.LastMouseButton != 1) return;
  if (rec_.Mode != ModeCommand) {
    if (rec_.Mode == ModeOption && rec_.Value) return;
    SetValue(!rec_.Value);
  }
  emit Click();
}

void XPButton::HostDoubleClick() {
  const QPoint p = mapFromGlobal(gdi::CursorPos());
  const float x = static_cast<float>(p.x()), y = static_cast<float>(p.y());
  emit DoubleClick(rec_.LastMouseButton);
  if (rec_.LastMouseButton == 1) {
    // The second press of a double click looks and reports like a press.
    HostMouseDown(1, 0, x, y);
    rec_.LastMouseButton = -1;
  } else {
    emit MouseDown(1, 0, x, y);
  }
}

void XPButton::HostAccessKeyPress(int key) {
  if (key == kVkReturn || key == kVkEscape) {
    // Default and cancel keys only click command buttons.
    if (rec_.Mode != ModeCommand) return;
  } else if (!rec_.Has(ShownAsDefault)) {
    Redraw();
  }
  rec_.LastMouseButton = 1;
  HostClick();
}

void XPButton::HostKeyDown(short keyCode, short shift) {
  if (IsArrow(keyCode)) {
    // Swallowed: the container moves the focus.
    gdi::PostKeyDown(ContainerWindow(), keyCode, ArrowKeyData(keyCode));
    return;
  }
  if (keyCode == kVkSpace && !rec_.Has(Pressed)) {
    rec_.Set(Hovering, true);
    rec_.Set(Pressed, true);
    rec_.PressedLook = true;
    Redraw();
    if (!rec_.HoverTracking) rec_.Set(Hovering, false);
  }
  short code = keyCode;
  emit KeyDown(code, shift);
}

void XPButton::HostKeyPress(short keyAscii) {
  short code = keyAscii;
  emit KeyPress(code);
}

void XPButton::HostKeyUp(short keyCode, short shift) {
  rec_.PressedLook = false;
  short code = keyCode;
  if (keyCode == kVkSpace && rec_.Has(Pressed)) {
    rec_.Set(Pressed, false);
    rec_.LastMouseButton = 1;
    if (rec_.Mode == ModeCommand) {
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
    if (rec_.Mode == ModeOption && !rec_.Value) {
      rec_.LastMouseButton = 1;
      HostClick();
    }
    return;
  }
  if (keyCode == kVkShift) return;
  emit KeyUp(code, shift);
}

void XPButton::HostGotFocus() {
  if (rec_.Mode == ModeOption && !rec_.Value && !OptionToggle(2)) {
    rec_.LastMouseButton = 1;
    HostClick();
  }
}

void XPButton::HostAmbientChanged(const QString& name) {
  try {
    if (name.compare(QLatin1String("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
      rec_.Set(ShownAsDefault, rec_.ShowFocusRect && host_->DisplayAsDefault());
      Redraw();
    } else if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
      rec_.ContainerBackColor = ResolveColor(host_->AmbientBackColor());
      if (rec_.IsOval() || rec_.ButtonStyle == StyleFlatHover) Redraw();
    }
  } catch (...) {
    // Ambient changes never fail the host.
  }
}

bool XPButton::OptionToggle(int operation) {
  QWidget* container = ContainerWindow();
  if (container == nullptr) return false;
  auto name = [](int i) { return QByteArray("zk_Obj") + QByteArray::number(i); };
  const int n = std::max(0, gdi::GetWindowProp(container, "zk_OptCount").toInt());

  // Entries whose button is gone are dropped first, so none is ever reached.
  QList<XPButton*> group;
  for (int i = 1; i <= n; ++i)
    if (auto* b = qobject_cast<XPButton*>(gdi::GetWindowPropObject(container, name(i).constData()))) group << b;
  auto store = [&] {
    for (int i = 1; i <= std::max<int>(n, static_cast<int>(group.size())); ++i)
      gdi::RemoveWindowProp(container, name(i).constData());
    for (int i = 0; i < group.size(); ++i) gdi::SetWindowPropObject(container, name(i + 1).constData(), group[i]);
    if (group.isEmpty()) gdi::RemoveWindowProp(container, "zk_OptCount");
    else gdi::SetWindowProp(container, "zk_OptCount", static_cast<int>(group.size()));
  };
  if (group.size() != n) store();

  if ((operation == 1 || !group.isEmpty()) && rec_.Value) {
    const QList<XPButton*> others = group;
    for (XPButton* b : others)
      if (b != this && b->rec_.Value) b->SetValue(false);
  }
  switch (operation) {
    case 1:
      if (!group.contains(this)) {
        group << this;
        store();
      }
      return false;
    case -1:
      if (group.removeAll(this) > 0) {
        gdi::RemoveWindowProp(container, name(static_cast<int>(group.size()) + 1).constData());
        store();
      }
      return false;
    case 2:
      for (XPButton* b : group)
        if (b->rec_.Value) return true;
      return false;
    default:
      return false;
  }
}

// ---- Qt events into host notifications ----

void XPButton::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  HostMouseDown(VbButton(e->button()), VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void XPButton::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  HostMouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const short button = VbButton(e->button());
  HostMouseUp(button, VbShift(e->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
  if (releaseEndsDoubleClick_) {
    releaseEndsDoubleClick_ = false;
    return;
  }
  if (button == 1 && rect().contains(p.toPoint())) HostClick();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    mousePressEvent(e);
    return;
  }
  releaseEndsDoubleClick_ = true;
  HostDoubleClick();
}

void XPButton::keyPressEvent(QKeyEvent* e) {
  const short vk = VirtualKey(e->key());
  HostKeyDown(vk, VbShift(e->modifiers()));
  const QString text = e->text();
  if (!text.isEmpty() && !IsArrow(vk)) HostKeyPress(static_cast<short>(text.at(0).unicode()));
}

void XPButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  HostKeyUp(VirtualKey(e->key()), VbShift(e->modifiers()));
}

void XPButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
  HostGotFocus();
}

void XPButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  HostAmbientChanged(QStringLiteral("DisplayAsDefault"));
}

void XPButton::OLEDrag() {
  auto* data = new QMimeData;
  int allowed = 1 | 2;
  emit OLEStartDrag(data, allowed);
  Qt::DropActions actions;
  if (allowed & 1) actions |= Qt::CopyAction;
  if (allowed & 2) actions |= Qt::MoveAction;
  if (actions == Qt::IgnoreAction) {
    delete data;
    int none = 0;
    emit OLECompleteDrag(none);
    return;
  }
  QDrag drag(this);
  drag.setMimeData(data);
  connect(&drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
    int effect = action == Qt::CopyAction ? 1 : action == Qt::MoveAction ? 2 : 0;
    bool defaultCursors = true;
    emit OLEGiveFeedback(effect, defaultCursors);
  });
  const Qt::DropAction done = drag.exec(actions);
  int effect = done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : 0;
  emit OLECompleteDrag(effect);
}

void XPButton::dragEnterEvent(QDragEnterEvent* e) {
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragOver(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()), 0);
  if (effect != 0) e->acceptProposedAction();
}

void XPButton::dragMoveEvent(QDragMoveEvent* e) {
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragOver(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()), 2);
  if (effect != 0) e->acceptProposedAction();
  else e->ignore();
}

void XPButton::dragLeaveEvent(QDragLeaveEvent*) {
  int effect = 0;
  emit OLEDragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, 1);
}

void XPButton::dropEvent(QDropEvent* e) {
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragDrop(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
  if (effect != 0) e->acceptProposedAction();
}

}  // namespace calvox::controls

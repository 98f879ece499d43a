// XPButton's properties: construction, the lifecycle the host runs (new, loaded, saved,
// destroyed) and every property setter with its side effects. Input, drawing, the option
// group and drag and drop are in files of their own.
#include "controls/XPButton.h"

#include "controls/ButtonColours.h"
#include "controls/FormHost.h"
#include "controls/modZkTimer.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;
using gdi::ResolveColor;

namespace {

constexpr int kCustomPointer = 99;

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

void XPButton::ReadPictureInfo() {
  if (rec_.Picture.IsNone()) {
    rec_.PictureWidth = rec_.PictureHeight = 0;
    return;
  }
  rec_.PictureKind = rec_.Picture.kind;
  rec_.PictureWidth = rec_.Picture.Width();
  rec_.PictureHeight = rec_.Picture.Height();
}

}  // namespace calvox::controls

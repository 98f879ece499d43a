// XPButton's properties: construction, the lifecycle the host runs (new, loaded, saved,
// destroyed) and every property setter with its side effects. Input, drawing, the option
// group and drag and drop are in files of their own.
#include "controls/XPButton.h"

#include "controls/ButtonColours.h"
#include "controls/FormHost.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;
using gdi::ResolveColor;

namespace {

// The pointer number SetMouseIcon hands to the host once it has accepted an icon.
constexpr int kCustomPointer = 99;
// How often the hover timer looks whether the pointer has left.
constexpr int kHoverPeriodMs = 50;

// The character after the last "&" that is not part of a doubled "&&", scanning from the
// end; nullopt when the caption has no such "&", an empty text for an "&" at the very end.
std::optional<QString> AccessKeyOf(const QString& caption) {
  // Going from the right makes the last single ampersand win: "&Save E&xit" gives x, and "Save &&
  // E&xit" gives x as well. "A&&B" has just a pair, which is stepped over, and gives nullopt.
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

// The picture size codes 0..4 stand for 16, 24, 32, 40 (fill the button) and 48 (fit it)
// pixels.
constexpr int kLargestPictureSizeCode = 4;
// Code 3 gives (3 + 2) * 8 = 40. The formula does not check its argument; SetPictureSize tests the
// range first.
constexpr int PicturePixelsOfCode(int code) { return (code + 2) * 8; }
constexpr std::int16_t kDefaultPicturePixels = 16;
// A size in a form file beyond this is nonsense, not a picture to draw.
constexpr qint64 kMostPicturePixels = 1024;

}  // namespace

// The two attributes tell Qt not to erase the background, so painting has to cover the whole
// widget. Mouse tracking brings move events while no button is held. The host must exist before
// InitProperties, which asks it for the container, the name and the colours. The hover timer is
// set up here but not started.
XPButton::XPButton(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  host_ = std::make_unique<FormHost>(this);
  hoverTimer_.setInterval(kHoverPeriodMs);
  connect(&hoverTimer_, &QTimer::timeout, this, &XPButton::LeaveCheck);
  InitProperties();
}

// Terminate runs its steps once, so a host that has already ended the control does no harm by
// deleting it afterwards.
XPButton::~XPButton() { Terminate(); }

// A null host is ignored, because the rest of the class uses host_ without a test. The settings
// are not read again from the new host; that takes InitProperties or ReadProperties.
void XPButton::SetHost(std::unique_ptr<ControlHost> host) {
  if (host) host_ = std::move(host);
}

// Messages are for the designer. On a running form a refused setting is dropped silently.
void XPButton::Message(const QString& text, const QString& title) {
  if (!host_->UserMode()) host_->ShowMessage(text, title);
}

// The container is stored as a handle in text form and looked up at each call. When the lookup
// finds no widget the parent serves instead; the result can still be null, and OptionToggle then
// does nothing.
QWidget* XPButton::ContainerWindow() const {
  if (QWidget* w = gdi::WindowFromHandleText(rec_.Container.Handle)) return w;
  return parentWidget();
}

// ---- lifecycle ----

void XPButton::InitProperties() {
  // The button leaves its group before the record is reset, since both the mode and the container
  // handle that lead to the group are lost with it. Left until later, the container would keep an
  // entry for a button that no longer knows it is a member.
  const bool wasOption = rec_.Props.Mode == ModeOption;
  if (wasOption) OptionToggle(OptionOperation::Remove);
  rec_ = ButtonRecord();
  // Must follow the reset and precede anything that calls ContainerWindow.
  rec_.Container.Handle = QString::number(gdi::WindowHandle(host_->Container()));
  rec_.Props.Caption = host_->DisplayName();
  rec_.Props.CaptionAlign = AlignCenter;
  rec_.Props.ShowFocusRect = true;
  rec_.Props.HoverForeColor = gdi::kSysButtonText;
  rec_.Props.HoverBackColor = gdi::kSysButtonFace;
  rec_.Container.BackColor = ResolveColor(host_->AmbientBackColor());
  rec_.Props.BackColor = gdi::kSysButtonFace;
  BuildDrawingFont();
  // The derived colours are computed from the record, so this follows the last colour assignment
  // above.
  DeriveColors(rec_);
  Notify("Caption");
  Notify("CapAlign");
  Notify("Focus");
  Notify("cFHover");
  Notify("cBHover");
  ResizeSequence();
}

// A value equal to its default is left out, so each default given here has to match the one
// ReadProperties falls back on; changing one side alone would alter forms already saved. Keys are
// matched without regard to case, which is why cBhover here is found as cBHover there.
void XPButton::WriteProperties(PropertyBag& bag) const {
  bag.WriteText(QStringLiteral("Caption"), rec_.Props.Caption, QString());
  bag.WriteInteger(QStringLiteral("CapAlign"), rec_.Props.CaptionAlign, AlignCenter);
  bag.WriteInteger(QStringLiteral("BackStyle"), rec_.Props.ButtonStyle, 0);
  bag.WriteInteger(QStringLiteral("Shape"), rec_.Props.ButtonShape, 0);
  bag.WriteFont(QStringLiteral("Font"), host_->Font());
  bag.WriteColor(QStringLiteral("cFore"), host_->ForeColor(), gdi::kSysButtonText);
  bag.WriteColor(QStringLiteral("cFHover"), rec_.Props.HoverForeColor, gdi::kSysButtonText);
  // The default is the button's own background and not a fixed colour: a hover colour that merely
  // equals it is left out, and ReadProperties restores it from cBack.
  bag.WriteColor(QStringLiteral("cBhover"), rec_.Props.HoverBackColor, rec_.Props.BackColor);
  bag.WriteBool(QStringLiteral("Focus"), rec_.Props.ShowFocusRect, true);
  bag.WriteInteger(QStringLiteral("LockHover"), rec_.Props.HoverColorLocks, 0);
  bag.WriteColor(QStringLiteral("cGradient"), rec_.Props.GradientColor, gdi::kSysButtonFace);
  bag.WriteInteger(QStringLiteral("Gradient"), rec_.Props.GradientMode, 0);
  bag.WriteInteger(QStringLiteral("CapStyle"), rec_.Props.CaptionStyle, 0);
  bag.WriteInteger(QStringLiteral("Mode"), rec_.Props.Mode);
  bag.WriteBool(QStringLiteral("Value"), rec_.Props.Value);
  bag.WriteInteger(QStringLiteral("ImgAlign"), rec_.Props.PictureAlign, 0);
  bag.WritePicture(QStringLiteral("Image"), rec_.Props.Picture);
  bag.WriteInteger(QStringLiteral("ImgSize"), rec_.Props.PicturePixels, 16);
  bag.WriteBool(QStringLiteral("Enabled"), host_->Enabled(), true);
  // Written without a default, because a missing cBack is read as the container's background,
  // which may differ from the button's colour.
  bag.WriteColor(QStringLiteral("cBack"), rec_.Props.BackColor);
  bag.WriteInteger(QStringLiteral("mPointer"), static_cast<std::int16_t>(host_->MousePointer()), 0);
  bag.WritePicture(QStringLiteral("mIcon"), host_->MouseIcon());
}

// Rebuilds the whole record from the bag. Most values go straight into the record, because the
// setters have side effects: SetForeColor, for one, would move the hover colour and could disturb
// the saved locks. The drawing delay is held from here until just before the final ResizeSequence.
void XPButton::ReadProperties(const PropertyBag& bag) {
  // Done while the old mode and container handle are still in the record, as in InitProperties.
  if (rec_.Props.Mode == ModeOption) OptionToggle(OptionOperation::Remove);
  rec_ = ButtonRecord();
  rec_.Container.Handle = QString::number(gdi::WindowHandle(host_->Container()));
  rec_.Container.BackColor = ResolveColor(host_->AmbientBackColor());
  drawingDelayed_ = true;

  // An enumeration out of its range is refused as its setter refuses it: the default stays.
  auto ranged = [&]<typename E>(const char* key, E def) {
    return EnumOf<E>(bag.ReadInteger(QLatin1String(key), def)).value_or(def);
  };
  const QString caption = bag.ReadText(QStringLiteral("Caption"), QString());
  rec_.Props.Caption = caption;
  rec_.Props.CaptionAlign = ranged("CapAlign", AlignCenter);
  rec_.Props.ButtonStyle = ranged("BackStyle", StyleClassic);
  rec_.Props.ButtonShape = ranged("Shape", ShapeRectangle);
  rec_.Props.GradientMode = ranged("Gradient", GradientNone);
  rec_.Props.GradientColor = bag.ReadColor(QStringLiteral("cGradient"), gdi::kSysButtonFace);
  // Goes to the host and not through SetForeColor, so the hover text colour read further down does
  // not depend on this one.
  host_->SetForeColor(bag.ReadColor(QStringLiteral("cFore"), gdi::kSysButtonText));
  host_->SetFont(bag.ReadFont(QStringLiteral("Font"), host_->Font()));
  rec_.Props.ShowFocusRect = bag.ReadBool(QStringLiteral("Focus"), true);
  rec_.Props.Mode = ranged("Mode", ModeCommand);
  // A command button is never checked, whatever the file says.
  rec_.Props.Value = rec_.Props.Mode != ModeCommand && bag.ReadBool(QStringLiteral("Value"), false);
  rec_.Props.Picture = bag.ReadPicture(QStringLiteral("Image"));
  {
    // Sizes other than the five codes are drawn as given; nonsense falls back to 16.
    const qint64 size = bag.ReadInteger(QStringLiteral("ImgSize"), kDefaultPicturePixels);
    // The range is tested before the cast to 16 bits, where 65568 would otherwise wrap to 32. Zero
    // passes and is kept; SetPicture and PictureSize later replace it with 16.
    rec_.Props.PicturePixels =
        size >= 0 && size <= kMostPicturePixels ? static_cast<std::int16_t>(size) : kDefaultPicturePixels;
  }
  rec_.Props.PictureAlign = ranged("ImgAlign", PictureLeftEdge);
  rec_.Props.HoverForeColor = bag.ReadColor(QStringLiteral("cFHover"), gdi::kSysButtonText);
  host_->SetEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
  // Has to come before the hover background, whose default is this colour.
  rec_.Props.BackColor = bag.ReadColor(QStringLiteral("cBack"), rec_.Container.BackColor);
  rec_.Props.HoverBackColor = bag.ReadColor(QStringLiteral("cBHover"), rec_.Props.BackColor);
  rec_.Props.HoverColorLocks = ranged("LockHover", LockNone);
  rec_.Props.CaptionStyle = ranged("CapStyle", CaptionFlat);

  // The icon comes before the pointer number, because accepting an icon switches the pointer to
  // the custom one; the saved number then has the last word.
  SetMouseIcon(bag.ReadPicture(QStringLiteral("mIcon")));
  SetMousePointer(static_cast<int>(bag.ReadInteger(QStringLiteral("mPointer"), 0)));

  // The picture's kind and size are derived data that the reset cleared, so they are taken again
  // before SetCaption lays the button out.
  ReadPictureInfo();
  BuildDrawingFont();
  DeriveColors(rec_);
  // The caption is already in the record; this call adds what the setter does besides, above all
  // registering the access key with the host.
  SetCaption(caption);
  // Joining waits until the value and the container are known. A button loaded as selected clears
  // the others of its group here, so of several selected ones in a file the last to load stays
  // selected.
  if (rec_.Props.Mode == ModeOption) OptionToggle(OptionOperation::Add);
  drawingDelayed_ = false;
  ResizeSequence();
}

// May be called by the host and again by the destructor; the flag makes the second call do
// nothing. The timer is stopped first so that LeaveCheck is not called on a button that is ending.
void XPButton::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  hoverTimer_.stop();
  rec_.Input.HoverTracking = false;
  // The registry must never lead to a destroyed button.
  if (rec_.Props.Mode == ModeOption) {
    const bool selected = rec_.Props.Value;
    // OptionToggle clears the other members whenever the button it is called on is selected, even
    // for a removal. Hiding the value during the call prevents that, and it is put back
    // afterwards.
    rec_.Props.Value = false;  // leaving clears nobody
    OptionToggle(OptionOperation::Remove);
    rec_.Props.Value = selected;
  }
  rec_.Derived.OvalClip.reset();
  surface_.ReleaseBitmap();
}

// ---- properties ----

void XPButton::SetButtonStyle(int style) {
  // A number outside the enumeration is ignored without a message or notification; the other
  // enumeration setters here do the same.
  const std::optional<ButtonLook> look = EnumOf<ButtonLook>(style);
  if (!look) return;
  rec_.Props.ButtonStyle = *look;
  BuildShapeRegion();
  Relayout();
  DeriveColors(rec_);
  Redraw();
  Notify("BackStyle");
}

// Keeps the group registry in step with the mode. The button leaves the group under its old mode
// and joins under its new one; setting option mode again does neither. A checked button that
// becomes an option button stays selected and clears the others as it joins.
void XPButton::SetMode(int number) {
  const std::optional<ButtonMode> given = EnumOf<ButtonMode>(number);
  if (!given) return;
  const ButtonMode mode = *given;
  if (rec_.Props.Mode == ModeOption && mode != ModeOption) OptionToggle(OptionOperation::Remove);
  // Worked out before the mode is stored, since afterwards the old mode could no longer be told
  // from the new one.
  const bool entering = mode == ModeOption && rec_.Props.Mode != ModeOption;
  // A command button holds no value, the same rule that SetValue and ReadProperties keep.
  if (mode == ModeCommand && rec_.Props.Mode != ModeCommand) rec_.Props.Value = false;
  rec_.Props.Mode = mode;
  if (entering) OptionToggle(OptionOperation::Add);
  Redraw();
  Notify("Mode");
}

// Selecting an option button makes OptionToggle call SetValue(false) on the other selected
// members. Those calls carry false, so they do not reach ClearOthers themselves and the chain ends
// after one level.
void XPButton::SetValue(bool value) {
  if (value && rec_.Props.Mode == ModeCommand) {
    Message(kMsgCommandValue);
    return;
  }
  // Stored before the group is told, because OptionToggle clears the others only when it finds
  // this button selected.
  rec_.Props.Value = value;
  if (value && rec_.Props.Mode == ModeOption) OptionToggle(OptionOperation::ClearOthers);
  Redraw();
  Notify("Value");
}

void XPButton::SetCaption(const QString& caption) {
  // A caption without an access key also drops the key of an earlier caption: a stale
  // Alt shortcut would click a button that no longer shows it.
  const std::optional<QString> key = AccessKeyOf(caption);
  // No access key and an ampersand at the very end both come out as empty text here.
  accessKey_ = key.value_or(QString());
  host_->SetAccessKeys(accessKey_);
  rec_.Props.Caption = caption;
  Relayout();
  Redraw();
  Notify("Caption");
}

void XPButton::SetCaptionAlign(int number) {
  const std::optional<CaptionAlignment> align = EnumOf<CaptionAlignment>(number);
  if (!align) return;
  // Left or right alignment is refused while a picture is really shown above or below the caption.
  // Without a picture, or with a size of 0 pixels, the choice is accepted.
  if (*align != AlignCenter &&
      (rec_.Props.PictureAlign == PictureTopCenter || rec_.Props.PictureAlign == PictureBottomCenter) &&
      rec_.Derived.HasPicture() && rec_.Props.PicturePixels > 0) {
    Message(kMsgCenterOnly);
    return;
  }
  rec_.Props.CaptionAlign = *align;
  Relayout();
  Redraw();
  Notify("CapAlign");
}

void XPButton::SetCaptionStyle(int number) {
  const std::optional<CaptionEffect> style = EnumOf<CaptionEffect>(number);
  if (!style) return;
  rec_.Props.CaptionStyle = *style;
  Notify("CapStyle");
  // An empty caption has no text for the effect to change, so layout and drawing are skipped; the
  // notification is sent either way.
  if (!rec_.Props.Caption.isEmpty()) {
    Relayout();
    Redraw();
  }
}

void XPButton::SetButtonShape(int number) {
  const std::optional<ButtonOutline> shape = EnumOf<ButtonOutline>(number);
  if (!shape) return;
  rec_.Props.ButtonShape = *shape;
  // This outline takes centred captions alone, so the alignment is overwritten and the earlier one
  // is not remembered.
  if (*shape == ShapeSlantBoth) rec_.Props.CaptionAlign = AlignCenter;
  // Ends any drawing delay that is in force, so the new outline shows at once.
  drawingDelayed_ = false;
  ResizeSequence();
  Notify("Shape");
}

void XPButton::SetPicture(const Picture& picture) {
  rec_.Props.Picture = picture;
  // A size of 0 would leave the new picture without any extent, so it becomes 16.
  if (rec_.Props.PicturePixels == 0) rec_.Props.PicturePixels = kDefaultPicturePixels;
  // The derived width and height must describe the new picture before the layout runs.
  ReadPictureInfo();
  Relayout();
  Redraw();
  Notify("Image");
}

void XPButton::SetPictureAlign(int number) {
  const std::optional<PictureAlignment> align = EnumOf<PictureAlignment>(number);
  if (!align) return;
  rec_.Props.PictureAlign = *align;
  // The picture's place is stored first. Centring is the one alignment SetCaptionAlign accepts
  // with a picture at top or bottom centre, so this call is not refused.
  if (*align == PictureTopCenter || *align == PictureBottomCenter) SetCaptionAlign(AlignCenter);
  Relayout();
  Redraw();
  Notify("ImgAlign");
}

void XPButton::SetEnabled(bool enabled) {
  // Read before the host is told, or the comparison would find no difference. An unchanged state
  // skips the region and the redraw but still notifies.
  const bool changed = host_->Enabled() != enabled;
  host_->SetEnabled(enabled);
  if (changed) {
    if (rec_.Props.ButtonStyle == StyleLavender && rec_.Props.Mode == ModeCommand) {
      // Look 3 trims its corners only while enabled.
      drawingDelayed_ = true;
      BuildShapeRegion();
      drawingDelayed_ = false;
      Relayout();
    }
    Redraw();
  }
  Notify("Enabled");
}

// The setting is stored in every case; what follows depends on whether the button is shown as the
// default. On a running form that mark is dropped and the button redrawn. In design mode a message
// explains the rule and nothing is redrawn.
void XPButton::SetShowFocusRect(bool show) {
  rec_.Props.ShowFocusRect = show;
  if (rec_.Input.Has(ShownAsDefault)) {
    if (host_->UserMode()) {
      rec_.Input.Set(ShownAsDefault, false);
      Redraw();
    } else {
      Message(kMsgFocusRect);
    }
  } else {
    Redraw();
  }
  Notify("Focus");
}

// Not const, because reading a size of 0 first turns it into 16. Sizes that came from a form file
// and match no code are divided as whole numbers: 20 / 8 - 2 = 0, the same code as 16 pixels.
int XPButton::PictureSize() {
  if (rec_.Props.PicturePixels == 0) rec_.Props.PicturePixels = kDefaultPicturePixels;
  // The inverse of PicturePixelsOfCode: 16 pixels are code 0, 48 are code 4.
  return rec_.Props.PicturePixels / 8 - 2;
}

void XPButton::SetPictureSize(int size) {
  if (size < 0 || size > kLargestPictureSizeCode) return;
  rec_.Props.PicturePixels = static_cast<std::int16_t>(PicturePixelsOfCode(size));
  Relayout();
  Redraw();
  Notify("ImgSize");
}

void XPButton::SetMousePointer(int pointer) {
  host_->SetMousePointer(pointer);
  Notify("mPointer");
}

// The host answers with an error text, and empty text means that it took the icon. On an error the
// pointer number stays as it was and the result is false. Passing no picture succeeds without
// touching the pointer number or notifying.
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
  // The drawing font is rebuilt from the host's font before layout and drawing, so neither works
  // with the old one.
  BuildDrawingFont();
  Relayout();
  Redraw();
  Notify("Font");
}

// Packs three flags into one number, 2 for bold, 4 for italic and 8 for underline: bold and
// underlined gives 2 + 8 = 10.
int XPButton::FontStyle() const {
  const QFont f = host_->Font();
  return (f.bold() ? 2 : 0) | (f.italic() ? 4 : 0) | (f.underline() ? 8 : 0);
}

// Sets all three flags from the number, so a bit left out switches its style off: 4 gives italic
// alone and 0 clears the three. Other bits are ignored, and family and size stay.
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
  // The host must have the new colour before the hover colour follows it. SetHoverForeColor
  // compares against the host's colour and locks the hover colour when the two differ, so the
  // opposite order would lock a colour that was just meant to follow.
  host_->SetForeColor(color);
  if (rec_.Props.HoverColorLocks == LockNone || rec_.Props.HoverColorLocks == LockHoverBack) SetHoverForeColor(color);
  drawingDelayed_ = false;
  Redraw();
  Notify("cFore");
}

void XPButton::SetBackColor(ColorRef color) {
  rec_.Props.BackColor = ResolveColor(color);
  // The hover background follows unless it is locked, which leaves the states LockNone and
  // LockHoverFore. While a gradient is on it follows the gradient's colour instead of the
  // background.
  if (rec_.Props.HoverColorLocks == LockNone || rec_.Props.HoverColorLocks == LockHoverFore)
    SetHoverBackColor(rec_.Props.GradientMode != GradientNone ? rec_.Props.GradientColor : color);
  DeriveColors(rec_);
  Redraw();
  Notify("cBack");
}

void XPButton::SetGradientColor(ColorRef color) {
  // The hover colour is set directly and not through SetHoverBackColor, which would lock it for
  // differing from the background.
  if ((rec_.Props.HoverColorLocks == LockNone || rec_.Props.HoverColorLocks == LockHoverFore) &&
      rec_.Props.GradientMode != GradientNone)
    rec_.Props.HoverBackColor = color;
  rec_.Props.GradientColor = color;
  DeriveColors(rec_);
  // Without a gradient the colour is stored for later and nothing visible changes.
  if (rec_.Props.GradientMode != GradientNone) Redraw();
  Notify("cGradient");
}

void XPButton::SetGradientMode(int number) {
  const std::optional<GradientDirection> given = EnumOf<GradientDirection>(number);
  if (!given) return;
  const GradientDirection mode = *given;
  rec_.Props.GradientMode = mode;
  // An unlocked hover background switches between the plain and the gradient colour along with the
  // mode. It is assigned directly so that following does not turn into a lock.
  if (rec_.Props.HoverColorLocks == LockNone || rec_.Props.HoverColorLocks == LockHoverFore) {
    rec_.Props.HoverBackColor = mode == GradientNone ? rec_.Props.BackColor : rec_.Props.GradientColor;
    DeriveColors(rec_);
  }
  Redraw();
  Notify("Gradient");
}

// Works as an action more than a property: true resets the colours in design mode, while false, or
// any call on a running form, does nothing.
void XPButton::SetResetDefaultColors(bool reset) {
  if (!reset || host_->UserMode()) return;
  drawingDelayed_ = true;
  rec_.Props.BackColor = gdi::kSysButtonFace;
  SetForeColor(gdi::kSysButtonText);
  SetGradientColor(gdi::kSysButtonFace);
  SetGradientMode(GradientNone);
  // Comes after the other colours and the gradient mode, because unlocking copies the current text
  // and background colours into the hover colours.
  SetHoverColorLocks(LockNone);
  DeriveColors(rec_);
  DelayDrawing(false);
  Notify("cGradient");
  Notify("cBack");
}

// A hover colour that the new state leaves unlocked at once takes the ordinary colour it follows;
// a locked one keeps its value. LockHoverFore therefore resets the background half, LockHoverBack
// the text half and LockBoth neither.
void XPButton::SetHoverColorLocks(int number) {
  const std::optional<HoverLocks> given = EnumOf<HoverLocks>(number);
  if (!given) return;
  const HoverLocks locks = *given;
  rec_.Props.HoverColorLocks = locks;
  if (locks == LockNone || locks == LockHoverFore) {
    rec_.Props.HoverBackColor =
        rec_.Props.GradientMode != GradientNone ? rec_.Props.GradientColor : rec_.Props.BackColor;
    Notify("cBHover");
  }
  if (locks == LockNone || locks == LockHoverBack) {
    rec_.Props.HoverForeColor = host_->ForeColor();
    Notify("cFHover");
  }
  DeriveColors(rec_);
  Notify("LockHover");
}

// Choosing a hover text colour other than the normal one locks it, so later changes of the text
// colour leave it alone. The lock is added to an existing one: LockNone becomes LockHoverFore and
// LockHoverBack becomes LockBoth. Choosing the normal colour does not remove a lock.
void XPButton::SetHoverForeColor(ColorRef color) {
  if (color == rec_.Props.HoverForeColor) return;
  rec_.Props.HoverForeColor = color;
  Notify("cFHover");
  if (color != host_->ForeColor()) {
    if (rec_.Props.HoverColorLocks == LockNone)
      rec_.Props.HoverColorLocks = LockHoverFore;
    else if (rec_.Props.HoverColorLocks == LockHoverBack)
      rec_.Props.HoverColorLocks = LockBoth;
    Notify("cFHover");
  }
}

void XPButton::SetHoverBackColor(ColorRef color) {
  if (color == rec_.Props.HoverBackColor) return;
  rec_.Props.HoverBackColor = color;
  // The background counterpart of the rule in SetHoverForeColor: a colour unlike the button's
  // background adds the background lock, so LockNone becomes LockHoverBack and LockHoverFore
  // becomes LockBoth.
  if (color != rec_.Props.BackColor) {
    if (rec_.Props.HoverColorLocks == LockNone)
      rec_.Props.HoverColorLocks = LockHoverBack;
    else if (rec_.Props.HoverColorLocks == LockHoverFore)
      rec_.Props.HoverColorLocks = LockBoth;
  }
  DeriveColors(rec_);
  Notify("cBHover");
}

// Overwrites the whole input state to show a given look. It sets the tracking flag without
// starting the hover timer.
void XPButton::PreviewState(std::uint8_t flags, bool hoverTracking, bool pressedLook) {
  rec_.Input.StateFlags = flags;
  rec_.Input.HoverTracking = hoverTracking;
  rec_.Input.PressedLook = pressedLook;
  Redraw();
}

// The number is the address of the button's own drawing surface, not a device context of the
// system, and it means nothing once the button is gone.
std::uintptr_t XPButton::hDC() const { return reinterpret_cast<std::uintptr_t>(&surface_); }
std::uintptr_t XPButton::hwnd() const { return gdi::WindowHandle(this); }

// Ending the delay redraws even when none was in force, so changes made in the meantime become
// visible.
void XPButton::DelayDrawing(bool delay) {
  drawingDelayed_ = delay;
  if (!delay) Redraw();
}

// Copies the picture's kind and size into the derived part of the record, so it has to run after
// every change of the picture. With no picture the sizes become 0 and the kind keeps its last
// value.
void XPButton::ReadPictureInfo() {
  if (rec_.Props.Picture.IsNone()) {
    rec_.Derived.PictureWidth = rec_.Derived.PictureHeight = 0;
    return;
  }
  rec_.Derived.PictureKind = rec_.Props.Picture.kind;
  rec_.Derived.PictureWidth = rec_.Props.Picture.Width();
  rec_.Derived.PictureHeight = rec_.Props.Picture.Height();
}

}  // namespace calvox::controls

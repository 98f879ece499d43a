#include "view/frmMain.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "controls/FormHost.h"
#include "controls/XPButton.h"
#include "platform/Accessibility.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "platform/SystemColors.h"
#include "view/MainLayout.h"
#include "view/QtColours.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

using platform::Alignment;

QColor WindowText() { return platform::SysColor(platform::SystemColor::WindowText); }

QString ObjectName(const layout::Control& row, int index) {
  const QString name = ToQString(row.name);
  return row.IsArray() ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
}

QColor ToQColor(layout::Colour colour) {
  switch (colour.source) {
    case layout::Colour::Source::WindowText: return WindowText();
    case layout::Colour::Source::ButtonFace: return platform::SysColor(platform::SystemColor::ButtonFace);
    case layout::Colour::Source::Rgb: break;
  }
  return palette::ToQColor(colour.rgb);
}

QFont ToQFont(layout::Font font) {
  switch (font.family) {
    case layout::Font::Family::Default: return platform::DefaultFont();
    case layout::Font::Family::SongTi: return platform::Font(QStringLiteral("宋体"), font.points, font.bold);
    case layout::Font::Family::ArialBlack: return platform::Font(QStringLiteral("Arial Black"), font.points, font.bold);
  }
  return platform::DefaultFont();
}

Alignment ToAlignment(layout::Align align) {
  switch (align) {
    case layout::Align::Right: return Alignment::RightJustify;
    case layout::Align::Centre: return Alignment::Center;
    case layout::Align::Left: break;
  }
  return Alignment::LeftJustify;
}

QString PicturePath(const layout::Control& row, int index) {
  QString path = ToQString(row.picture);
  if (row.IsArray()) path.replace(QStringLiteral("%1"), QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
  return path;
}

QPixmap PictureOf(const layout::Control& row, int index) {
  if (row.picture.empty()) return {};
  return platform::ResourcePixmap(PicturePath(row, index));
}

const QString kIcon32 = QStringLiteral(":/pictures/icon-32.png");
const QString kIcon16 = QStringLiteral(":/pictures/icon-16.png");
const QString kHandCursor = QStringLiteral(":/cursors/hand.png");

platform::Label* MakeLabel(QWidget* parent, const layout::Control& row, int index) {
  auto* label = new platform::Label(parent, ToQFont(row.font));
  const layout::Place place = row.PlaceOf(index);
  label->Move(place.left, place.top, place.width, place.height);
  label->SetForeColor(ToQColor(row.fore));
  label->SetBackColor(ToQColor(row.back));
  label->SetAlignment(ToAlignment(row.align));
  label->SetTransparent(row.transparent);
  label->SetCaption(row.numbered ? QString::number(index + 1) : ToQString(row.text));
  label->SetAutoSize(row.auto_size);
  return label;
}

platform::Image* MakeImage(QWidget* parent, const layout::Control& row, int index) {
  auto* image = new platform::Image(parent);
  const layout::Place place = row.PlaceOf(index);
  image->Move(place.left, place.top, place.width, place.height);
  // Read when first drawn or asked for: a hidden image is a store of pictures, of which the
  // window shows one at a time, and the pictures on show are read ahead meanwhile.
  if (!row.picture.empty()) image->SetPicture([&row, index] { return PictureOf(row, index); });
  if (!row.tooltip.empty()) image->SetToolTipText(ToQString(row.tooltip));
  return image;
}

platform::ComboBox* MakeList(QWidget* parent, const layout::Control& row) {
  auto* list = new platform::ComboBox(parent, ToQColor(row.fore), ToQColor(row.back));
  list->Move(row.place.left, row.place.top, row.place.width, row.place.height);
  list->setFont(ToQFont(row.font));
  return list;
}

platform::Frame* MakeFrame(QWidget* parent, const layout::Control& row) {
  auto* frame = new platform::Frame(parent);
  frame->Move(row.place.left, row.place.top, row.place.width, row.place.height);
  frame->SetCaption(ToQString(row.text));
  frame->SetForeColor(ToQColor(row.fore));
  frame->SetBackColor(ToQColor(row.back));
  return frame;
}

platform::PictureBox* MakePictureBox(QWidget* parent, const layout::Control& row) {
  auto* box = new platform::PictureBox(parent);
  box->Move(row.place.left, row.place.top, row.place.width, row.place.height);
  box->SetBackColor(ToQColor(row.back));
  if (!row.picture.empty()) box->SetPicture([&row] { return PictureOf(row, 0); });
  // a hidden picture store never takes the focus
  if (!row.visible) box->setFocusPolicy(Qt::NoFocus);
  return box;
}

platform::Line* MakeLine(QWidget* parent, const layout::Control& row) {
  auto* line = new platform::Line(parent);
  line->SetPoints(row.place.left, row.place.top, row.place.Right(), row.place.Bottom());
  line->SetBorderColor(ToQColor(row.fore));
  return line;
}

}  // namespace

frmMain::frmMain(const platform::Clock& clock, QWidget* parent) : platform::Form(parent) {
  platform::LoadResources();
  setObjectName(QStringLiteral("frmMain"));
  CreateControls();
  NameControlsForScreenReaders();
  // The panel's lines under the festival line, top to bottom.
  panelLines_ = std::make_unique<PanelLines>(*Frame1_, *Label5_);
  holidayMarks_ = new HolidayMarks(cells_, panelLines_->AddLine(QStringLiteral("LabelHoliday")), this);
  almanacLine_ = new AlmanacLine(panelLines_->AddLine(QStringLiteral("LabelAlmanac")), this);
  personalDates_ =
      new PersonalDates(cells_, panelLines_->AddLine(QStringLiteral("LabelPersonalDates")), *Label6_, *this, clock);
  calendarFolder_ = new CalendarFolder(*this, *Label6_);
  connect(personalDates_, &PersonalDates::Changed, calendarFolder_, [this] { calendarFolder_->Bring(false); });
  connect(personalDates_, &PersonalDates::ChangedHere, calendarFolder_, [this] { calendarFolder_->Bring(true); });
  monthView_ = std::make_unique<MonthView>(*this, clock);
  // The context menu's sections, top to bottom; "关于 Calvox" stays last.
  dayMenu_ = new DayMenu(*this, cells_, monthView_->Model());
  AddPersonalDateSection(*dayMenu_, *personalDates_, *this);
  AddCalendarFolderSection(*dayMenu_, *calendarFolder_, *this);
  AddDayOptionSection(*dayMenu_, *monthView_, *this);
  AddHolidaySection(*dayMenu_, *holidayMarks_, *this);
  AddAlmanacSection(*dayMenu_, *almanacLine_, *this);
  AddAboutSection(*dayMenu_, *this);
  // last, once the controls are made; its pictures are read ahead first
  QIcon icon(platform::ResourcePixmap(kIcon32));
  icon.addPixmap(platform::ResourcePixmap(kIcon16));
  setWindowIcon(icon);
}

frmMain::~frmMain() = default;

std::vector<QString> frmMain::PicturesShownFirst() {
  // in the order the form asks for them, each once
  std::vector<QString> paths;
  const auto add = [&paths](const QString& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  };
  // Asked for before the window is on the screen: the hand as the controls are made, the
  // window's icon as the form is done; the rest is drawn at the first expose.
  add(kHandCursor);
  add(kIcon32);
  add(kIcon16);
  for (const layout::Control& row : layout::kControls) {
    // A hidden array is a store of pictures the window shows one at a time, when it needs
    // them; a hidden single picture is the skin's or a look the frame takes on show.
    if (row.picture.empty() || (!row.visible && row.IsArray())) continue;
    for (int i = 0; i < row.count; ++i) add(PicturePath(row, row.IsArray() ? row.first + i : -1));
  }
  return paths;
}

QCursor frmMain::HandCursor() {
  // The fingertip of the drawn hand.
  static const QCursor cursor(platform::ResourcePixmap(kHandCursor), 10, 1);
  return cursor;
}

void frmMain::CreateControls() {
  const auto make_timer = [this](const char* name, int interval, bool one_shot) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->setSingleShot(one_shot);
    return timer;
  };
  Timer4_ = make_timer("Timer4", 100, true);
  Timer9_ = make_timer("Timer9", 50, true);
  Timer1_ = make_timer("Timer1", 1000, false);
  Timer1_->start();
  // The hidden command buttons of the design are plain procedures of the month view.

  // Every control in the table's order, which is also the keyboard's focus order.
  QHash<QString, QWidget*> made;
  std::vector<QWidget*> window_order;  // front first, per parent
  std::vector<QWidget*> frame_order;
  QWidget* frame = nullptr;
  for (const layout::Control& row : layout::kControls) {
    // the table lists Frame1_ before the controls it holds
    QWidget* parent = row.parent == layout::Parent::Frame1 ? frame : this;
    for (int i = 0; i < row.count; ++i) {
      const int index = row.IsArray() ? row.first + i : -1;
      QWidget* widget = nullptr;
      switch (row.kind) {
        case layout::Kind::Label: widget = MakeLabel(parent, row, index); break;
        case layout::Kind::Image: widget = MakeImage(parent, row, index); break;
        case layout::Kind::List: widget = MakeList(parent, row); break;
        case layout::Kind::Frame: widget = frame = MakeFrame(parent, row); break;
        case layout::Kind::PictureBox: widget = MakePictureBox(parent, row); break;
        case layout::Kind::Line: widget = MakeLine(parent, row); break;
        case layout::Kind::Button: widget = CreateXPButton1(row.place); break;
      }
      widget->setObjectName(ObjectName(row, index));
      if (row.hand) widget->setCursor(HandCursor());
      if (!row.visible) widget->setVisible(false);
      (parent == this ? window_order : frame_order).push_back(widget);
      made.insert(widget->objectName(), widget);
    }
  }
  // Later siblings paint over earlier ones: raise from the back so the first listed
  // ends in front.
  for (auto* order : {&window_order, &frame_order})
    for (auto it = order->rbegin(); it != order->rend(); ++it) (*it)->raise();

  // The members by the controls' names; a name the table lacks is a fault of the program.
  const auto take = [&made]<class T>(T*& member, const QString& name) {
    member = qobject_cast<T*>(made.value(name));
    if (!member) qFatal("frmMain: no control %s in the layout", qPrintable(name));
  };
  const auto take_array = [&take]<class T, std::size_t N>(T*(&members)[N], const char* name) {
    for (std::size_t i = 0; i < N; ++i) take(members[i], QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
  };
  take(cboyear_, QStringLiteral("cboyear"));
  take(cbomonth_, QStringLiteral("cbomonth"));
  take(Frame1_, QStringLiteral("Frame1"));
  take(Picture1_, QStringLiteral("Picture1"));
  take(Pmain_, QStringLiteral("Pmain"));
  take(XPButton1_, QStringLiteral("XPButton1"));
  take(Label7_, QStringLiteral("Label7"));
  take(Line1_, QStringLiteral("Line1"));
  take_array(Label2_, "Label2");
  take_array(Label1_, "Label1");
  take_array(lblnumber_, "lblnumber");
  take(Label6_, QStringLiteral("Label6"));
  take(Label10_, QStringLiteral("Label10"));
  take_array(Image1_, "Image1");
  take_array(Image2_, "Image2");
  take(Label13_, QStringLiteral("Label13"));
  take(LbBL_, QStringLiteral("LbBL"));
  take(LbBR_, QStringLiteral("LbBR"));
  take(Imclose_, QStringLiteral("Imclose"));
  take(Immin_, QStringLiteral("Immin"));
  take(Imico_, QStringLiteral("Imico"));
  take(IMBar_, QStringLiteral("IMBar"));
  take(ImMin1_, QStringLiteral("ImMin1"));
  take(ImMin2_, QStringLiteral("ImMin2"));
  take(ImClose2_, QStringLiteral("ImClose2"));
  take(ImClose1_, QStringLiteral("ImClose1"));
  take(Label9_, QStringLiteral("Label9"));
  take(Label14_, QStringLiteral("Label14"));
  take(Label12_, QStringLiteral("Label12"));
  take(Label4_, QStringLiteral("Label4"));
  take(Label11_, QStringLiteral("Label11"));
  take(Label8_, QStringLiteral("Label8"));
  take(Label3_, QStringLiteral("Label3"));
  take(lblday_, QStringLiteral("lblday"));
  take(lbldate_, QStringLiteral("lbldate"));
  take(Label5_, QStringLiteral("Label5"));
  take(Image3_, QStringLiteral("Image3"));

  // A long notice (the day's reminders) stops short of "今天" and the surround that
  // restores its colour, cut with "…"; its tooltip holds all of it.
  Label6_->SetMaxWidth(Label9_->Left() - Label6_->Left());
}

// What a screen reader says of the controls that are not plain lines of text: the pictures
// and strips that only look or drag are left out, the ones that act on a click are buttons.
void frmMain::NameControlsForScreenReaders() {
  using platform::AccessibleKind;
  using platform::SetAccessibleKind;
  for (QWidget* w : std::initializer_list<QWidget*>{Label7_, Label9_, IMBar_, Imico_, ImMin1_, ImMin2_, ImClose1_,
                                                    ImClose2_, Pmain_, Image3_, Line1_}) {
    SetAccessibleKind(w, AccessibleKind::Ignored);
  }
  for (int i = 1; i <= 12; ++i) {
    SetAccessibleKind(Image1_[i], AccessibleKind::Ignored);
    SetAccessibleKind(Image2_[i], AccessibleKind::Ignored);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Imclose_, Immin_, Label10_, LbBL_, LbBR_, XPButton1_})
    SetAccessibleKind(w, AccessibleKind::PushButton);
  Imclose_->setAccessibleName(QStringLiteral("关闭"));
  Immin_->setAccessibleName(QStringLiteral("最小化"));
  if (auto* button = qobject_cast<controls::XPButton*>(XPButton1_)) button->setAccessibleName(button->caption());
  cboyear_->setAccessibleName(QStringLiteral("年"));
  cbomonth_->setAccessibleName(QStringLiteral("月"));
}

// The "程序主页" button. Its click raises XPButton1Click(), which opens the product page.
QWidget* frmMain::CreateXPButton1(const layout::Place& place) {
  // Its settings come from the form's saved file, as the designer left them.
  auto* button = new controls::XPButton(this);
  button->setObjectName(QStringLiteral("XPButton1"));
  button->setGeometry(platform::ToPixels(place.left), platform::ToPixels(place.top), platform::ToPixels(place.width),
                      platform::ToPixels(place.height));
  controls::LoadFromFormFile(*button, QStringLiteral(":/forms/frmMain.frm"), QStringLiteral("XPButton1"));
  connect(button, &controls::XPButton::Click, this, &frmMain::XPButton1Click);
  return button;
}

}  // namespace calvox::view

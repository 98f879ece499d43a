#include "view/frmMain.h"

#include <QHash>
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

QPixmap PictureOf(const layout::Control& row, int index) {
  if (row.picture.empty()) return {};
  QString path = ToQString(row.picture);
  if (row.IsArray()) path.replace(QStringLiteral("%1"), QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
  return platform::ResourcePixmap(path);
}

platform::Label* MakeLabel(QWidget* parent, const layout::Control& row, int index) {
  auto* label = new platform::Label(parent);
  const layout::Place place = row.PlaceOf(index);
  label->Move(place.left, place.top, place.width, place.height);
  label->SetFont(ToQFont(row.font));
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
  if (!row.picture.empty()) image->SetPicture(PictureOf(row, index));
  if (!row.tooltip.empty()) image->SetToolTipText(ToQString(row.tooltip));
  return image;
}

platform::ComboBox* MakeList(QWidget* parent, const layout::Control& row) {
  auto* list = new platform::ComboBox(parent);
  list->Move(row.place.left, row.place.top, row.place.width, row.place.height);
  list->setFont(ToQFont(row.font));
  list->SetForeColor(ToQColor(row.fore));
  list->SetBackColor(ToQColor(row.back));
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
  box->SetPicture(PictureOf(row, 0));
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
  QIcon icon(platform::ResourcePixmap(QStringLiteral(":/pictures/icon-32.png")));
  icon.addPixmap(platform::ResourcePixmap(QStringLiteral(":/pictures/icon-16.png")));
  setWindowIcon(icon);
  CreateControls();
  NameControlsForScreenReaders();
  // The panel's lines under the festival line, top to bottom.
  panelLines = std::make_unique<PanelLines>(*Frame1, *Label5);
  holidayMarks = new HolidayMarks(cells, panelLines->AddLine(QStringLiteral("LabelHoliday")), this);
  almanacLine = new AlmanacLine(panelLines->AddLine(QStringLiteral("LabelAlmanac")), this);
  personalDates =
      new PersonalDates(cells, panelLines->AddLine(QStringLiteral("LabelPersonalDates")), *Label6, *this, clock);
  calendarFolder = new CalendarFolder(*this, *Label6);
  connect(personalDates, &PersonalDates::Changed, calendarFolder, [this] { calendarFolder->Bring(false); });
  connect(personalDates, &PersonalDates::ChangedHere, calendarFolder, [this] { calendarFolder->Bring(true); });
  monthView = std::make_unique<MonthView>(*this, clock);
  // The context menu's sections, top to bottom; "关于 Calvox" stays last.
  dayMenu = new DayMenu(*this, cells, monthView->Model());
  AddPersonalDateSection(*dayMenu, *personalDates, *this);
  AddCalendarFolderSection(*dayMenu, *calendarFolder, *this);
  AddDayOptionSection(*dayMenu, *monthView, *this);
  AddHolidaySection(*dayMenu, *holidayMarks, *this);
  AddAlmanacSection(*dayMenu, *almanacLine, *this);
  AddAboutSection(*dayMenu, *this);
}

frmMain::~frmMain() = default;

QCursor frmMain::HandCursor() {
  // The fingertip of the drawn hand.
  static const QCursor cursor(platform::ResourcePixmap(QStringLiteral(":/cursors/hand.png")), 10, 1);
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
  Timer4 = make_timer("Timer4", 100, true);
  Timer9 = make_timer("Timer9", 50, true);
  Timer1 = make_timer("Timer1", 1000, false);
  Timer1->start();
  // The hidden command buttons of the design are plain procedures of the month view.

  // Every control in the table's order, which is also the keyboard's focus order.
  QHash<QString, QWidget*> made;
  std::vector<QWidget*> window_order;  // front first, per parent
  std::vector<QWidget*> frame_order;
  QWidget* frame = nullptr;
  for (const layout::Control& row : layout::kControls) {
    // the table lists Frame1 before the controls it holds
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
  take(cboyear, QStringLiteral("cboyear"));
  take(cbomonth, QStringLiteral("cbomonth"));
  take(Frame1, QStringLiteral("Frame1"));
  take(Picture1, QStringLiteral("Picture1"));
  take(Pmain, QStringLiteral("Pmain"));
  take(XPButton1, QStringLiteral("XPButton1"));
  take(Label7, QStringLiteral("Label7"));
  take(Line1, QStringLiteral("Line1"));
  take_array(Label2, "Label2");
  take_array(Label1, "Label1");
  take_array(lblnumber, "lblnumber");
  take(Label6, QStringLiteral("Label6"));
  take(Label10, QStringLiteral("Label10"));
  take_array(Image1, "Image1");
  take_array(Image2, "Image2");
  take(Label13, QStringLiteral("Label13"));
  take(LbBL, QStringLiteral("LbBL"));
  take(LbBR, QStringLiteral("LbBR"));
  take(Imclose, QStringLiteral("Imclose"));
  take(Immin, QStringLiteral("Immin"));
  take(Imico, QStringLiteral("Imico"));
  take(IMBar, QStringLiteral("IMBar"));
  take(ImMin1, QStringLiteral("ImMin1"));
  take(ImMin2, QStringLiteral("ImMin2"));
  take(ImClose2, QStringLiteral("ImClose2"));
  take(ImClose1, QStringLiteral("ImClose1"));
  take(Label9, QStringLiteral("Label9"));
  take(Label14, QStringLiteral("Label14"));
  take(Label12, QStringLiteral("Label12"));
  take(Label4, QStringLiteral("Label4"));
  take(Label11, QStringLiteral("Label11"));
  take(Label8, QStringLiteral("Label8"));
  take(Label3, QStringLiteral("Label3"));
  take(lblday, QStringLiteral("lblday"));
  take(lbldate, QStringLiteral("lbldate"));
  take(Label5, QStringLiteral("Label5"));
  take(Image3, QStringLiteral("Image3"));

  // A long notice (the day's reminders) stops short of "今天" and the surround that
  // restores its colour, cut with "…"; its tooltip holds all of it.
  Label6->SetMaxWidth(Label9->Left() - Label6->Left());
}

// What a screen reader says of the controls that are not plain lines of text: the pictures
// and strips that only look or drag are left out, the ones that act on a click are buttons.
void frmMain::NameControlsForScreenReaders() {
  using platform::AccessibleKind;
  using platform::SetAccessibleKind;
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label9, IMBar, Imico, ImMin1, ImMin2, ImClose1, ImClose2,
                                                    Pmain, Image3, Line1}) {
    SetAccessibleKind(w, AccessibleKind::Ignored);
  }
  for (int i = 1; i <= 12; ++i) {
    SetAccessibleKind(Image1[i], AccessibleKind::Ignored);
    SetAccessibleKind(Image2[i], AccessibleKind::Ignored);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Imclose, Immin, Label10, LbBL, LbBR, XPButton1})
    SetAccessibleKind(w, AccessibleKind::PushButton);
  Imclose->setAccessibleName(QStringLiteral("关闭"));
  Immin->setAccessibleName(QStringLiteral("最小化"));
  if (auto* button = qobject_cast<controls::XPButton*>(XPButton1)) button->setAccessibleName(button->caption());
  cboyear->setAccessibleName(QStringLiteral("年"));
  cbomonth->setAccessibleName(QStringLiteral("月"));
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

#include "view/frmMain.h"

#include <vector>

#include "controls/FormHost.h"
#include "engine/DayNumber.h"
#include "controls/XPButton.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "platform/SystemColors.h"

namespace calvox::view {
namespace {

using platform::Alignment;

const QString kSongTi = QStringLiteral("宋体");

QFont SongTi(double points, bool bold) { return platform::Font(kSongTi, points, bold); }

QColor WindowText() { return platform::SysColor(platform::SystemColor::WindowText); }

QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// What a label of the design is made of, in the order the design lists it.
struct LabelLook {
  QString caption;
  QColor fore;
  QFont font;
  Alignment alignment = Alignment::LeftJustify;
  bool transparent = true;
  bool auto_size = false;
  bool hand = false;
};

}  // namespace

frmMain::frmMain(const platform::Clock& clock, QWidget* parent) : platform::Form(parent) {
  platform::LoadResources();
  setObjectName(QStringLiteral("frmMain"));
  QIcon icon(QStringLiteral(":/pictures/icon-32.png"));
  icon.addFile(QStringLiteral(":/pictures/icon-16.png"));
  setWindowIcon(icon);
  CreateControls();
  holidayMarks = new HolidayMarks(*this);
  personalDates = new PersonalDates(*this, clock);
  monthView = std::make_unique<MonthView>(*this, clock);
  // The context menu's sections, top to bottom; "关于 Calvox" stays last.
  dayMenu = new DayMenu(*this);
  AddPersonalDateSection(*dayMenu, *this);
  AddDayOptionSection(*dayMenu, *this);
  AddHolidaySection(*dayMenu, *this);
  AddAboutSection(*dayMenu, *this);
}

frmMain::~frmMain() = default;

QCursor frmMain::HandCursor() {
  // The fingertip of the drawn hand.
  static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 10, 1);
  return cursor;
}

void frmMain::CreateControls() {
  // Widgets of one parent in the design's order, front first; stacked at the end.
  std::vector<QWidget*> window_order;
  std::vector<QWidget*> frame_order;

  const auto make_label = [](QWidget* parent, std::vector<QWidget*>& order, const QString& name, int left, int top,
                             int width, int height, const LabelLook& look) {
    auto* label = new platform::Label(parent);
    label->setObjectName(name);
    label->Move(left, top, width, height);
    label->SetFont(look.font);
    label->SetForeColor(look.fore.isValid() ? look.fore : WindowText());
    label->SetBackColor(Qt::white);
    label->SetAlignment(look.alignment);
    label->SetTransparent(look.transparent);
    label->SetCaption(look.caption);
    label->SetAutoSize(look.auto_size);
    if (look.hand) label->setCursor(HandCursor());
    order.push_back(label);
    return label;
  };
  const auto make_image = [](QWidget* parent, std::vector<QWidget*>& order, const QString& name, int left, int top,
                             int width, int height, const QString& picture) {
    auto* image = new platform::Image(parent);
    image->setObjectName(name);
    image->Move(left, top, width, height);
    if (!picture.isEmpty()) image->SetPicture(QPixmap(picture));
    order.push_back(image);
    return image;
  };
  const auto make_timer = [this](const char* name, int interval, bool one_shot) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->setSingleShot(one_shot);
    return timer;
  };
  const auto make_list = [this, &window_order](const char* name, int left, int top, int width, int height) {
    auto* list = new platform::ComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->Move(left, top, width, height);
    list->setFont(SongTi(10.5, true));
    list->SetForeColor(WindowText());
    list->SetBackColor(QColor(192, 192, 255));
    window_order.push_back(list);
    return list;
  };

  const QFont default_font = platform::DefaultFont();
  const QFont song9_bold = SongTi(9, true);
  const QFont song105_bold = SongTi(10.5, true);
  const QFont song105 = SongTi(10.5, false);
  const QFont song12_bold = SongTi(12, true);

  Timer4 = make_timer("Timer4", 100, true);
  Timer9 = make_timer("Timer9", 50, true);
  // The hidden command buttons of the design are plain procedures of the month view.

  cboyear = make_list("cboyear", 2040, 570, 1095, 330);
  cbomonth = make_list("cbomonth", 3720, 570, 735, 330);

  Frame1 = new platform::Frame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->Move(5520, 600, 2655, 3855);
  Frame1->SetCaption(QStringLiteral("今天信息"));
  Frame1->SetForeColor(QColor(64, 64, 64));
  Frame1->SetBackColor(Qt::white);
  Frame1->SetVisible(false);  // the first detail pass shows it
  window_order.push_back(Frame1);

  Picture1 = new platform::PictureBox(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->Move(7680, 8640, 480, 480);
  Picture1->SetBackColor(QColor(224, 224, 224));
  Picture1->SetPicture(QPixmap(QStringLiteral(":/pictures/icon-32.png")));
  window_order.push_back(Picture1);

  Timer1 = make_timer("Timer1", 1000, false);
  Timer1->start();

  Pmain = new platform::PictureBox(this);
  Pmain->setObjectName(QStringLiteral("Pmain"));
  Pmain->SetBackColor(Qt::white);
  Pmain->SetPicture(QPixmap(QStringLiteral(":/pictures/skin.png")));
  Pmain->Move(-240, 9600, 4065, 3270);  // exactly the skin's 271 x 218 pixels
  Pmain->setFocusPolicy(Qt::NoFocus);
  Pmain->SetVisible(false);
  window_order.push_back(Pmain);

  CreateXPButton1();
  window_order.push_back(XPButton1);

  Label7 = make_label(this, window_order, QStringLiteral("Label7"), 360, 960, 4815, 375, {});

  Line1 = new platform::Line(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->SetPoints(240, 1320, 5040, 1320);
  Line1->SetBorderColor(WindowText());
  window_order.push_back(Line1);

  static const char16_t* const kWeekdays[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
  for (int i = 0; i < 7; ++i) {
    const QColor fore = i == 0 ? QColor(255, 0, 0) : i == 6 ? QColor(0, 128, 0) : WindowText();
    Label2[i] = make_label(this, window_order, Indexed("Label2", i), 240 + 720 * i, 1080, 660, 255,
                           {QString::fromUtf16(kWeekdays[i]), fore, song105_bold, Alignment::Center});
  }
  Label1[0] = make_label(this, window_order, Indexed("Label1", 0), 360, 645, 1680, 255,
                         {QStringLiteral("选择公历日期："), {}, song9_bold, Alignment::RightJustify});
  Label1[1] = make_label(this, window_order, Indexed("Label1", 1), 3120, 645, 480, 255,
                         {QStringLiteral("年"), {}, song9_bold, Alignment::Center});

  const QFont arial_black = platform::Font(QStringLiteral("Arial Black"), 9);
  for (int i = 0; i <= 30; ++i) {
    lblnumber[i] = make_label(this, window_order, Indexed("lblnumber", i), 240 + 720 * (i % 7), 1440 + 540 * (i / 7),
                              660, 240,
                              {QString::number(i + 1), {}, arial_black, Alignment::Center, false, false, true});
  }

  Label6 = make_label(this, window_order, QStringLiteral("Label6"), 240, 4800, 4950, 180,
                      {QString::fromUtf8(engine::kRangeNotice.data(), static_cast<qsizetype>(engine::kRangeNotice.size())), QColor(128, 128, 128),
                       default_font, Alignment::LeftJustify, true, true});
  Label10 = make_label(this, window_order, QStringLiteral("Label10"), 5880, 4680, 585, 255,
                       {QStringLiteral("今天"), QColor(0, 0, 128), song105_bold, Alignment::Center, true, false, true});

  for (int k = 1; k <= 12; ++k) {
    Image1[k] = make_image(this, window_order, Indexed("Image1", k), 240 + 360 * (k - 1), 6240, 300, 300,
                           QStringLiteral(":/pictures/star-%1.png").arg(TwoDigits(k)));
    Image1[k]->SetVisible(false);
  }
  for (int k = 1; k <= 12; ++k) {
    Image2[k] = make_image(this, window_order, Indexed("Image2", k), 240 + 780 * (k - 1), 6600, 750, 750,
                           QStringLiteral(":/pictures/zodiac-%1.png").arg(TwoDigits(k)));
    Image2[k]->SetVisible(false);
  }

  for (int i = 0; i <= 30; ++i) {
    lblnumber[31 + i] =
        make_label(this, window_order, Indexed("lblnumber", 31 + i), 240 + 720 * (i % 7), 1680 + 540 * (i / 7), 660,
                   240, {QString(), {}, default_font, Alignment::Center, false, false, true});
  }

  Label13 = make_label(this, window_order, QStringLiteral("Label13"), 2400, 4290, 2895, 525, {});
  Label1[2] = make_label(this, window_order, Indexed("Label1", 2), 4440, 645, 480, 255,
                         {QStringLiteral("月"), {}, song9_bold, Alignment::Center});
  LbBL = make_label(this, window_order, QStringLiteral("LbBL"), 4080, 10680, 900, 180,
                    {QStringLiteral("左下提示框"), {}, default_font, Alignment::LeftJustify, true, true, true});
  LbBR = make_label(this, window_order, QStringLiteral("LbBR"), 4080, 11040, 900, 180,
                    {QStringLiteral("右下提示框"), {}, default_font, Alignment::RightJustify, true, true, true});

  Imclose = make_image(this, window_order, QStringLiteral("Imclose"), 5400, 120, 255, 240, {});
  Imclose->SetToolTipText(QStringLiteral("关闭"));
  Imclose->setCursor(HandCursor());
  Immin = make_image(this, window_order, QStringLiteral("Immin"), 5040, 120, 255, 240, {});
  Immin->SetToolTipText(QStringLiteral("最小化"));
  Immin->setCursor(HandCursor());
  Imico = make_image(this, window_order, QStringLiteral("Imico"), 240, 120, 240, 240,
                     QStringLiteral(":/pictures/icon-16.png"));
  Imico->SetVisible(false);
  IMBar = make_image(this, window_order, QStringLiteral("IMBar"), 720, 0, 4095, 375, {});
  ImMin1 = make_image(this, window_order, QStringLiteral("ImMin1"), 3960, 9720, 240, 240,
                      QStringLiteral(":/pictures/min-hover.png"));
  ImMin2 = make_image(this, window_order, QStringLiteral("ImMin2"), 4320, 9720, 240, 240,
                      QStringLiteral(":/pictures/min-pressed.png"));
  ImClose2 = make_image(this, window_order, QStringLiteral("ImClose2"), 4320, 10200, 240, 240,
                        QStringLiteral(":/pictures/close-pressed.png"));
  ImClose1 = make_image(this, window_order, QStringLiteral("ImClose1"), 3960, 10200, 240, 240,
                        QStringLiteral(":/pictures/close-hover.png"));
  for (platform::Image* store : {ImMin1, ImMin2, ImClose2, ImClose1}) store->SetVisible(false);

  Label9 = make_label(this, window_order, QStringLiteral("Label9"), 5520, 4440, 1200, 780,
                      {QString(), QColor(0, 0, 255), song105_bold, Alignment::Center});

  // children of Frame1, relative to the frame
  Label14 = make_label(Frame1, frame_order, QStringLiteral("Label14"), 960, 1980, 1695, 255,
                       {QStringLiteral("农历月、日干支"), QColor(192, 0, 0), song105, Alignment::Center});
  Label14->SetVisible(false);
  Label12 = make_label(Frame1, frame_order, QStringLiteral("Label12"), 120, 2340, 2415, 375,
                       {QStringLiteral("节气"), QColor(0, 0, 192), song105_bold, Alignment::Center});
  Image2[0] = make_image(Frame1, frame_order, Indexed("Image2", 0), 165, 1500, 750, 750,
                         QStringLiteral(":/pictures/zodiac-12.png"));
  Image2[0]->SetVisible(false);
  Label4 = make_label(Frame1, frame_order, QStringLiteral("Label4"), 960, 1140, 1575, 375,
                      {QStringLiteral("农历"), QColor(0, 0, 255), song12_bold, Alignment::Center});
  Label4->SetVisible(false);
  Label11 = make_label(Frame1, frame_order, QStringLiteral("Label11"), 120, 1140, 975, 375,
                       {QStringLiteral("农历:"), {}, song12_bold, Alignment::Center});
  Label11->SetVisible(false);
  Label8 = make_label(Frame1, frame_order, QStringLiteral("Label8"), 1680, 720, 855, 255,
                      {QString(), QColor(0, 0, 128), default_font});
  Image1[0] = make_image(Frame1, frame_order, Indexed("Image1", 0), 1320, 660, 300, 300,
                         QStringLiteral(":/pictures/star-01.png"));
  Label3 = make_label(Frame1, frame_order, QStringLiteral("Label3"), 1080, 1620, 1455, 255,
                      {QStringLiteral("农历年干支"), QColor(192, 0, 0), song105_bold, Alignment::Center});
  Label3->SetVisible(false);
  lblday = make_label(Frame1, frame_order, QStringLiteral("lblday"), 120, 690, 1095, 375,
                      {QString(), QColor(0, 0, 0), song105, Alignment::Center});
  lbldate = make_label(Frame1, frame_order, QStringLiteral("lbldate"), 120, 240, 2415, 375,
                       {QString(), {}, song105_bold, Alignment::Center});
  Label5 = make_label(Frame1, frame_order, QStringLiteral("Label5"), 120, 2700, 2415, 1335,
                      {QStringLiteral("节日"), QColor(128, 128, 255), song105_bold, Alignment::LeftJustify});
  Image3 = make_image(Frame1, frame_order, QStringLiteral("Image3"), 720, 2160, 1875, 1650,
                      QStringLiteral(":/pictures/decoration.png"));

  // Later siblings paint over earlier ones: raise from the back so the first listed
  // ends in front.
  for (auto* order : {&window_order, &frame_order})
    for (auto it = order->rbegin(); it != order->rend(); ++it) (*it)->raise();
}

// The "程序主页" button. Its click raises XPButton1Click(), which opens the product page.
void frmMain::CreateXPButton1() {
  // Its settings come from the form's saved file, as the designer left them.
  auto* button = new controls::XPButton(this);
  button->setObjectName(QStringLiteral("XPButton1"));
  button->setGeometry(platform::ToPixels(6960), platform::ToPixels(4560), platform::ToPixels(1095),
                      platform::ToPixels(375));
  controls::LoadFromFormFile(*button, QStringLiteral(":/forms/frmMain.frm"), QStringLiteral("XPButton1"));
  connect(button, &controls::XPButton::Click, this, &frmMain::XPButton1Click);
  XPButton1 = button;
}

}  // namespace calvox::view

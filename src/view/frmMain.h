#pragma once
#include <QTimer>
#include <memory>

#include "engine/CalendarState.h"
#include "platform/Clock.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/PictureBox.h"
#include "view/DayMenu.h"
#include "view/HolidayMarks.h"
#include "view/MonthView.h"
#include "view/PersonalDates.h"

namespace calvox::view {

// The main window: every control of the calendar window under its own name, with the
// place, size, text, colours and font it was designed with, the calendar state, the
// three timers and the month-view handlers. Controls earlier in the design's list lie
// in front of later ones. Each control's objectName is its name, array elements as
// "name(index)", so tests and tools find them as the design names them.
//
// The pictures come from resources/resources.qrc:
//   :/pictures/skin.png               Pmain, the frame skin (271 x 218)
//   :/pictures/icon-32.png            window icon and Picture1 (32 x 32)
//   :/pictures/icon-16.png            Imico, title-bar icon (16 x 16)
//   :/pictures/close-hover.png        ImClose1        :/pictures/close-pressed.png  ImClose2
//   :/pictures/min-hover.png          ImMin1          :/pictures/min-pressed.png    ImMin2
//   :/pictures/star-NN.png            Image1(NN), NN = 01 牡羊座 .. 12 双鱼座 (20 x 20)
//   :/pictures/zodiac-NN.png          Image2(NN), NN = 01 鼠 .. 12 猪 (50 x 50)
//   :/pictures/decoration.png         Image3, the panel's decoration (125 x 110)
//   :/cursors/hand.png                the hand pointer (32 x 32, hot spot at the fingertip)
// The scalable program icon, resources/icons/calvox.svg, is for the desktop's menus only:
// the package installs it, the window never loads it.
class frmMain : public platform::Form {
  Q_OBJECT
 public:
  explicit frmMain(const platform::Clock& clock = platform::SystemClock(), QWidget* parent = nullptr);
  ~frmMain() override;

  // Calendar state shared by the engine steps and the window's handlers.
  engine::CalendarState cal;

  // timers (the month view connects their ticks)
  QTimer* Timer1 = nullptr;  // 1000 ms, repeating, enabled: the clock line
  QTimer* Timer4 = nullptr;  // 100 ms, one-shot, disabled: the detail pass
  QTimer* Timer9 = nullptr;  // 50 ms, one-shot, disabled: the grid annotation pass

  // lists
  platform::ComboBox* cboyear = nullptr;
  platform::ComboBox* cbomonth = nullptr;

  // the information panel and its children
  platform::Frame* Frame1 = nullptr;
  platform::Label* Label14 = nullptr;
  platform::Label* Label12 = nullptr;
  platform::Label* Label4 = nullptr;
  platform::Label* Label11 = nullptr;
  platform::Label* Label8 = nullptr;
  platform::Label* Label3 = nullptr;
  platform::Label* lblday = nullptr;
  platform::Label* lbldate = nullptr;
  platform::Label* Label5 = nullptr;
  platform::Image* Image3 = nullptr;

  // the grid: 0..30 day numbers, 31..61 the annotation under each
  platform::Label* lblnumber[62] = {};
  platform::Label* Label2[7] = {};  // weekday headers, Sunday first
  platform::Label* Label1[3] = {};  // "选择公历日期：", "年", "月"
  platform::Line* Line1 = nullptr;
  platform::Label* Label7 = nullptr;  // lies over the weekday headers to drag the window
  platform::Label* Label6 = nullptr;  // notice line
  platform::Label* Label13 = nullptr;  // the month's solar terms
  platform::Label* Label10 = nullptr;  // "今天"
  platform::Label* Label9 = nullptr;   // hover surround of Label10

  // picture stores: element 0 is shown in the panel, 1..12 hold the pictures
  platform::Image* Image1[13] = {};  // star signs 牡羊座 .. 双鱼座
  platform::Image* Image2[13] = {};  // zodiac 鼠 .. 猪

  // frame parts
  platform::Label* LbBL = nullptr;  // clock line, bottom left
  platform::Label* LbBR = nullptr;  // home-page link, bottom right
  platform::Image* Imclose = nullptr;
  platform::Image* Immin = nullptr;
  platform::Image* Imico = nullptr;
  platform::Image* IMBar = nullptr;
  platform::Image* ImMin1 = nullptr;
  platform::Image* ImMin2 = nullptr;
  platform::Image* ImClose1 = nullptr;
  platform::Image* ImClose2 = nullptr;
  platform::PictureBox* Picture1 = nullptr;  // off-window focus sink
  platform::PictureBox* Pmain = nullptr;     // skin source, hidden

  // The owner-drawn "程序主页" button; raises XPButton1Click().
  QWidget* XPButton1 = nullptr;

  // The holiday badges of the day cells and the panel's holiday line (owned by the form).
  HolidayMarks* holidayMarks = nullptr;
  // The 纪念日 of the grid and the panel; empty until start-up hands it the database.
  PersonalDates* personalDates = nullptr;

  // The month-view handlers, created after the controls.
  std::unique_ptr<MonthView> monthView;
  // The day cells' context menu, with every feature's section (see DayMenu.h).
  DayMenu* dayMenu = nullptr;

  // The hand pointer of the controls that act on a click.
  static QCursor HandCursor();

 signals:
  void XPButton1Click();

 private:
  void CreateControls();
  void CreateXPButton1();
};

}  // namespace calvox::view

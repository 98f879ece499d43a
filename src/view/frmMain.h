#pragma once
#include <QTimer>
#include <memory>

#include "platform/Clock.h"
#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/PictureBox.h"
#include "view/AlmanacLine.h"
#include "view/CalendarFolder.h"
#include "view/DayCells.h"
#include "view/DayMenu.h"
#include "view/HolidayMarks.h"
#include "view/MonthView.h"
#include "view/PanelLines.h"
#include "view/PersonalDates.h"

namespace calvox::view {

namespace layout {
struct Place;
}

// The main window: every control of the calendar window under its own name, built from
// the layout table in view/MainLayout.h (place, size, text, colours, font, stacking), the
// calendar state, the three timers and the month-view handlers. Each control's objectName
// is its name, array elements as "name(index)", so tests and tools find them by it.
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

  // ---- timers (the month view connects their ticks) ----
  QTimer* Timer1 = nullptr;  // 1000 ms, repeating, enabled: rewrites the clock line
  QTimer* Timer4 = nullptr;  // 100 ms, one-shot, disabled: runs the detail pass of the panel
  QTimer* Timer9 = nullptr;  // 50 ms, one-shot, disabled: runs the grid annotation pass

  // ---- header: choosing the month, above the grid ----
  platform::Label* Label1[3] = {};         // "选择公历日期：" before the lists, "年" and "月" after them
  platform::ComboBox* cboyear = nullptr;   // year list, 1900 .. 2100
  platform::ComboBox* cbomonth = nullptr;  // month list, 1 .. 12

  // ---- grid: the displayed month ----
  platform::Label* Label2[7] = {};    // weekday headers "日" .. "六", Sunday first
  platform::Label* Label7 = nullptr;  // invisible strip over the weekday headers that drags the window
  platform::Line* Line1 = nullptr;    // rule under the weekday headers
  platform::Label* lblnumber[2 * DayCells::kCount] =
      {};                              // day cells: 0..30 the day numbers, 31..61 the line under each
  const DayCells cells{lblnumber};     // which cell each of them is
  platform::Label* Label13 = nullptr;  // the displayed month's solar terms with their dates
  platform::Label* Label6 = nullptr;   // notice line: the lunar range, or what "today" means
  platform::Label* Label10 = nullptr;  // "今天": back to today's month and day
  platform::Label* Label9 = nullptr;   // hover surround of Label10 that restores its colour

  // ---- panel: the information on today or the selected day ----
  platform::Frame* Frame1 = nullptr;   // the panel, captioned "今天信息" / "所选日期信息"
  platform::Label* lbldate = nullptr;  // the Gregorian date line
  platform::Label* lblday = nullptr;   // the weekday line
  platform::Label* Label8 = nullptr;   // the star sign's name, beside its picture Image1(0)
  platform::Label* Label11 = nullptr;  // "农历:" before Label4
  platform::Label* Label4 = nullptr;   // the lunar month and day
  platform::Label* Label3 = nullptr;   // the stem-branch year with its zodiac animal and Nayin
  platform::Label* Label14 = nullptr;  // the stem-branch month and day
  platform::Label* Label12 = nullptr;  // the solar-term line
  platform::Label* Label5 = nullptr;   // the festival line
  platform::Image* Image3 = nullptr;   // decoration picture behind the lower lines
  // picture stores: element 0 is shown in the panel, 1..12 hold the pictures off the window
  platform::Image* Image1[13] = {};  // star signs 牡羊座 .. 双鱼座
  platform::Image* Image2[13] = {};  // zodiac animals 鼠 .. 猪

  // ---- frame: the skinned title bar, border and status lines ----
  platform::Image* IMBar = nullptr;          // title-bar drag area
  platform::Image* Imico = nullptr;          // hidden; its small icon is painted into the title bar
  platform::Image* Immin = nullptr;          // minimise button; shows only its hover and pressed looks
  platform::Image* Imclose = nullptr;        // close button; shows only its hover and pressed looks
  platform::Image* ImMin1 = nullptr;         // hidden store: the minimise button's hover look
  platform::Image* ImMin2 = nullptr;         // hidden store: the minimise button's pressed look
  platform::Image* ImClose1 = nullptr;       // hidden store: the close button's hover look
  platform::Image* ImClose2 = nullptr;       // hidden store: the close button's pressed look
  platform::Label* LbBL = nullptr;           // clock line, bottom left; opens the date-and-time settings
  platform::Label* LbBR = nullptr;           // home-page link, bottom right
  platform::PictureBox* Pmain = nullptr;     // hidden skin image the frame is painted from
  platform::PictureBox* Picture1 = nullptr;  // off-window focus sink, takes the focus after a day click

  // The owner-drawn "程序主页" button; raises XPButton1Click().
  QWidget* XPButton1 = nullptr;

  // The panel's lines under the festival line; each feature below writes one of them.
  std::unique_ptr<PanelLines> panelLines;
  // The holiday badges of the day cells and the panel's holiday line (owned by the form).
  HolidayMarks* holidayMarks = nullptr;
  // The panel's almanac line: the Moon's phase, 三伏, 数九, 入梅 and 出梅 (owned by the form).
  AlmanacLine* almanacLine = nullptr;
  // The 纪念日 of the grid and the panel; empty until start-up hands it the database.
  PersonalDates* personalDates = nullptr;
  // The calendar folder ([Sync] Vdir=) the 纪念日 are kept in as .ics files, if one is chosen.
  CalendarFolder* calendarFolder = nullptr;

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
  void NameControlsForScreenReaders();
  QWidget* CreateXPButton1(const layout::Place& place);
};

}  // namespace calvox::view

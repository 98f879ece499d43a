#pragma once
#include <QTimer>
#include <memory>
#include <span>
#include <vector>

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

// The main window: every control of the calendar window, read through an accessor of its own name, built from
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

  // The pictures the window draws when it is first shown (all but the hidden stores'), in
  // the order of its controls: what is worth reading ahead.
  static std::vector<QString> PicturesShownFirst();

  // ---- timers (the month view connects their ticks) ----
  QTimer* Timer1() const { return Timer1_; }  // 1000 ms, repeating, enabled: rewrites the clock line
  QTimer* Timer4() const { return Timer4_; }  // 100 ms, one-shot, disabled: runs the detail pass of the panel
  QTimer* Timer9() const { return Timer9_; }  // 50 ms, one-shot, disabled: runs the grid annotation pass

  // ---- header: choosing the month, above the grid ----
  std::span<platform::Label* const, 3> Label1() const {
    return Label1_;
  }  // "选择公历日期：" before the lists, "年" and "月" after them
  platform::ComboBox* cboyear() const { return cboyear_; }    // year list, 1900 .. 2100
  platform::ComboBox* cbomonth() const { return cbomonth_; }  // month list, 1 .. 12

  // ---- grid: the displayed month ----
  std::span<platform::Label* const, 7> Label2() const { return Label2_; }  // weekday headers "日" .. "六", Sunday first
  platform::Label* Label7() const { return Label7_; }  // invisible strip over the weekday headers that drags the window
  platform::Line* Line1() const { return Line1_; }     // rule under the weekday headers
  std::span<platform::Label* const, 2 * DayCells::kCount> lblnumber() const {
    return lblnumber_;
  }                                                      // day cells: 0..30 the day numbers, 31..61 the line under each
  const DayCells& cells() const { return cells_; }       // which cell each of them is
  platform::Label* Label13() const { return Label13_; }  // the displayed month's solar terms with their dates
  platform::Label* Label6() const { return Label6_; }    // notice line: the lunar range, or what "today" means
  platform::Label* Label10() const { return Label10_; }  // "今天": back to today's month and day
  platform::Label* Label9() const { return Label9_; }    // hover surround of Label10 that restores its colour

  // ---- panel: the information on today or the selected day ----
  platform::Frame* Frame1() const { return Frame1_; }    // the panel, captioned "今天信息" / "所选日期信息"
  platform::Label* lbldate() const { return lbldate_; }  // the Gregorian date line
  platform::Label* lblday() const { return lblday_; }    // the weekday line
  platform::Label* Label8() const { return Label8_; }    // the star sign's name, beside its picture Image1(0)
  platform::Label* Label11() const { return Label11_; }  // "农历:" before Label4
  platform::Label* Label4() const { return Label4_; }    // the lunar month and day
  platform::Label* Label3() const { return Label3_; }    // the stem-branch year with its zodiac animal and Nayin
  platform::Label* Label14() const { return Label14_; }  // the stem-branch month and day
  platform::Label* Label12() const { return Label12_; }  // the solar-term line
  platform::Label* Label5() const { return Label5_; }    // the festival line
  platform::Image* Image3() const { return Image3_; }    // decoration picture behind the lower lines
  // picture stores: element 0 is shown in the panel, 1..12 hold the pictures off the window
  std::span<platform::Image* const, 13> Image1() const { return Image1_; }  // star signs 牡羊座 .. 双鱼座
  std::span<platform::Image* const, 13> Image2() const { return Image2_; }  // zodiac animals 鼠 .. 猪

  // ---- frame: the skinned title bar, border and status lines ----
  platform::Image* IMBar() const { return IMBar_; }        // title-bar drag area
  platform::Image* Imico() const { return Imico_; }        // hidden; its small icon is painted into the title bar
  platform::Image* Immin() const { return Immin_; }        // minimise button; shows only its hover and pressed looks
  platform::Image* Imclose() const { return Imclose_; }    // close button; shows only its hover and pressed looks
  platform::Image* ImMin1() const { return ImMin1_; }      // hidden store: the minimise button's hover look
  platform::Image* ImMin2() const { return ImMin2_; }      // hidden store: the minimise button's pressed look
  platform::Image* ImClose1() const { return ImClose1_; }  // hidden store: the close button's hover look
  platform::Image* ImClose2() const { return ImClose2_; }  // hidden store: the close button's pressed look
  platform::Label* LbBL() const { return LbBL_; }          // clock line, bottom left; opens the date-and-time settings
  platform::Label* LbBR() const { return LbBR_; }          // home-page link, bottom right
  platform::PictureBox* Pmain() const { return Pmain_; }   // hidden skin image the frame is painted from
  platform::PictureBox* Picture1() const {
    return Picture1_;
  }  // off-window focus sink, takes the focus after a day click

  // The owner-drawn "程序主页" button; raises XPButton1Click().
  QWidget* XPButton1() const { return XPButton1_; }

  // The panel's lines under the festival line; each feature below writes one of them.
  PanelLines* panelLines() const { return panelLines_.get(); }
  // The holiday badges of the day cells and the panel's holiday line (owned by the form).
  HolidayMarks* holidayMarks() const { return holidayMarks_; }
  // The panel's almanac line: the Moon's phase, 三伏, 数九, 入梅 and 出梅 (owned by the form).
  AlmanacLine* almanacLine() const { return almanacLine_; }
  // The 纪念日 of the grid and the panel; empty until start-up hands it the database.
  PersonalDates* personalDates() const { return personalDates_; }
  // The calendar folder ([Sync] Vdir=) the 纪念日 are kept in as .ics files, if one is chosen.
  CalendarFolder* calendarFolder() const { return calendarFolder_; }

  // The month-view handlers, created after the controls.
  MonthView* monthView() const { return monthView_.get(); }
  // The day cells' context menu, with every feature's section (see DayMenu.h).
  DayMenu* dayMenu() const { return dayMenu_; }

  // The hand pointer of the controls that act on a click.
  static QCursor HandCursor();

 signals:
  void XPButton1Click();

 private:
  void CreateControls();
  void NameControlsForScreenReaders();
  QWidget* CreateXPButton1(const layout::Place& place);

  QTimer* Timer1_ = nullptr;
  QTimer* Timer4_ = nullptr;
  QTimer* Timer9_ = nullptr;
  platform::Label* Label1_[3] = {};
  platform::ComboBox* cboyear_ = nullptr;
  platform::ComboBox* cbomonth_ = nullptr;
  platform::Label* Label2_[7] = {};
  platform::Label* Label7_ = nullptr;
  platform::Line* Line1_ = nullptr;
  platform::Label* lblnumber_[2 * DayCells::kCount] = {};
  const DayCells cells_{lblnumber_};
  platform::Label* Label13_ = nullptr;
  platform::Label* Label6_ = nullptr;
  platform::Label* Label10_ = nullptr;
  platform::Label* Label9_ = nullptr;
  platform::Frame* Frame1_ = nullptr;
  platform::Label* lbldate_ = nullptr;
  platform::Label* lblday_ = nullptr;
  platform::Label* Label8_ = nullptr;
  platform::Label* Label11_ = nullptr;
  platform::Label* Label4_ = nullptr;
  platform::Label* Label3_ = nullptr;
  platform::Label* Label14_ = nullptr;
  platform::Label* Label12_ = nullptr;
  platform::Label* Label5_ = nullptr;
  platform::Image* Image3_ = nullptr;
  platform::Image* Image1_[13] = {};
  platform::Image* Image2_[13] = {};
  platform::Image* IMBar_ = nullptr;
  platform::Image* Imico_ = nullptr;
  platform::Image* Immin_ = nullptr;
  platform::Image* Imclose_ = nullptr;
  platform::Image* ImMin1_ = nullptr;
  platform::Image* ImMin2_ = nullptr;
  platform::Image* ImClose1_ = nullptr;
  platform::Image* ImClose2_ = nullptr;
  platform::Label* LbBL_ = nullptr;
  platform::Label* LbBR_ = nullptr;
  platform::PictureBox* Pmain_ = nullptr;
  platform::PictureBox* Picture1_ = nullptr;
  QWidget* XPButton1_ = nullptr;
  std::unique_ptr<PanelLines> panelLines_;
  HolidayMarks* holidayMarks_ = nullptr;
  AlmanacLine* almanacLine_ = nullptr;
  PersonalDates* personalDates_ = nullptr;
  CalendarFolder* calendarFolder_ = nullptr;
  std::unique_ptr<MonthView> monthView_;
  DayMenu* dayMenu_ = nullptr;
};

}  // namespace calvox::view

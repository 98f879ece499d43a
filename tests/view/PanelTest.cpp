// The information panel: the detail pass, the Gregorian festivals, today mode, the clock.
#include "ViewFixture.h"
#include "view/MainLayout.h"

namespace calvox::view::testing {
namespace {

// The notice line tells the panel's two modes apart: this text stands there after a day is
// clicked, kTodayNotice while the panel is in today mode.
const char kRangeNotice[] = "提示:本程序农历查询界限为1900年1月31日至2101年1月28日。";
const char kTodayNotice[] = "提示:本程序中的“今天”为本地计算机时间，请确保设置准确。";

// Compares the pixels, so two controls match even when each holds its own copy. A null first
// picture gives false, which keeps two empty controls from passing as equal.
bool SamePicture(const platform::Image* a, const platform::Image* b) {
  return !a->Picture().isNull() && a->Picture().toImage() == b->Picture().toImage();
}

// The lunar controls must appear and vanish together. EXPECT rather than ASSERT lets one failing
// run name each control that is out of step.
void ExpectLunarPartShown(const frmMain& form, bool shown) {
  EXPECT_EQ(form.Label3()->Visible(), shown);
  EXPECT_EQ(form.Label14()->Visible(), shown);
  EXPECT_EQ(form.Label4()->Visible(), shown);
  EXPECT_EQ(form.Label11()->Visible(), shown);
  EXPECT_EQ(form.Image2()[0]->Visible(), shown);
}

// SelectDate returns after the detail pass has run. A test that needs the state between the click
// and that pass calls ClickDay without Settle.
class PanelTest : public MonthViewTest {
 protected:
  // Shows the month of the day and clicks the day, then lets the detail pass run.
  void SelectDate(int year, int month, int day) {
    // The month comes first because ClickDay takes just a day number, which counts within the
    // month on show.
    ChooseMonth(year, month);
    ClickDay(day);
    Settle();
  }
};

TEST_F(PanelTest, NewYearsDayOfTheDog) {
  StartSettled();
  SelectDate(2006, 1, 29);
  ASSERT_TRUE(form->Frame1()->Visible());
  ExpectLunarPartShown(*form, true);
  EXPECT_EQ(Text(form->Label4()), "正月初一");
  EXPECT_EQ(Text(form->Label3()), "丙戌(狗)年");
  // 29 January lies before 立春 in early February. A reckoning by solar terms would still give the 鸡
  // year and 己丑 month here, so these values hold for a division by lunar month alone.
  EXPECT_EQ(Text(form->Label14()), "庚寅月戊午日");
  EXPECT_EQ(form->Label3()->ToolTipText(), "年月干支按照农历月(未按节气)划分");
  EXPECT_EQ(form->Label14()->ToolTipText(), "年月干支按照农历月(未按节气)划分");
  // Element 0 is the picture on show and is compared with the element for the expected animal,
  // counted from the rat as 1: 鸡 is 10, 狗 is 11.
  EXPECT_TRUE(SamePicture(form->Image2()[0], form->Image2()[11]));
  EXPECT_EQ(form->Image2()[0]->ToolTipText(), "丙戌(狗)年[屋上土]");
  EXPECT_TRUE(Text(form->Label5()).startsWith(" ★春节（大年初一）")) << Text(form->Label5()).toStdString();
  EXPECT_EQ(Text(form->Label8()), "水瓶座");
  // The star signs are laid out the same way, counted from Aries as 1: 天蝎座 is 8 and 水瓶座 is 11.
  EXPECT_TRUE(SamePicture(form->Image1()[0], form->Image1()[11]));
  EXPECT_EQ(form->Image1()[0]->ToolTipText(), "本日星座:水瓶座");
  // The whole text is compared here, so a festival appended after the lunar one fails, which the
  // prefix check above would let through.
  EXPECT_EQ(Text(form->Label5()), " ★春节（大年初一）") << "the lunar festival and no Gregorian one";
}

// 除夕 is the last day of the twelfth month, not a fixed lunar date. That month has 29 days before
// the new year of 29 January 2006, so 廿九 is the eve; in the next year it has 30, so 廿九 on 16
// February 2007 carries no lunar festival.
TEST_F(PanelTest, NewYearsEveKeepsItsOwnDaysTexts) {
  StartSettled();
  SelectDate(2006, 1, 28);
  EXPECT_EQ(Text(form->Label4()), "腊月廿九");
  EXPECT_EQ(Text(form->Label3()), "乙酉(鸡)年");
  EXPECT_EQ(Text(form->Label14()), "己丑月丁巳日");
  EXPECT_TRUE(SamePicture(form->Image2()[0], form->Image2()[10]));
  EXPECT_EQ(form->Image2()[0]->ToolTipText(), "乙酉(鸡)年[泉中水]");
  EXPECT_TRUE(Text(form->Label5()).startsWith(" ★除夕"));

  SelectDate(2007, 2, 16);  // 腊月廿九 before 腊月三十
  EXPECT_FALSE(Text(form->Label5()).contains("★"));
}

TEST_F(PanelTest, GregorianFestivalsStarSignAndSolarTermLine) {
  StartSettled();
  SelectDate(1997, 7, 1);
  EXPECT_EQ(Text(form->Label5()), " ☆中国共产党建党日 ☆香港回归纪念日");

  // A day with a solar term keeps the festival line in its own place below the term. The date is
  // also the first day of 摩羯座, so it tests the edge of the sign.
  SelectDate(2006, 12, 22);
  EXPECT_EQ(Text(form->Label12()), "本日冬至");
  EXPECT_EQ(form->Label12()->ToolTipText(), "本日冬至（12月22日）");
  EXPECT_EQ(form->Label5()->Top(), layout::kFestivalLineTop);
  EXPECT_EQ(Text(form->Label8()), "摩羯座");

  SelectDate(2006, 10, 30);  // no solar term: the festival line moves up into the term's line
  EXPECT_TRUE(Text(form->Label12()).isEmpty());
  EXPECT_TRUE(form->Label12()->ToolTipText().isEmpty());
  EXPECT_EQ(form->Label5()->Top(), layout::kSolarTermLineTop);
  EXPECT_EQ(Text(form->Label5()), " ★重阳节") << "no Gregorian festival after the lunar one";
  EXPECT_EQ(Text(form->Label8()), "天蝎座");
  EXPECT_TRUE(SamePicture(form->Image1()[0], form->Image1()[8]));

  // No Settle follows on purpose. 29 October has no solar term either, so its own pass would move
  // the line up again and hide the reset.
  ClickDay(29);  // the next selection puts it back until its pass has run
  EXPECT_EQ(form->Label5()->Top(), layout::kFestivalLineTop);
}

TEST_F(PanelTest, DaysOutsideTheLunarRangeShowOnlyTheGregorianPart) {
  StartSettled();
  // The day before the first supported one. The same January holds days on both sides of the
  // limit, so the limit has to be applied to the day, not to the month.
  SelectDate(1900, 1, 30);
  EXPECT_TRUE(form->Frame1()->Visible());
  ExpectLunarPartShown(*form, false);
  EXPECT_EQ(Text(form->Label6()), kRangeNotice);
  EXPECT_EQ(Text(form->lbldate()), "公元:1900年1月30日");
  EXPECT_EQ(Text(form->Label8()), "水瓶座");
  // Looks for the lunar marker ★ alone; a Gregorian festival marked ☆ may still stand in the line.
  EXPECT_FALSE(Text(form->Label5()).contains("★")) << "no lunar festival outside the range";

  SelectDate(1900, 1, 31);  // the first supported day
  ExpectLunarPartShown(*form, true);
  EXPECT_EQ(Text(form->Label4()), "正月初一");
  EXPECT_EQ(Text(form->Label3()), "庚子(鼠)年");
  EXPECT_TRUE(SamePicture(form->Image2()[0], form->Image2()[1]));
  EXPECT_EQ(form->Image2()[0]->ToolTipText(), "庚子(鼠)年[壁上土]");

  // The lunar year lags the Gregorian one until the new year: 22 January 2050 is still the last
  // day of lunar 2049, hence 己巳 and 除夕.
  SelectDate(2050, 1, 22);
  ExpectLunarPartShown(*form, true);
  EXPECT_EQ(Text(form->Label3()), "己巳(蛇)年");
  EXPECT_TRUE(Text(form->Label5()).startsWith(" ★除夕"));

  // The twelfth month begins on this day, still in lunar 2100. Counting on from 31 December as 初一,
  // 28 January 2101 is 廿九, the end of the supported range.
  SelectDate(2100, 12, 31);  // the last day the lists reach
  ExpectLunarPartShown(*form, true);
  EXPECT_EQ(Text(form->Label4()), "腊月初一");
  EXPECT_EQ(Text(form->Label3()), "庚申(猴)年");
}

// A month whose new moon lies minutes from midnight says so in the lunar date's tooltip;
// the next month's dates say nothing.
TEST_F(PanelTest, TheLunarDateOfANearMidnightMonthSaysItMayBeOffByOne) {
  StartSettled();
  SelectDate(2057, 10, 27);
  EXPECT_EQ(Text(form->Label4()), "九月三十");
  EXPECT_EQ(form->Label4()->ToolTipText(), "朔日接近午夜，日期可能相差一日");
  // The next lunar month starts within the same October, so a click is enough. It follows a day
  // that had the warning, which shows that the tooltip is cleared and not left over.
  ClickDay(28);
  Settle();
  EXPECT_EQ(Text(form->Label4()), "十月初一");
  EXPECT_EQ(form->Label4()->ToolTipText(), "");
}

// January 2101 lies beyond the year list; a clock there shows it, the range's last day in it.
TEST_F(PanelTest, TheLastLunarDayAndTheDayAfterIt) {
  StartSettled(QDate(2101, 1, 29));
  ClickDay(28);
  Settle();
  ExpectLunarPartShown(*form, true);
  EXPECT_EQ(Text(form->Label4()), "腊月廿九");
  EXPECT_TRUE(Text(form->Label5()).startsWith(" ★除夕"));

  // The lunar part was visible for the 28th, so this step proves that the pass hides it again.
  ClickDay(29);
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  ExpectLunarPartShown(*form, false);
  EXPECT_EQ(Text(form->Label6()), kRangeNotice);
  EXPECT_FALSE(Text(form->Label5()).contains("★"));
}

TEST_F(PanelTest, StartUpEndsInTodayMode) {
  // Start without Settle leaves both timers pending, so the checks up to the Settle below see what
  // start-up writes before either pass.
  Start(QDate(2006, 10, 30), QTime(14, 5, 9));
  EXPECT_FALSE(form->Frame1()->Visible()) << "hidden until the first detail pass";
  EXPECT_TRUE(form->Timer4()->isActive());
  EXPECT_TRUE(form->Timer9()->isActive());
  EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  EXPECT_EQ(Text(form->Label6()), kTodayNotice);
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月30日");
  EXPECT_EQ(Text(form->lblday()), "星期一");
  EXPECT_EQ(Text(form->LbBL()), "现在(本机时间)是：2006/10/30 14:05:09");
  // Selected and MonthStart are day numbers on one continuous count, while KeptDay is a plain day
  // of the month, here 30.
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 10, 30));
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 30);
  EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(2006, 10, 1));
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(form->cboyear()->Text(), " 2006");
  EXPECT_EQ(form->cbomonth()->Text(), "10");
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  EXPECT_EQ(Text(form->Label4()), "九月初九");
  EXPECT_EQ(Text(Note(30)), "重阳节");
}

TEST_F(PanelTest, TodayTakesTheViewBackFromAnotherMonth) {
  StartSettled();
  SelectDate(1999, 3, 5);
  ASSERT_EQ(Text(form->Frame1()), "所选日期信息");
  ASSERT_EQ(Text(form->Label6()), kRangeNotice);
  // The click hides the panel but already rewrites its caption, notice and date. The checks before
  // Settle cover that immediate part, those after it the lunar text.
  QTest::mouseClick(form->Label10(), Qt::LeftButton);
  EXPECT_FALSE(form->Frame1()->Visible());
  EXPECT_EQ(form->cboyear()->Text(), " 2006");
  EXPECT_EQ(form->cbomonth()->Text(), "10");
  EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(2006, 10, 1));
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 10, 30));
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 30);
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  EXPECT_EQ(Text(form->Label6()), kTodayNotice);
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月30日");
  EXPECT_EQ(Text(form->lblday()), "星期一");
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  EXPECT_EQ(Text(form->Label4()), "九月初九");

  // The mode changes with the click itself, so no Settle is needed before the checks.
  ClickDay(3);  // any day click leaves today mode
  EXPECT_EQ(Text(form->Frame1()), "所选日期信息");
  EXPECT_EQ(Text(form->Label6()), kRangeNotice);
}

// With today's month already on show, a shortcut that skipped the layout would be easy to miss;
// the test pins that the full sequence runs here too.
TEST_F(PanelTest, TodayInTheShownMonthStillRunsBothPasses) {
  StartSettled();
  ClickDay(5);
  Settle();
  QTest::mouseClick(form->Label10(), Qt::LeftButton);
  EXPECT_TRUE(form->Timer9()->isActive());
  EXPECT_TRUE(form->Timer4()->isActive());
  // The settled start had filled this note with 重阳节. It is empty just between the new layout and
  // the pass that writes the notes, so the check must precede Settle.
  EXPECT_TRUE(Text(Note(30)).isEmpty()) << "the grid was laid out again";
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  Settle();
  EXPECT_EQ(Text(Note(30)), "重阳节");
  EXPECT_EQ(Text(form->Label4()), "九月初九");
}

TEST_F(PanelTest, TodayIsReadAfreshAndMidnightChangesOnlyTheClock) {
  StartSettled(QDate(2006, 10, 30));
  clock.now = QDateTime(QDate(2006, 10, 31), QTime(0, 0, 1));
  // Calling the handler directly makes the tick happen at once with the clock set above, without
  // waiting for the real timer.
  form->monthView()->Timer1_Timer();
  EXPECT_EQ(Text(form->LbBL()), "现在(本机时间)是：2006/10/31 0:00:01");
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月30日");
  // The highlight and the date stay on the 30th after midnight; it takes a click on the today
  // label to read the new date.
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(Day(31)->BackColor(), QColor(255, 255, 255));

  QTest::mouseClick(form->Label10(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月31日");
  EXPECT_EQ(Day(31)->BackColor(), kHighlight);
  EXPECT_EQ(Text(form->Label4()), "九月初十");

  clock.now = QDateTime(QDate(2007, 2, 5), QTime(9, 3, 7));
  form->monthView()->WriteClockLine();
  // Month, day and hour are written without a leading zero, minutes and seconds with two digits:
  // 9:03:07.
  EXPECT_EQ(Text(form->LbBL()), "现在(本机时间)是：2007/2/5 9:03:07");
}

TEST_F(PanelTest, TheClockLineRunsOnTimer1) {
  StartSettled();
  EXPECT_TRUE(form->Timer1()->isActive());
  EXPECT_EQ(form->Timer1()->interval(), 1000);
  clock.now = clock.now.addSecs(1);
  // The loop polls until the text matches or 3000 ms pass, which leaves room for more than one
  // tick of the 1000 ms timer. The check after it decides the result, so running out of time fails
  // the test.
  QElapsedTimer waited;
  waited.start();
  while (Text(form->LbBL()) != "现在(本机时间)是：2006/10/30 14:05:10" && waited.elapsed() < 3000) QTest::qWait(20);
  EXPECT_EQ(Text(form->LbBL()), "现在(本机时间)是：2006/10/30 14:05:10");
}

TEST_F(PanelTest, TheTodayLabelTurnsRedUnderTheMouseUntilItsSurroundIsCrossed) {
  StartSettled();
  EXPECT_EQ(form->Label10()->ForeColor(), kNavy);
  MoveMouseOver(form->Label10());
  EXPECT_EQ(form->Label10()->ForeColor(), kRed);
  EXPECT_EQ(form->Label10()->ToolTipText(), "今天是:2006年10月30日");
  // Leaving the label is not enough to restore its colour: neither Label13 nor the bare form does
  // it, but crossing Label9 does.
  MoveMouseOver(form->Label13());
  MoveMouseOver(form.get());
  EXPECT_EQ(form->Label10()->ForeColor(), kRed);
  MoveMouseOver(form->Label9());
  EXPECT_EQ(form->Label10()->ForeColor(), kNavy);

  // The tooltip is made from the clock at the moment of hovering, so a changed date shows without
  // a click on the label.
  clock.now = QDateTime(QDate(2007, 1, 2), QTime(8, 0));
  MoveMouseOver(form->Label10());
  EXPECT_EQ(form->Label10()->ToolTipText(), "今天是:2007年1月2日");
}

}  // namespace
}  // namespace calvox::view::testing

namespace calvox::view::testing {
namespace {

TEST_F(MonthViewTest, AClockBeyondTheYearListStillShowsTodaysMonth) {
  StartSettled(QDate(2101, 2, 10));
  EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(2101, 2, 1));
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2101, 2, 10));
  // 2101 is not in the year list, so no entry is selected, although the model still holds the
  // right month.
  EXPECT_EQ(form->cboyear()->ListIndex(), -1);
  EXPECT_TRUE(Day(28)->Visible());
  // February 2101 has 28 days, so the cell for the 29th must be hidden.
  EXPECT_FALSE(Day(29)->Visible());
  EXPECT_EQ(Day(10)->BackColor(), QColor(192, 192, 255));
  EXPECT_TRUE(form->Frame1()->Visible());
  EXPECT_FALSE(form->Label4()->Visible());
  EXPECT_EQ(Text(form->lbldate()), "公元:2101年2月10日");
}

}  // namespace
}  // namespace calvox::view::testing

namespace calvox::view::testing {
namespace {

// The festival line breaks between festivals, never inside a name that fits on a line.
TEST_F(MonthViewTest, TheFestivalLineBreaksOnlyBeforeAMarker) {
  const QDate days[] = {QDate(1997, 7, 1), QDate(2005, 5, 8), QDate(2001, 10, 1)};
  StartSettled();
  for (const QDate& day : days) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    ChooseMonth(day.year(), day.month());
    ClickDay(day.day());
    Settle();
    const QString text = Text(form->Label5());
    const QStringList lines = form->Label5()->Lines();
    // Without a break the loop below would check just the start of the text, so a day whose line
    // no longer wraps stops the test.
    ASSERT_GE(lines.size(), 2) << "the case needs a line that breaks: " << text.toStdString();
    for (const QString& line : lines) {
      EXPECT_TRUE(line.trimmed().startsWith(u'☆') || line.trimmed().startsWith(u'★')) << line.toStdString();
    }
    // Joining with one blank gives the caption back: each break stands for exactly one blank and
    // no text is lost.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), text);
  }
}

// The decoration behind the panel's lower labels is drawn where no text of the panel
// reaches, on days with a solar term, with long festival lines and with a holiday line.
TEST_F(MonthViewTest, NoPanelTextSitsOnTheDecoration) {
  const QDate days[] = {QDate(2006, 12, 22), QDate(1997, 7, 1), QDate(2001, 10, 1), QDate(2026, 10, 1),
                        QDate(2026, 4, 5)};
  StartSettled();
  // ARGB32 keeps the alpha of each pixel readable, so the transparent parts of the decoration can
  // be told from the drawn ones.
  const QImage decoration = form->Image3()->Picture().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(decoration.isNull());
  const QPoint at = form->Image3()->pos();
  for (const QDate& day : days) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    ChooseMonth(day.year(), day.month());
    ClickDay(day.day());
    Settle();
    // The panel as drawn without its pictures: what is not the white ground is text.
    form->Image3()->SetVisible(false);
    for (platform::Image* image : form->Image1())
      if (image) image->SetVisible(false);
    for (platform::Image* image : form->Image2())
      if (image) image->SetVisible(false);
    // RGB32 gives opaque pixels, so the comparison with qRgb white below is exact and even a faint
    // edge of a letter counts as ink.
    const QImage text = form->Frame1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    form->Image3()->SetVisible(true);
    int inked = 0, touched = 0;
    for (int y = 0; y < text.height(); ++y)
      for (int x = 0; x < text.width(); ++x) {
        if (text.pixel(x, y) == qRgb(255, 255, 255)) continue;
        ++inked;
        // Moves a panel pixel into the decoration's own coordinates: with the decoration at (100,
        // 60), panel pixel (110, 65) is its pixel (10, 5). Points outside it are ruled out before
        // the alpha is read.
        const QPoint p(x - at.x(), y - at.y());
        if (decoration.rect().contains(p) && qAlpha(decoration.pixel(p)) > 0) ++touched;
      }
    // A blank grab would touch nothing and pass the next check, so some ink is required first.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(touched, 0) << "text pixels on the decoration";
  }
}

}  // namespace
}  // namespace calvox::view::testing

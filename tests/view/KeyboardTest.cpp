// The keys of the month view: each ends where the equivalent clicks would.
#include "ViewFixture.h"

namespace calvox::view::testing {
namespace {

class KeyboardTest : public MonthViewTest {
 protected:
  void Press(Qt::Key key) { QTest::keyClick(form->Picture1, key); }

  void ExpectSelected(int year, int month, int day) {
    EXPECT_EQ(form->cboyear->Text().trimmed().toInt(), year);
    EXPECT_EQ(form->cbomonth->Text().toInt(), month);
    EXPECT_EQ(form->cal.SelDate, engine::DayNumberOf(year, month, day))
        << "selected " << form->cal.SelYear << '-' << form->cal.SelMonth << '-' << form->cal.SelDay;
    EXPECT_EQ(form->cal.GridSelDay, day);
    EXPECT_EQ(Day(day)->BackColor(), kHighlight);
    EXPECT_EQ(Text(form->Frame1), "所选日期信息");
  }
};

TEST_F(KeyboardTest, ArrowsMoveByDaysAndWeeksAcrossMonthsAndYears) {
  StartSettled();
  ClickDay(30);  // the focus now rests on Picture1
  ASSERT_EQ(form->focusWidget(), form->Picture1);
  Press(Qt::Key_Right);
  ExpectSelected(2006, 10, 31);
  Press(Qt::Key_Right);
  ExpectSelected(2006, 11, 1);
  Press(Qt::Key_Left);
  ExpectSelected(2006, 10, 31);
  Press(Qt::Key_Up);
  ExpectSelected(2006, 10, 24);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  ExpectSelected(2006, 11, 7);
  ChooseMonth(2006, 12);
  ClickDay(29);
  Press(Qt::Key_Down);
  ExpectSelected(2007, 1, 5);
  Press(Qt::Key_Up);
  ExpectSelected(2006, 12, 29);
  Settle();
  EXPECT_TRUE(form->Frame1->Visible());
  EXPECT_EQ(Text(form->lbldate), "公元:2006年12月29日");
}

TEST_F(KeyboardTest, PageKeysChangeTheMonthAndKeepTheDayAsTheListsDo) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  Settle();
  QTest::keyClick(form->Picture1, Qt::Key_PageDown);
  // February lacks the 31st: as after choosing February in the list.
  EXPECT_EQ(form->cbomonth->Text(), "2");
  EXPECT_EQ(form->cal.GridSelDay, 30);
  EXPECT_EQ(form->cal.SelDate, engine::DayNumberOf(2006, 1, 31));
  Settle();
  EXPECT_FALSE(form->Frame1->Visible());
  QTest::keyClick(form->Picture1, Qt::Key_PageDown);
  ExpectSelected(2006, 3, 30);
  QTest::keyClick(form->Picture1, Qt::Key_PageUp);
  QTest::keyClick(form->Picture1, Qt::Key_PageUp);
  QTest::keyClick(form->Picture1, Qt::Key_PageUp);
  EXPECT_EQ(form->cboyear->Text(), " 2005");
  EXPECT_EQ(form->cbomonth->Text(), "12");
}

TEST_F(KeyboardTest, AfterADayTheMonthLacksTheArrowsStartFromItsLastDay) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  ChooseMonth(2006, 2);  // no visible selection, GridSelDay 30
  ASSERT_EQ(form->cal.GridSelDay, 30);
  Press(Qt::Key_Left);
  ExpectSelected(2006, 2, 27);
  ChooseMonth(2006, 1);
  ClickDay(31);
  ChooseMonth(2006, 2);
  Press(Qt::Key_Right);
  ExpectSelected(2006, 3, 1);
}

TEST_F(KeyboardTest, TheEndsOfTheYearListDoNotMoveFurther) {
  StartSettled();
  ChooseMonth(1900, 1);
  ClickDay(1);
  QTest::keyClick(form->Picture1, Qt::Key_Left);
  QTest::keyClick(form->Picture1, Qt::Key_Up);
  QTest::keyClick(form->Picture1, Qt::Key_PageUp);
  ExpectSelected(1900, 1, 1);
  ChooseMonth(2100, 12);
  ClickDay(31);
  QTest::keyClick(form->Picture1, Qt::Key_Right);
  QTest::keyClick(form->Picture1, Qt::Key_Down);
  QTest::keyClick(form->Picture1, Qt::Key_PageDown);
  ExpectSelected(2100, 12, 31);
  ClickDay(26);
  QTest::keyClick(form->Picture1, Qt::Key_Down);  // would be 2101-01-02
  ExpectSelected(2100, 12, 26);
}

TEST_F(KeyboardTest, HomeGoesToTodayAndEscapeMinimises) {
  StartSettled();
  ChooseMonth(1999, 3);
  ClickDay(5);
  QTest::keyClick(form->Picture1, Qt::Key_Home);
  EXPECT_EQ(form->cal.SelDate, engine::DayNumberOf(2006, 10, 30));
  EXPECT_EQ(form->cboyear->Text(), " 2006");
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(Text(form->Frame1), "今天(本机日期)信息");
  QTest::keyClick(form->Picture1, Qt::Key_Escape);
  EXPECT_TRUE(form->isMinimized() || form->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(KeyboardTest, TheListsKeepTheirOwnKeysAndTheGridTellsTheKeys) {
  StartSettled();
  form->cbomonth->setFocus();
  QTest::keyClick(form->cbomonth, Qt::Key_Down);
  EXPECT_EQ(form->cbomonth->Text(), "11") << "the month list moves, the day does not";
  EXPECT_EQ(form->cal.SelDate, engine::DayNumberOf(2006, 11, 30));
  EXPECT_TRUE(form->Label7->ToolTipText().contains("PageUp"));
}

}  // namespace
}  // namespace calvox::view::testing

// The keys of the month view: each ends where the equivalent clicks would.
#include "ViewFixture.h"

#include <QKeySequence>
#include <QMenu>
#include <optional>

#include "view/DayMenu.h"
#include "view/KeyboardFocus.h"

namespace calvox::view::testing {
namespace {

// Sends keys to Picture1 and checks where the selection ends up. StartSettled leaves 30 October
// 2006 selected; ChooseMonth and ClickDay then set the starting day, and the key presses move on
// from it. ExpectSelected reads the result back from the lists, the model, the cell's colour and
// the caption, which have to agree. Model values are compared straight after a key, while checks
// on the Frame1 panel come after Settle, since the panel is filled by a later timed pass. The
// remaining tests cover the day menu and the focus rings.
class KeyboardTest : public MonthViewTest {
 protected:
  void Press(Qt::Key key) { QTest::keyClick(form->Picture1(), key); }

  // Holds only when the selected day lies in the month on show and the caption is the one for a
  // chosen day, so it does not fit the state after Home, which writes today's caption. The year is
  // trimmed because the list's entries begin with a blank.
  void ExpectSelected(int year, int month, int day) {
    EXPECT_EQ(form->cboyear()->Text().trimmed().toInt(), year);
    EXPECT_EQ(form->cbomonth()->Text().toInt(), month);
    EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(year, month, day))
        << "selected " << engine::CivilDateOf(form->monthView()->Model().Selected()).Day;
    // Checked apart from Selected because the two can differ: after going from 31 January to
    // February the kept day is 30 while the selection is still 31 January.
    EXPECT_EQ(form->monthView()->Model().KeptDay(), day);
    EXPECT_EQ(Day(day)->BackColor(), kHighlight);
    EXPECT_EQ(Text(form->Frame1()), "所选日期信息");
  }
};

TEST_F(KeyboardTest, ArrowsMoveByDaysAndWeeksAcrossMonthsAndYears) {
  StartSettled();
  ClickDay(30);  // the focus now rests on Picture1
  ASSERT_EQ(form->focusWidget(), form->Picture1());
  Press(Qt::Key_Right);
  ExpectSelected(2006, 10, 31);
  Press(Qt::Key_Right);
  ExpectSelected(2006, 11, 1);
  Press(Qt::Key_Left);
  ExpectSelected(2006, 10, 31);
  Press(Qt::Key_Up);
  ExpectSelected(2006, 10, 24);
  // Two weeks on from the 24th: the first step gives 31 October, the second crosses into November
  // and gives the 7th.
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  ExpectSelected(2006, 11, 7);
  ChooseMonth(2006, 12);
  ClickDay(29);
  // 29 + 7 = 36, and December has 31 days, so the step lands on 5 January and the year list has to
  // follow.
  Press(Qt::Key_Down);
  ExpectSelected(2007, 1, 5);
  Press(Qt::Key_Up);
  ExpectSelected(2006, 12, 29);
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年12月29日");
}

TEST_F(KeyboardTest, PageKeysChangeTheMonthAndKeepTheDayAsTheListsDo) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  Settle();
  QTest::keyClick(form->Picture1(), Qt::Key_PageDown);
  // February lacks the 31st: as after choosing February in the list.
  EXPECT_EQ(form->cbomonth()->Text(), "2");
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 30);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 1, 31));
  // Even after the timed passes have run the panel stays hidden, because no day of February is
  // selected.
  Settle();
  EXPECT_FALSE(form->Frame1()->Visible());
  QTest::keyClick(form->Picture1(), Qt::Key_PageDown);
  ExpectSelected(2006, 3, 30);
  // From 30 March the first step finds no 30 February and leaves 29 to try, the second reaches
  // January and the third December 2005, so the year list moves back as well.
  QTest::keyClick(form->Picture1(), Qt::Key_PageUp);
  QTest::keyClick(form->Picture1(), Qt::Key_PageUp);
  QTest::keyClick(form->Picture1(), Qt::Key_PageUp);
  EXPECT_EQ(form->cboyear()->Text(), " 2005");
  EXPECT_EQ(form->cbomonth()->Text(), "12");
}

// The kept day 30 is cut to February's 28 before the arrow counts: Left gives the 27th and Right
// gives 1 March.
TEST_F(KeyboardTest, AfterADayTheMonthLacksTheArrowsStartFromItsLastDay) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  ChooseMonth(2006, 2);  // no visible selection, GridSelDay 30
  ASSERT_EQ(form->monthView()->Model().KeptDay(), 30);
  Press(Qt::Key_Left);
  ExpectSelected(2006, 2, 27);
  // The state is built again because the Left above selected the 27th, which left no missing day
  // to start from.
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
  QTest::keyClick(form->Picture1(), Qt::Key_Left);
  QTest::keyClick(form->Picture1(), Qt::Key_Up);
  QTest::keyClick(form->Picture1(), Qt::Key_PageUp);
  ExpectSelected(1900, 1, 1);
  ChooseMonth(2100, 12);
  ClickDay(31);
  QTest::keyClick(form->Picture1(), Qt::Key_Right);
  QTest::keyClick(form->Picture1(), Qt::Key_Down);
  QTest::keyClick(form->Picture1(), Qt::Key_PageDown);
  ExpectSelected(2100, 12, 31);
  // A week on from the 26th leaves the list's years, so the move is dropped whole; it is not
  // shortened to the 31st.
  ClickDay(26);
  QTest::keyClick(form->Picture1(), Qt::Key_Down);  // would be 2101-01-02
  ExpectSelected(2100, 12, 26);
}

TEST_F(KeyboardTest, HomeGoesToTodayAndEscapeMinimises) {
  StartSettled();
  ChooseMonth(1999, 3);
  ClickDay(5);
  QTest::keyClick(form->Picture1(), Qt::Key_Home);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 10, 30));
  EXPECT_EQ(form->cboyear()->Text(), " 2006");
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  QTest::keyClick(form->Picture1(), Qt::Key_Escape);
  EXPECT_TRUE(form->isMinimized() || form->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(KeyboardTest, TheListsKeepTheirOwnKeysAndTheGridTellsTheKeys) {
  StartSettled();
  form->cbomonth()->setFocus();
  QTest::keyClick(form->cbomonth(), Qt::Key_Down);
  EXPECT_EQ(form->cbomonth()->Text(), "11") << "the month list moves, the day does not";
  // This tells the two ways to reach November apart: the list keeps the day number and gives the
  // 30th, whereas a Down in the grid would have given 6 November.
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 11, 30));
  EXPECT_TRUE(form->Label7()->ToolTipText().contains("PageUp"));
}

// The keys that open a context menu open the selected day's, under its cell, as the mouse
// opens it with a right-click.
TEST_F(KeyboardTest, TheMenuKeyAndShiftF10OpenTheSelectedDaysMenuAtItsCell) {
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  };
  for (const Row& row : {Row{Qt::Key_Menu, Qt::NoModifier, true}, Row{Qt::Key_F10, Qt::ShiftModifier, true},
                         Row{Qt::Key_F10, Qt::NoModifier, false}}) {
    SCOPED_TRACE(QKeySequence(row.key | row.modifiers).toString().toStdString());
    StartSettled();
    std::optional<engine::DayNumber> asked;
    // The section records the day it is asked for, so an empty value afterwards means that no menu
    // was built.
    form->dayMenu()->AddSection([&asked](QMenu&, engine::DayNumber day) { asked = day; });
    ClickDay(12);
    // The key moves the selection off the clicked cell, so a menu for the 13th shows that it
    // follows the selection and not the last click.
    QTest::keyClick(form->Picture1(), Qt::Key_Right);  // the 13th, from the keyboard
    QTest::keyClick(form->Picture1(), row.key, row.modifiers);
    QMenu* menu = form->dayMenu()->OpenMenu();
    if (!row.opens) {
      EXPECT_EQ(menu, nullptr);
      EXPECT_FALSE(asked);
      continue;
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(asked, engine::DayNumberOf(2006, 10, 13));
    // The bottom left corner of the 13th's annotation, in screen coordinates as a menu's position
    // is.
    const QPoint under = Note(13)->mapToGlobal(QPoint(0, Note(13)->height()));
    EXPECT_EQ(menu->pos(), under);
    menu->close();
    // The next row starts with a new window. The row that opens nothing skips this by its
    // continue, which is harmless only while it stands last.
    form.reset();
  }
}

TEST_F(KeyboardTest, AMonthWithoutTheSelectedDayOpensNoMenu) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  ChooseMonth(2006, 2);  // no day selected on show
  QTest::keyClick(form->Picture1(), Qt::Key_Menu);
  EXPECT_EQ(form->dayMenu()->OpenMenu(), nullptr);
}

// The dotted ring on the selected day: shown once the keys move in the grid, gone with the
// next click, and never drawn for a window used with the mouse alone.
TEST_F(KeyboardTest, TheSelectedDayShowsARingWhileTheGridIsUsedFromTheKeyboard) {
  StartSettled();
  const QWidget& ring = form->monthView()->FocusMarks().DayRing();
  ClickDay(12);
  EXPECT_FALSE(ring.isVisible()) << "a click leaves the look as it is";
  const QImage clicked = form->grab().toImage();
  QTest::keyClick(form->Picture1(), Qt::Key_Right);
  ASSERT_TRUE(ring.isVisible());
  // The united rectangle encloses both labels of the day, the number and the annotation below it.
  EXPECT_EQ(ring.geometry(), Day(13)->geometry() | Note(13)->geometry());
  const QImage keyed = form->grab().toImage();
  int dots = 0;
  // Only pixels that turned black since the click count, so black already on show there is not
  // taken for the ring. QRect's right() is the last column inside, hence the <=.
  for (int x = ring.geometry().left(); x <= ring.geometry().right(); ++x)
    dots +=
        keyed.pixelColor(x, ring.geometry().top()) == kBlack && clicked.pixelColor(x, ring.geometry().top()) != kBlack;
  EXPECT_GT(dots, 5) << "the ring's top edge";
  // The 13th is a Friday in October and a Monday in November, so the ring has to move with its
  // cell.
  QTest::keyClick(form->Picture1(), Qt::Key_PageDown);  // the grid is laid out anew
  EXPECT_EQ(ring.geometry(), Day(13)->geometry() | Note(13)->geometry());
  ClickDay(20);
  EXPECT_FALSE(ring.isVisible());
  // The 20th as a mouse user sees it equals the 12th's look moved: nothing of the ring stays.
  EXPECT_EQ(form->grab().toImage().pixelColor(Day(13)->geometry().topLeft()),
            clicked.pixelColor(Day(13)->geometry().topLeft()));
}

TEST_F(KeyboardTest, AListReachedWithTabShowsItsRingAndAClickTakesItAway) {
  StartSettled();
  ClickDay(1);  // the window takes the focus
  const QImage before = form->cboyear()->grab().toImage();
  // Tab goes to whichever widget has the focus at that moment. The limit of 20 ends the loop if
  // the year list is never reached, and the assertion below then fails.
  for (int tab = 0; tab < 20 && !form->cboyear()->hasFocus(); ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(form->cboyear()->hasFocus());
  ASSERT_TRUE(form->cboyear()->FocusRingShown());
  const QImage ringed = form->cboyear()->grab().toImage();
  const auto dotsOnRow = [](const QImage& image, int y) {
    int dots = 0;
    for (int x = 0; x < image.width(); ++x) dots += image.pixelColor(x, y) == kBlack;
    return dots;
  };
  EXPECT_GT(dotsOnRow(ringed, 2), 10) << "the ring's top edge, inside the border";
  // The same row without the focus has no black pixel, so the dots counted above come from the
  // ring.
  EXPECT_EQ(dotsOnRow(before, 2), 0);
  // A chosen year moves the keyboard on to the grid, and the ring with it.
  QTest::keyClick(form->cboyear(), Qt::Key_Down);
  EXPECT_EQ(form->cboyear()->Text(), " 2007");
  EXPECT_TRUE(form->monthView()->FocusMarks().DayRing().isVisible());
  ClickDay(3);
  EXPECT_FALSE(form->cboyear()->FocusRingShown());
  EXPECT_FALSE(form->monthView()->FocusMarks().DayRing().isVisible());
}

}  // namespace
}  // namespace calvox::view::testing

// The modes in the window: a choice in the day cells' menu changes the grid, the month's
// term list and the panel at once.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "ViewFixture.h"
#include "view/MainLayout.h"

namespace calvox::view::testing {
namespace {

class DayOptionsViewTest : public MonthViewTest {
 protected:
  void SetUp() override {
    MonthViewTest::SetUp();
    ASSERT_TRUE(config.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  }

  // Chooses an entry of the day cells' menu as the user does: right-click, then the entry.
  void Choose(const QString& entry) {
    platform::Label* cell = Day(1);
    QContextMenuEvent press(QContextMenuEvent::Mouse, cell->rect().center(), cell->mapToGlobal(cell->rect().center()));
    QCoreApplication::sendEvent(cell, &press);
    QMenu* menu = form->dayMenu()->OpenMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text() == entry) {
        action->trigger();
        menu->close();
        return;
      }
    FAIL() << "no entry " << entry.toStdString();
  }

  QTemporaryDir config;
};

TEST_F(DayOptionsViewTest, TheSkysTermsReachTheGridTheListAndThePanelAtOnce) {
  StartSettled(QDate(2026, 6, 5));
  EXPECT_EQ(Text(Note(6)), "芒种") << "the formula's day";
  EXPECT_FALSE(Note(5)->FontBold());
  EXPECT_EQ(Text(form->Label13()), "芒种：6月6日\r夏至：6月21日");
  EXPECT_EQ(Text(form->Label12()), "");

  Choose("节气：天文计算");
  // 世界环境日 outranks the term in the cell; the term leaves its bold.
  EXPECT_EQ(Text(Note(5)), "环境日");
  EXPECT_TRUE(Note(5)->FontBold());
  EXPECT_EQ(Text(Note(6)), "廿一");
  EXPECT_FALSE(Note(6)->FontBold());
  EXPECT_EQ(Text(form->Label13()), "芒种：6月5日\r夏至：6月21日");
  EXPECT_EQ(Text(form->Label12()), "本日芒种");
  EXPECT_EQ(form->Label12()->ToolTipText(), "本日芒种（6月5日 23:48）");
  EXPECT_EQ(form->Label5()->Top(), layout::kFestivalLineTop) << "the festival line below the term line";

  Choose("节气：传统公式");
  EXPECT_EQ(Text(Note(6)), "芒种");
  EXPECT_EQ(Note(6)->ForeColor(), kSolarTerm);
  EXPECT_FALSE(Note(5)->FontBold());
  EXPECT_EQ(Text(form->Label12()), "") << "the day has no term by the formula";
  EXPECT_EQ(form->Label5()->Top(), layout::kSolarTermLineTop) << "the festival line moves up into the term line";
}

TEST_F(DayOptionsViewTest, TheStemBranchByTheJieReachesThePanelAtOnce) {
  StartSettled(QDate(2026, 2, 16));
  EXPECT_EQ(Text(form->Label3()), "乙巳(蛇)年");
  EXPECT_TRUE(Text(form->Label14()).startsWith("己丑月"));

  Choose("干支：按节气");
  EXPECT_EQ(Text(form->Label3()), "丙午(马)年");
  EXPECT_TRUE(Text(form->Label14()).startsWith("庚寅月")) << Text(form->Label14()).toStdString();
  EXPECT_EQ(form->Label14()->ToolTipText(), "年月干支按照节气划分(立春换年，交节换月)");
  EXPECT_EQ(form->Image2()[0]->ToolTipText(), "丙午(马)年[天河水]");
  EXPECT_EQ(form->Image2()[0]->Picture().toImage(), form->Image2()[7]->Picture().toImage()) << "the horse";
  EXPECT_EQ(Text(form->Label4()), "腊月廿九") << "the lunar date stays";

  // The next month laid out keeps the choice.
  ChooseMonth(2026, 3);
  Settle();
  EXPECT_EQ(Text(form->Label3()), "丙午(马)年");
}

// Before the lunar range the pairs by the 节 show on their own, the lunar date stays hidden.
TEST_F(DayOptionsViewTest, TheStemBranchByTheJieShowsOutsideTheLunarRange) {
  StartSettled(QDate(1900, 1, 15));
  EXPECT_FALSE(form->Label3()->Visible());
  Choose("干支：按节气");
  EXPECT_TRUE(form->Label3()->Visible());
  EXPECT_TRUE(form->Label14()->Visible());
  EXPECT_TRUE(form->Image2()[0]->Visible());
  EXPECT_FALSE(form->Label4()->Visible());
  EXPECT_FALSE(form->Label11()->Visible());
  EXPECT_EQ(Text(form->Label3()), "己亥(猪)年");
  EXPECT_EQ(Text(form->Label14()), "丁丑月戊子日");
  EXPECT_EQ(form->Image2()[0]->ToolTipText(), "己亥(猪)年[平地木]");

  Choose("干支：按农历月");
  EXPECT_FALSE(form->Label3()->Visible());
  EXPECT_FALSE(form->Label14()->Visible());
  EXPECT_EQ(Text(form->Label3()), "") << "a hidden label keeps no pairs";
}

TEST_F(DayOptionsViewTest, ATermTooCloseToMidnightSaysItsDayIsUncertain) {
  // 2051 春分 lies beyond the leap seconds known.
  StartSettled(QDate(2051, 3, 20));
  Choose("节气：天文计算");
  EXPECT_EQ(Text(form->Label12()), "本日春分");
  EXPECT_EQ(form->Label12()->ToolTipText(), "本日春分（3月20日 23:58）\n交节时刻接近午夜，日期可能相差一日");
}

}  // namespace
}  // namespace calvox::view::testing

// The day cells' context menu: opened by a right-click through the window system, its
// entries and their checks, a choice taking effect and being stored, and the sections
// that later features add.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ViewFixture.h"
#include "platform/Autostart.h"
#include "view/CalendarFolder.h"
#include "view/DayMenu.h"
#include "support/StoredSetting.h"
#include "view/Options.h"

namespace calvox::view::testing {
namespace {

using engine::GanzhiMode;
using engine::SolarTermMode;

// Opens the day cells' context menu with simulated right-clicks and follows each choice from the
// menu entry to the view's options, the settings file and the next menu. SetUp() points QSettings
// at a temporary folder before a test starts the window, so that choices are read and stored
// there. RightClick() returns the open menu, Entries() and Entry() inspect it, and
// AnswerMessageBox() deals with boxes that would otherwise block the test. Triggering an entry
// from code leaves the menu open, so tests close it before they ask for a new one.
class DayMenuTest : public MonthViewTest {
 protected:
  void SetUp() override {
    MonthViewTest::SetUp();
    ASSERT_TRUE(config.isValid());
    // The path applies to the whole process and only to QSettings objects made afterwards, so it
    // has to be set before the window exists.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  }
  void TearDown() override {
    // The menu goes before the base class clears up. Menu() copes with a test that ended before it
    // had a window.
    if (QMenu* menu = Menu()) menu->close();
    MonthViewTest::TearDown();
  }

  // Null without a window as well as without an open menu.
  QMenu* Menu() const { return form ? form->dayMenu()->OpenMenu() : nullptr; }

  // A right button press over the middle of a cell, delivered as the window system
  // delivers it: to the window, which finds the label and asks it for its context menu.
  QMenu* RightClick(QWidget* cell) {
    const QPoint at = cell->mapTo(form.get(), cell->rect().center());
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return Menu();
  }

  static QStringList Entries(const QMenu& menu) {
    QStringList entries;
    // Checked entries get a trailing asterisk and separators become a dash, so one list comparison
    // covers texts, order and checks.
    for (const QAction* action : menu.actions())
      entries << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? "*" : ""));
    return entries;
  }

  // Compares the bare text, without the asterisk Entries() adds; null when no entry matches.
  static QAction* Entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
      if (action->text() == text) return action;
    return nullptr;
  }

  // Runs `act`, which opens a modal message box, and closes the box once it is up; gives
  // the box's title and text.
  template <typename Act>
  static QString AnswerMessageBox(Act act) {
    QString shown;
    QTimer poll;
    poll.setInterval(5);
    // The call to `act` does not return while the box is open, but the box's own event loop still
    // fires this timer. When no box comes up the result stays empty and the caller's check fails.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Read before accepting, as the box may be gone once it is closed.
        shown = box->windowTitle() + '|' + box->text();
        poll.stop();
        box->accept();
      }
    });
    poll.start();
    act();
    return shown;
  }

  QString StoredOption(const char* key) const {
    return test::StoredSetting(config.path() + QStringLiteral("/Calvox/Calvox.ini"), QStringLiteral("Options"),
                               QLatin1String(key));
  }

  QTemporaryDir config;
};

TEST_F(DayMenuTest, RightClickOnADayNumberOrItsAnnotationOpensTheMenu) {
  StartSettled();
  for (QWidget* cell : {static_cast<QWidget*>(Day(12)), static_cast<QWidget*>(Note(20))}) {
    QMenu* menu = RightClick(cell);
    ASSERT_NE(menu, nullptr) << cell->objectName().toStdString();
    EXPECT_TRUE(menu->isVisible());
    // Autostart depends on the account running the tests, so its check is looked up rather than
    // assumed.
    const QString autostart = platform::AutostartEnabled() ? "登录时启动*" : "登录时启动";
    EXPECT_EQ(Entries(*menu),
              QStringList({"添加纪念日…", "纪念日列表…", autostart, "-", "同步到日历文件夹…", "-", "节气：传统公式*",
                           "节气：天文计算", "-", "干支：按农历月*", "干支：按节气", "-", "显示节假日安排(休/班)*",
                           "导入节假日通知…", "-", "显示月相、三伏、数九*", "-", "关于 Calvox"}));
    menu->close();
  }
}

TEST_F(DayMenuTest, RightClickLeavesTheSelectionAndTheWindowWhereTheyAre) {
  StartSettled();
  // Settled first, so that Timer4 is idle and would be active below only through the right-click.
  ClickDay(5);
  Settle();
  const auto selected = form->monthView()->Model().Selected();
  const QPoint place = form->pos();
  ASSERT_NE(RightClick(Day(12)), nullptr);
  EXPECT_EQ(form->monthView()->Model().Selected(), selected);
  EXPECT_EQ(Day(5)->BackColor(), kHighlight);
  EXPECT_EQ(Day(12)->BackColor(), kWhite);
  EXPECT_FALSE(form->Timer4()->isActive()) << "no new detail pass";
  // The right button can also drag the window from other labels; on a day cell it must not begin a
  // drag.
  EXPECT_FALSE(form->Dragging());
  EXPECT_EQ(form->pos(), place);
}

TEST_F(DayMenuTest, AChoiceTakesEffectIsStoredAndIsCheckedNextTime) {
  StartSettled();
  QMenu* menu = RightClick(Day(3));
  ASSERT_NE(menu, nullptr);
  QAction* astronomical = Entry(*menu, "节气：天文计算");
  ASSERT_NE(astronomical, nullptr);
  astronomical->trigger();
  EXPECT_EQ(form->monthView()->DayOptions().SolarTerms, SolarTermMode::Astronomical);
  EXPECT_EQ(StoredOption("SolarTerms"), "astronomical");
  // A missing key reads as empty text, so defaults must not have been written along with the
  // choice.
  EXPECT_EQ(StoredOption("Ganzhi"), "") << "only the chosen key is written";
  menu->close();

  // The first menu keeps the checks it was built with; only a newly opened one shows the stored
  // choice.
  menu = RightClick(Day(3));
  ASSERT_NE(menu, nullptr);
  // The 纪念日 section and the calendar folder come first, then the options.
  EXPECT_EQ(Entries(*menu).mid(6), QStringList({"节气：传统公式", "节气：天文计算*", "-", "干支：按农历月*",
                                                "干支：按节气", "-", "显示节假日安排(休/班)*", "导入节假日通知…", "-",
                                                "显示月相、三伏、数九*", "-", "关于 Calvox"}));
  Entry(*menu, "干支：按节气")->trigger();
  // Compares both options, so the second choice must not have reset the first.
  EXPECT_EQ(form->monthView()->DayOptions(), (engine::DayOptions{SolarTermMode::Astronomical, GanzhiMode::Jieqi}));
  EXPECT_EQ(StoredOption("Ganzhi"), "jieqi");
  // Reads the settings afresh, as a later start would.
  EXPECT_EQ(ReadOptions().Day, form->monthView()->DayOptions());
}

// The folder chosen for the calendar files is kept in [Sync], and the run that follows the
// choice tells the user when it fails: here, beside a test program, the iCalendar module
// that writes the folder is not to be found.
TEST_F(DayMenuTest, TheCalendarFolderChosenIsStoredAndAFailedRunIsReported) {
  StartSettled();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QMenu* menu = RightClick(Day(3));
  ASSERT_NE(menu, nullptr);
  QAction* choose = Entry(*menu, "同步到日历文件夹…");
  ASSERT_NE(choose, nullptr);

  QString told;
  bool chose = false;
  QTimer answer;
  answer.setInterval(5);
  // One timer answers two modal windows in turn: first the folder dialog, then the box that
  // reports the failure. `chose` keeps a dialog that is still closing from being accepted twice.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog != nullptr && !chose) {
      chose = true;
      dialog->setDirectory(folder.path());
      dialog->selectFile(folder.path());
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its own accept protected
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      told = box->text();
      box->accept();
    }
  });
  // Must run before the trigger, which may not return until the dialog is answered.
  answer.start();
  // -1 stands for a run that has not reported yet; the loop below waits on it.
  int failures = -1;
  QObject::connect(form->calendarFolder(), &CalendarFolder::Brought,
                   [&](int status, const QString&) { failures = status; });
  choose->trigger();
  // Gives up after 400 waits of 5 ms, about two seconds. Boxes that open meanwhile are still
  // answered, because qWait keeps the timers going.
  for (int i = 0; i < 400 && failures < 0; ++i) QTest::qWait(5);
  answer.stop();

  EXPECT_TRUE(chose);
  QSettings stored(config.path() + QStringLiteral("/Calvox/Calvox.ini"), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("Sync/Vdir")).toString(), folder.path());
  EXPECT_EQ(form->calendarFolder()->Folder(), folder.path());
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(told.startsWith(QStringLiteral("日历文件夹未能更新："))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("iCalendar writer is missing"))) << told.toStdString();
}

TEST_F(DayMenuTest, AChoiceThatCannotBeStoredStillHoldsAndIsReported) {
  StartSettled();
  // A plain file blocks the creation of the folder even for root, whom removed write permission
  // would not stop.
  QFile blocker(config.path() + QStringLiteral("/Calvox"));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QMenu* menu = RightClick(Day(3));
  ASSERT_NE(menu, nullptr);
  const QString shown = AnswerMessageBox([&] { Entry(*menu, "干支：按节气")->trigger(); });
  EXPECT_TRUE(shown.startsWith("Calvox|设置未能保存：")) << shown.toStdString();
  // The choice stays in force for the running window although nothing reached the disk.
  EXPECT_EQ(form->monthView()->DayOptions().Ganzhi, GanzhiMode::Jieqi);
}

TEST_F(DayMenuTest, AboutNamesTheProgramAndItsVersion) {
  StartSettled();
  QMenu* menu = RightClick(Day(3));
  ASSERT_NE(menu, nullptr);
  const QString shown = AnswerMessageBox([&] { Entry(*menu, "关于 Calvox")->trigger(); });
  // Title and text come joined by a bar. The version is spelled out, so raising it means changing
  // this line too.
  EXPECT_TRUE(shown.startsWith("Calvox|Calvox 1.0.3 万年历")) << shown.toStdString();
}

TEST_F(DayMenuTest, AddedSectionsComeInOrderForTheClickedDay) {
  Start(QDate(2026, 2, 10));
  Settle();
  // 0 stands for a section that was never asked.
  engine::DayNumber asked = 0;
  form->dayMenu()->AddSection([&asked](QMenu& menu, engine::DayNumber day) {
    asked = day;
    menu.addAction(QStringLiteral("添加纪念日…"));
  });
  QMenu* menu = RightClick(Note(14));
  ASSERT_NE(menu, nullptr);
  // The window started on the 10th, so a section given the selected day instead of the clicked one
  // would fail.
  EXPECT_EQ(asked, engine::DayNumberOf(2026, 2, 14));
  const QStringList entries = Entries(*menu);
  ASSERT_GE(entries.size(), 2);
  // The menu puts the separator in; the section adds only its entry. That text also stands at the
  // top of the menu, so looking at the last two entries tells them apart.
  EXPECT_EQ(entries.mid(entries.size() - 2), QStringList({"-", "添加纪念日…"}));
}

TEST_F(DayMenuTest, TheAlmanacLineTellsTheDayAndTheMenuTurnsItOffAndStoresIt) {
  StartSettled(QDate(2025, 7, 30));
  const platform::Label& line = form->almanacLine()->Line();
  struct Row {
    QDate Day;
    const char* Text;
  };
  // The counting starts on the solstice, 22 December 2026, as day 1. The 24th is thus day 3 of the
  // first nine, and 12 January is day 22, the fourth of the third nine (19 to 27). On the day of
  // the phase itself its clock time is added.
  const Row rows[] = {
      {QDate(2025, 7, 30), "月相：蛾眉月 · 三伏：中伏第1天"},
      {QDate(2027, 1, 12), "月相：蛾眉月 · 数九：三九第4天"},
      {QDate(2026, 12, 24), "月相：望（09:28）· 数九：一九第3天"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Day.toString(Qt::ISODate).toStdString());
    ChooseMonth(row.Day.year(), row.Day.month());
    ClickDay(row.Day.day());
    Settle();
    EXPECT_EQ(Text(&line), QString::fromUtf8(row.Text));
    // Asks whether the line is hidden within the form, whatever the state of the form itself.
    EXPECT_TRUE(line.isVisibleTo(form.get()));
    EXPECT_LE(line.geometry().bottom(), form->Frame1()->height());
  }
  ChooseMonth(2025, 7);
  ClickDay(30);
  Settle();
  QMenu* menu = RightClick(Day(30));
  ASSERT_NE(menu, nullptr);
  Entry(*menu, "显示月相、三伏、数九")->trigger();
  EXPECT_FALSE(line.isVisibleTo(form.get()));
  EXPECT_EQ(StoredOption("Almanac"), "hide");
  EXPECT_FALSE(ReadOptions().ShowAlmanac);
  menu->close();
  menu = RightClick(Day(30));
  ASSERT_NE(menu, nullptr);
  // Without an asterisk, so the entry is there but unchecked.
  EXPECT_TRUE(Entries(*menu).contains("显示月相、三伏、数九"));
  Entry(*menu, "显示月相、三伏、数九")->trigger();
  EXPECT_TRUE(line.isVisibleTo(form.get()));
  EXPECT_EQ(StoredOption("Almanac"), "show");
}

}  // namespace
}  // namespace calvox::view::testing

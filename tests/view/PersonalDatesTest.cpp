// The 纪念日 in the month view: marks, tooltips, the panel line, a change from another
// program, reminders without a notification service, the dialog and the list.
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "ViewFixture.h"
#include "dates/Store.h"
#include "platform/Autostart.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "view/PersonalDateDialog.h"
#include "view/PersonalDateList.h"
#include "view/PersonalDates.h"
#include "support/TempFolder.h"

namespace calvox::view::testing {
namespace {

namespace fs = std::filesystem;
using dates::CalendarKind;
using dates::PersonalDate;

PersonalDate Lunar(const char* name, int month, int day, std::optional<int> firstYear = std::nullopt,
                   dates::Kind kind = dates::Kind::Birthday) {
  PersonalDate d;
  d.Name = name;
  d.DateKind = kind;
  d.Month = month;
  d.Day = day;
  d.FirstYear = firstYear;
  d.RemindDaysBefore.reset();
  return d;
}

class PersonalDatesTest : public MonthViewTest {
 protected:
  void SetUp() override {
    MonthViewTest::SetUp();
    // No session bus: reminders go to the notice line.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override { MonthViewTest::TearDown(); }
  fs::path Database() const { return dir_ / "calvox.db"; }

  // Starts the window on `today` with the store, as start-up attaches it.
  frmMain& StartWith(QDate today, const std::vector<PersonalDate>& entries) {
    {
      auto store = dates::Store::Open(Database());
      for (const auto& e : entries) store->Add(e);
    }
    Start(today);
    form->personalDates()->Attach(dates::Store::Open(Database()));
    Settle();
    return *form;
  }

  // Waits for a condition the event loop brings about.
  template <typename F>
  bool WaitFor(F done, int ms = 3000) {
    return QTest::qWaitFor(done, ms);
  }

  calvox::test::TempFolder dir_{"calvox_view_dates"};
};

TEST_F(PersonalDatesTest, MarksTheDaysInTheKindsColourAndNamesThemInTheTooltip) {
  // September 2026: 八月十五 is the 25th, and a 忌日 on 八月初一 the 11th.
  frmMain& f = StartWith(QDate(2026, 9, 1),
                         {Lunar("妈妈生日", 8, 15, 1966), Lunar("爷爷忌日", 8, 1, 2001, dates::Kind::Memorial)});
  const auto& marks = *f.personalDates();
  EXPECT_EQ(marks.MarkOf(24), QColor(255, 128, 0));
  EXPECT_EQ(marks.MarkOf(10), QColor(96, 96, 96));
  EXPECT_EQ(marks.MarkOf(0), std::nullopt);
  // The mark is drawn at the cell's bottom right, inside it, and only where a 纪念日 falls.
  QWidget* note = f.lblnumber()[24 + 31];
  const QRect mark = PersonalDates::MarkRect(*note);
  EXPECT_EQ(mark.right(), note->width() - 2);
  EXPECT_EQ(mark.bottom(), note->height() - 1);
  EXPECT_EQ(note->grab().toImage().pixelColor(mark.center()), QColor(255, 128, 0));
  EXPECT_EQ(f.lblnumber()[10 + 31]->grab().toImage().pixelColor(mark.center()), QColor(96, 96, 96));
  EXPECT_NE(f.lblnumber()[23 + 31]->grab().toImage().pixelColor(mark.center()), QColor(255, 128, 0));

  // The names are added when the tooltip shows, to either half of the cell.
  const QString named = CellTooltip(QStringLiteral("农历:八月十五"), 2026, 9, 25) +
                        QStringLiteral("\n纪念日：妈妈生日（农历八月十五，60岁）");
  EXPECT_EQ(marks.ToolTipOf(f.lblnumber()[24]), named);
  EXPECT_EQ(marks.ToolTipOf(f.lblnumber()[24 + 31]), named);
  EXPECT_EQ(marks.ToolTipOf(f.lblnumber()[23]), CellTooltip(QStringLiteral("农历:八月十四"), 2026, 9, 24))
      << "a plain day keeps its tooltip";
  QWidget* day = f.lblnumber()[24];
  QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), day->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(day, &hover);
  EXPECT_TRUE(WaitFor([&] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), named) << "the tooltip shown";
  QToolTip::hideText();
  // The annotation itself is that of the calendar alone.
  EXPECT_EQ(f.lblnumber()[24 + 31]->Caption(), QStringLiteral("中秋节"));
}

TEST_F(PersonalDatesTest, ADayOfSeveralKindsShowsADotOfEachClearOfTheAnnotation) {
  // September 2026: 八月十五 is the 25th (中秋节, three characters, the widest text a mark
  // sits beside), 八月十七 the 27th, 教师节 the 10th.
  PersonalDate teachers = Lunar("老师", 9, 10, std::nullopt, dates::Kind::Other);
  teachers.Calendar = CalendarKind::Solar;
  frmMain& f = StartWith(QDate(2026, 9, 1),
                         {Lunar("妈妈生日", 8, 15, 1966), Lunar("团圆", 8, 15, 2001, dates::Kind::Anniversary),
                          Lunar("爷爷忌日", 8, 15, 2001, dates::Kind::Memorial), Lunar("外婆生日", 8, 17),
                          Lunar("小明生日", 8, 17), teachers});
  const struct {
    int day;
    std::vector<QColor> colours;
  } cases[] = {
      {25, {QColor(255, 128, 0), QColor(220, 0, 120), QColor(96, 96, 96)}},
      {27, {QColor(255, 128, 0)}},  // two of one kind: one dot
      {10, {QColor(0, 140, 140)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.personalDates()->MarksOf(c.day - 1), c.colours) << c.day;
    platform::Label* note = f.lblnumber()[c.day - 1 + 31];
    const QImage image = note->grab().toImage();
    const int count = static_cast<int>(c.colours.size());
    const QRect marks = PersonalDates::MarkRect(*note, count);
    EXPECT_TRUE(note->rect().contains(marks)) << c.day;
    // each dot in its colour at its centre, left to right
    for (int i = 0; i < count; ++i) {
      const QPoint centre(
          marks.left() + i * (PersonalDates::kMarkSize + PersonalDates::kMarkGap) + PersonalDates::kMarkSize / 2,
          marks.center().y());
      EXPECT_EQ(image.pixelColor(centre), c.colours[static_cast<std::size_t>(i)]) << c.day << " dot " << i;
    }
    // A ring a pixel wide around the dots is the cell's own back: no stroke of the text
    // touches them.
    const QColor back = image.pixelColor(0, image.height() - 1);
    const QRect ring = marks.adjusted(-1, -1, 1, 1).intersected(note->rect());
    for (int x = ring.left(); x <= ring.right(); ++x)
      for (int y = ring.top(); y <= ring.bottom(); ++y)
        if (!marks.contains(x, y)) {
          EXPECT_EQ(image.pixelColor(x, y), back) << c.day << ": ink at " << x << "," << y;
        }
  }
}

TEST_F(PersonalDatesTest, ThePanelLineFollowsTheFestivalLineAndJoinsSeveral) {
  frmMain& f = StartWith(QDate(2026, 9, 25), {Lunar("妈妈生日", 8, 15, 1966), Lunar("团圆", 8, 15)});
  const platform::Label& line = f.personalDates()->Line();
  EXPECT_TRUE(line.isVisibleTo(&f));
  EXPECT_EQ(line.Caption(), QStringLiteral("纪念日：妈妈生日（农历八月十五，60岁）；团圆（农历八月十五）"));
  EXPECT_GT(line.Top(), f.Label5()->Top()) << "under the festival line";
  EXPECT_EQ(line.parentWidget(), f.Frame1());

  f.monthView()->SelectDay(23);  // the 24th: none
  Settle();
  EXPECT_FALSE(line.isVisibleTo(&f));
}

PersonalDate Solar(std::string name, int month, int day) {
  PersonalDate d = Lunar("", month, day);
  d.Name = std::move(name);
  d.Calendar = CalendarKind::Solar;
  return d;
}

TEST_F(PersonalDatesTest, ThePanelLineStartsWhereTheTextAboveItEnds) {
  // a day off: under the holiday line, which puts its festival on a line of its own
  frmMain& f = StartWith(QDate(2026, 10, 3), {Solar("妈妈生日", 10, 3), Solar("Wedding day", 10, 3)});
  const platform::Label& line = f.personalDates()->Line();
  const platform::Label& holiday = f.holidayMarks()->Line();
  ASSERT_TRUE(holiday.isVisibleTo(&f));
  EXPECT_EQ(holiday.Lines(),
            QStringList({QStringLiteral("法定节假日："), QStringLiteral("国庆节（放假第3天，共7天）")}));
  EXPECT_EQ(holiday.y(), f.Label5()->y() + f.Label5()->TextHeight()) << "right under the festival line's text";
  EXPECT_EQ(holiday.height(), holiday.TextHeight());
  // then the almanac line, then the 纪念日
  const platform::Label& almanac = f.almanacLine()->Line();
  ASSERT_TRUE(almanac.isVisibleTo(&f));
  EXPECT_EQ(almanac.y(), holiday.y() + holiday.height());
  ASSERT_TRUE(line.isVisibleTo(&f));
  EXPECT_EQ(line.y(), almanac.y() + almanac.height());
  EXPECT_EQ(line.height(), line.TextHeight());
  f.almanacLine()->SetShown(false);
  f.personalDates()->Reload();
  EXPECT_EQ(line.y(), holiday.y() + holiday.height()) << "under the holiday line when the almanac is off";
  f.almanacLine()->SetShown(true);

  // a day of two festivals and no arrangement: right under the festival line, broken at its blank
  ChooseMonth(2026, 7);
  Settle();
  ClickDay(1);
  Settle();
  ASSERT_FALSE(holiday.isVisibleTo(&f));
  ASSERT_EQ(f.Label5()->Lines().size(), 2) << f.Label5()->Caption().toStdString();
  dates::Store::Open(Database())->Add(Solar("Grandma", 7, 1));
  f.personalDates()->Reload();
  ASSERT_TRUE(line.isVisibleTo(&f));
  EXPECT_EQ(almanac.y(), f.Label5()->y() + f.Label5()->TextHeight());
  EXPECT_EQ(line.y(), almanac.y() + almanac.height());
}

TEST_F(PersonalDatesTest, ADayOfManyShowsThemAllInTheLineAsFarAsThePanelReaches) {
  std::vector<PersonalDate> many;
  for (int i = 0; i < 60; ++i) many.push_back(Solar("纪念日" + std::to_string(i), 10, 20));
  frmMain& f = StartWith(QDate(2026, 10, 20), many);
  const platform::Label& line = f.personalDates()->Line();
  ASSERT_TRUE(line.isVisibleTo(&f));
  EXPECT_TRUE(line.Caption().endsWith(QStringLiteral("纪念日59（公历10月20日）")));
  EXPECT_EQ(line.geometry().bottom(), f.Frame1()->Inside().bottom()) << "down to the border of the panel";
  EXPECT_GT(line.TextHeight(), line.height()) << "the rest lies below it";
  EXPECT_TRUE(line.Elided());
  EXPECT_TRUE(line.ShownLines().back().endsWith(QStringLiteral("…"))) << line.ShownLines().back().toStdString();
  EXPECT_EQ(line.toolTip(), line.Caption()) << "the whole text";
}

// What does not fit above the panel's border is left out, never drawn on the border or cut
// through a line: the last line shown ends in "…", and its tooltip and its name for a
// screen reader give the whole text. A day off with its holiday line and the almanac line
// leaves the least room.
TEST_F(PersonalDatesTest, TheLinesStopAboveThePanelsBorderAndTellTheRestInTheirTooltip) {
  const std::vector<PersonalDate> days = {Solar("妈妈生日", 10, 3), Solar("爸爸生日", 10, 3),
                                          Solar("结婚纪念日", 10, 3), Solar("Grandma's birthday", 10, 3),
                                          Solar("第一次见面", 10, 3)};
  for (std::size_t count : {3, 4, 5}) {
    SCOPED_TRACE(count);
    fs::remove(Database());
    frmMain& f = StartWith(QDate(2026, 10, 3), std::vector<PersonalDate>(days.begin(), days.begin() + count));
    const platform::Label& line = f.personalDates()->Line();
    ASSERT_TRUE(line.isVisibleTo(&f));
    ASSERT_TRUE(f.holidayMarks()->Line().isVisibleTo(&f));
    const QRect inside = f.Frame1()->Inside();
    EXPECT_LE(line.geometry().bottom(), inside.bottom());

    // the border's rows as the panel draws them without its lines
    const QImage with = f.Frame1()->grab().toImage();
    platform::Label& mutable_line = f.personalDates()->Line();
    mutable_line.hide();
    const QImage without = f.Frame1()->grab().toImage();
    mutable_line.show();
    for (int y = inside.bottom() + 1; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        ASSERT_EQ(with.pixelColor(x, y), without.pixelColor(x, y)) << "ink on the border at " << x << "," << y;

    if (line.Elided()) {
      const QStringList shown = line.ShownLines();
      ASSERT_FALSE(shown.isEmpty());
      EXPECT_TRUE(shown.back().endsWith(QStringLiteral("…"))) << shown.back().toStdString();
      EXPECT_EQ(line.toolTip(), line.Caption());
    } else {
      EXPECT_TRUE(line.toolTip().isEmpty());
    }
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&mutable_line);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), line.Caption());
    EXPECT_EQ(reader->text(QAccessible::Description), line.Elided() ? line.Caption() : QString());
    form.reset();
  }
}

// A line breaks at blanks and after "；", and never inside a date or a number.
TEST_F(PersonalDatesTest, TheLineNeverBreaksInsideADate) {
  std::vector<PersonalDate> names;
  const char* const heads[] = {"孔", "孔子", "孔子诞", "孔子诞辰", "孔子诞辰日", "孔子诞辰纪念", "孔子诞辰纪念日"};
  for (const char* head : heads) {
    SCOPED_TRACE(head);
    fs::remove(Database());
    frmMain& f = StartWith(QDate(2026, 9, 28), {Solar(head, 9, 28), Lunar("团圆", 8, 18, 1966)});
    const platform::Label& line = f.personalDates()->Line();
    ASSERT_TRUE(line.isVisibleTo(&f));
    const QStringList lines = line.Lines();
    ASSERT_GE(lines.size(), 2) << line.Caption().toStdString();
    EXPECT_EQ(lines.join(QString()), line.Caption());
    const QString all = lines.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("9月28日"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("八月十八"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("60岁"))) << all.toStdString();
    form.reset();
  }
}

TEST_F(PersonalDatesTest, ShowsAChangeMadeByAnotherProgramWithinASecond) {
  frmMain& f = StartWith(QDate(2026, 9, 1), {});
  EXPECT_EQ(f.personalDates()->MarkOf(24), std::nullopt);
  dates::Store::Open(Database())->Add(Lunar("妈妈生日", 8, 15));
  QElapsedTimer waited;
  waited.start();
  EXPECT_TRUE(WaitFor([&] { return f.personalDates()->MarkOf(24).has_value(); }, 1000));
  EXPECT_LT(waited.elapsed(), 1000);
  EXPECT_NE(f.personalDates()->ToolTipOf(f.lblnumber()[24]).indexOf(QStringLiteral("妈妈生日")), -1);
}

// A backup moved into the store's place while the window runs: a 纪念日 added in the window
// right after goes into that file, and the window shows the file within a second.
TEST_F(PersonalDatesTest, AFileMovedIntoTheStoresPlaceIsTheOneReadAndWritten) {
  frmMain& f = StartWith(QDate(2026, 9, 1), {Lunar("旧的", 8, 15)});
  ASSERT_EQ(f.personalDates()->All().size(), 1U);
  const auto restore = [this](const std::vector<PersonalDate>& entries) {
    const fs::path backup = dir_ / "backup.db";
    {
      auto store = dates::Store::Open(backup);
      for (const auto& e : entries) store->Add(e);
    }
    fs::rename(backup, Database());
  };
  restore({Lunar("备份一", 8, 16), Lunar("备份二", 8, 17)});
  EXPECT_NE(f.personalDates()->Add(Lunar("窗口里加的", 8, 18), &f), 0);
  std::vector<std::string> onDisk;
  for (const auto& d : dates::Store::Open(Database())->All()) onDisk.push_back(d.Name);
  EXPECT_EQ(onDisk, (std::vector<std::string>{"备份一", "备份二", "窗口里加的"}));
  EXPECT_EQ(f.personalDates()->All().size(), 3U);

  restore({Lunar("备份三", 9, 9)});
  EXPECT_TRUE(WaitFor(
      [&] { return f.personalDates()->All().size() == 1U && f.personalDates()->All()[0].Name == "备份三"; }, 1000));
}

TEST_F(PersonalDatesTest, WithoutANotificationServiceRemindsInTheNoticeLineUntilSeen) {
  PersonalDate mother = Lunar("妈妈生日", 8, 15, 1966);
  mother.RemindDaysBefore = 1;
  frmMain& f = StartWith(QDate(2026, 9, 24), {mother});
  const QString line = QStringLiteral("纪念日提醒：明天（9月25日）：妈妈生日（农历八月十五，60岁）");
  EXPECT_TRUE(WaitFor([&] { return f.Label6()->Caption() == line; })) << f.Label6()->Caption().toStdString();
  const dates::Store::Shown reminder{dates::Store::Open(Database())->All().at(0).Id, engine::DayNumberOf(2026, 9, 25)};
  const auto recorded = [&]() -> bool { return dates::Store::Open(Database())->RemindersShown({reminder}).at(0); };
  EXPECT_FALSE(recorded()) << "not seen yet";
  EXPECT_TRUE(f.personalDates()->RemindersUnseen());

  // Another notice put in the line meanwhile gives way to the reminder again.
  f.Label6()->SetCaption(QStringLiteral("日历文件夹没有更新"));
  EXPECT_TRUE(WaitFor([&] { return f.Label6()->Caption() == line; }));

  // The program ends before the user saw it: the next start reminds again.
  form.reset();
  Start(QDate(2026, 9, 24));
  form->personalDates()->Attach(dates::Store::Open(Database()));
  Settle();
  EXPECT_TRUE(WaitFor([&] { return form->Label6()->Caption() == line; })) << form->Label6()->Caption().toStdString();
  EXPECT_FALSE(recorded());

  // A click in the window is the user's look at it: recorded, and the click has its way.
  QTest::mouseClick(form->Label10(), Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  EXPECT_TRUE(recorded());
  EXPECT_FALSE(form->personalDates()->RemindersUnseen());
  EXPECT_EQ(form->Label6()->Caption(), QStringLiteral("提示:本程序中的“今天”为本地计算机时间，请确保设置准确。"));
  QTest::qWait(2 * 400);
  EXPECT_NE(form->Label6()->Caption(), line) << "a seen reminder does not come back";

  // A start on the same day after that gives no second reminder.
  form.reset();
  Start(QDate(2026, 9, 24));
  form->personalDates()->Attach(dates::Store::Open(Database()));
  Settle();
  QTest::qWait(50);
  EXPECT_FALSE(form->Label6()->Caption().contains(QStringLiteral("妈妈生日")))
      << form->Label6()->Caption().toStdString();
}

// A key pressed in the window sees the line as a click does; the day turning sees it in a
// window on show, while a minimised window keeps it unseen and words it for the new day.
TEST_F(PersonalDatesTest, AReminderInTheNoticeLineIsSeenByAKeyOrTheTurnOfTheDayOnShow) {
  struct Case {
    const char* what;
    bool minimised;  // when the day turns
    bool key;        // a key pressed instead
    bool seen;
  };
  for (const Case c : {Case{"a key", false, true, true}, Case{"the day turning on show", false, false, true},
                       Case{"the day turning minimised", true, false, false}}) {
    SCOPED_TRACE(c.what);
    fs::remove(Database());
    PersonalDate mother = Lunar("妈妈生日", 8, 15, 1966);
    mother.RemindDaysBefore = 1;
    frmMain& f = StartWith(QDate(2026, 9, 24), {mother});
    ASSERT_TRUE(WaitFor([&] { return f.personalDates()->RemindersUnseen(); }));
    const dates::Store::Shown reminder{f.personalDates()->All().at(0).Id, engine::DayNumberOf(2026, 9, 25)};
    if (c.key) {
      QTest::keyClick(f.windowHandle(), Qt::Key_Shift);
    } else {
      if (c.minimised) f.showMinimized();
      clock.now = QDateTime(QDate(2026, 9, 25), QTime(0, 0, 1));
      ASSERT_TRUE(WaitFor([&] { return f.personalDates()->Today() == engine::DayNumberOf(2026, 9, 25); }));
      QTest::qWait(2 * 400);
    }
    EXPECT_EQ(dates::Store::Open(Database())->RemindersShown({reminder}).at(0), c.seen);
    EXPECT_EQ(f.personalDates()->RemindersUnseen(), !c.seen);
    if (c.minimised) {
      EXPECT_EQ(f.Label6()->Caption(), QStringLiteral("纪念日提醒：今天：妈妈生日（农历八月十五，60岁）"));
    }
    form.reset();
    clock.now = QDateTime(QDate(2026, 9, 24), QTime(9, 30));
  }
}

// Several reminders at once make a line longer than the room before "今天": it is cut
// there with "…" and the whole line is its tooltip; the window's own notices fit whole.
TEST_F(PersonalDatesTest, ALongReminderInTheNoticeLineStopsShortOfToday) {
  std::vector<PersonalDate> due;
  for (const char* name : {"妈妈生日", "外公外婆结婚五十周年纪念日", "小明的第一个生日"}) {
    PersonalDate d = Lunar(name, 8, 15, 1966);
    d.RemindDaysBefore = 1;
    due.push_back(d);
  }
  frmMain& f = StartWith(QDate(2026, 9, 24), due);
  ASSERT_TRUE(WaitFor([&] { return f.Label6()->Caption().contains(QStringLiteral("小明的第一个生日")); }));
  const QString whole = f.Label6()->Caption();
  EXPECT_TRUE(whole.startsWith(QStringLiteral("纪念日提醒：明天（9月25日）：妈妈生日"))) << whole.toStdString();
  EXPECT_LE(f.Label6()->x() + f.Label6()->width(), f.Label9()->x()) << "under 今天's surround";
  EXPECT_LT(f.Label6()->x() + f.Label6()->width(), f.Label10()->x());
  ASSERT_EQ(f.Label6()->Lines().size(), 1);
  EXPECT_TRUE(f.Label6()->Lines().first().endsWith(QChar(0x2026))) << f.Label6()->Lines().first().toStdString();
  EXPECT_TRUE(whole.startsWith(f.Label6()->Lines().first().chopped(1)));
  EXPECT_EQ(f.Label6()->toolTip(), whole);

  // 今天 puts the window's own notice back: whole, and without the tooltip
  QTest::mouseClick(f.Label10(), Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  ASSERT_EQ(f.Label6()->Caption(), QStringLiteral("提示:本程序中的“今天”为本地计算机时间，请确保设置准确。"));
  EXPECT_EQ(f.Label6()->Lines(), QStringList{f.Label6()->Caption()});
  EXPECT_EQ(f.Label6()->toolTip(), QString());
}

TEST_F(PersonalDatesTest, RemindsWhenTheDayTurnsAtMidnight) {
  PersonalDate mother = Lunar("妈妈生日", 8, 15, 1966);
  mother.RemindDaysBefore = 0;
  frmMain& f = StartWith(QDate(2026, 9, 24), {mother});
  QTest::qWait(50);
  EXPECT_FALSE(f.Label6()->Caption().contains(QStringLiteral("妈妈生日")));
  clock.now = QDateTime(QDate(2026, 9, 25), QTime(0, 0, 1));
  EXPECT_TRUE(WaitFor([&] { return f.Label6()->Caption().contains(QStringLiteral("今天：妈妈生日")); }));
}

TEST_F(PersonalDatesTest, TheDialogIsPrefilledWithTheDayAndAcceptsOnlyAValidName) {
  // 2020-06-06 is 闰四月十五.
  const engine::DayNumber day = engine::DayNumberOf(2020, 6, 6);
  PersonalDateDialog dialog(nullptr, PersonalDateDialog::Prefilled(day), day, QStringLiteral("添加纪念日"));
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("name"));
  auto* month = dialog.findChild<QComboBox*>(QStringLiteral("month"));
  auto* dayList = dialog.findChild<QComboBox*>(QStringLiteral("day"));
  auto* solar = dialog.findChild<QRadioButton*>(QStringLiteral("solar"));
  auto* lunar = dialog.findChild<QRadioButton*>(QStringLiteral("lunar"));
  auto* firstYear = dialog.findChild<QSpinBox*>(QStringLiteral("firstYear"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

  constexpr int kLeap = PersonalDateDialog::kLeapMonthRole;
  EXPECT_TRUE(lunar->isChecked());
  EXPECT_EQ(month->currentData().toInt(), 4);
  EXPECT_TRUE(month->currentData(kLeap).toBool());
  EXPECT_EQ(month->currentText(), QStringLiteral("闰四月（2001、2012、2020…）"));
  EXPECT_EQ(dayList->currentText(), QStringLiteral("十五"));
  EXPECT_EQ(dayList->count(), 30);
  EXPECT_FALSE(ok->isEnabled());
  name->setText(QStringLiteral("   "));
  EXPECT_FALSE(ok->isEnabled());
  name->setText(QStringLiteral("外婆生日"));
  EXPECT_TRUE(ok->isEnabled());

  // A first year with another leap month: 闰四月 gives way to 四月, 2023's 闰二月 appears.
  firstYear->setValue(2023);
  EXPECT_EQ(month->currentText(), QStringLiteral("四月"));
  EXPECT_NE(month->findText(QStringLiteral("闰二月")), -1);
  EXPECT_EQ(month->findText(QStringLiteral("闰四月")), -1);

  solar->setChecked(true);
  EXPECT_EQ(month->currentText(), QStringLiteral("6月"));
  EXPECT_EQ(dayList->currentText(), QStringLiteral("6日"));
  PersonalDate result = dialog.Result();
  EXPECT_EQ(result.Calendar, CalendarKind::Solar);
  EXPECT_EQ(result.Month, 6);
  EXPECT_EQ(result.Day, 6);
  EXPECT_EQ(result.Name, "外婆生日");
  EXPECT_EQ(result.FirstYear, 2023);

  lunar->setChecked(true);
  result = dialog.Result();
  EXPECT_EQ(result.Calendar, CalendarKind::Lunar);
  EXPECT_EQ(result.Month, 4);
  EXPECT_FALSE(result.Leap);
  EXPECT_EQ(result.Day, 15);
}

TEST_F(PersonalDatesTest, WithoutAFirstYearEveryLeapMonthOfTheCalendarIsOfferedWithItsYears) {
  // 2026-02-16 is 腊月廿九 of 2025, whose leap month is the sixth.
  const engine::DayNumber day = engine::DayNumberOf(2026, 2, 16);
  PersonalDateDialog dialog(nullptr, PersonalDateDialog::Prefilled(day), day, QStringLiteral("添加纪念日"));
  auto* month = dialog.findChild<QComboBox*>(QStringLiteral("month"));
  auto* firstYear = dialog.findChild<QSpinBox*>(QStringLiteral("firstYear"));
  dialog.findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("舅舅生日"));
  constexpr int kLeap = PersonalDateDialog::kLeapMonthRole;
  const auto leapEntries = [month] {
    std::map<int, QString> entries;
    for (int i = 0; i < month->count(); ++i)
      if (month->itemData(i, kLeap).toBool()) entries[month->itemData(i).toInt()] = month->itemText(i);
    return entries;
  };
  // The years nearest 2025 of each leap month between 1900 and 2100, each after its month.
  const std::map<int, QString> expected{{2, QStringLiteral("闰二月（2004、2023、2042…）")},
                                        {3, QStringLiteral("闰三月（1993、2031、2050…）")},
                                        {4, QStringLiteral("闰四月（2001、2012、2020…）")},
                                        {5, QStringLiteral("闰五月（2009、2028、2039…）")},
                                        {6, QStringLiteral("闰六月（2017、2025、2036…）")},
                                        {7, QStringLiteral("闰七月（2006、2044、2063…）")},
                                        {8, QStringLiteral("闰八月（1995、2052、2071…）")},
                                        {9, QStringLiteral("闰九月（2014）")},
                                        {10, QStringLiteral("闰十月（1984）")},
                                        {11, QStringLiteral("闰冬月（2033）")}};
  EXPECT_EQ(leapEntries(), expected);
  for (int i = 0; i < month->count(); ++i) {
    const int m = month->itemData(i).toInt();
    if (month->itemData(i, kLeap).toBool()) {
      EXPECT_EQ(month->itemData(i - 1).toInt(), m) << "闰" << m << " follows its month";
      EXPECT_FALSE(month->itemData(i - 1, kLeap).toBool()) << "闰" << m << " follows its month";
    }
  }

  // A 闰四月 birthday from 2025's day: stored as the fourth month's leap.
  for (int i = 0; i < month->count(); ++i)
    if (month->itemData(i).toInt() == 4 && month->itemData(i, kLeap).toBool()) month->setCurrentIndex(i);
  PersonalDate result = dialog.Result();
  EXPECT_EQ(result.Month, 4);
  EXPECT_TRUE(result.Leap);
  EXPECT_FALSE(result.FirstYear);

  // A first year fixes the leap month to its own, named plainly.
  firstYear->setValue(2020);
  EXPECT_EQ(leapEntries(), (std::map<int, QString>{{4, QStringLiteral("闰四月")}}));
  EXPECT_EQ(month->currentData().toInt(), 4);
  EXPECT_TRUE(month->currentData(kLeap).toBool());
  firstYear->setValue(2026);
  EXPECT_TRUE(leapEntries().empty());
}

TEST_F(PersonalDatesTest, TheListSortsByTheNextDayAndFilters) {
  frmMain& f = StartWith(QDate(2026, 9, 1), {Lunar("春节", 1, 1), Lunar("妈妈生日", 8, 15, 1966),
                                             Lunar("重阳", 9, 9, 2000, dates::Kind::Other)});
  f.personalDates()->OpenList();
  auto* list = qobject_cast<PersonalDateList*>(f.personalDates()->ListWindow());
  ASSERT_NE(list, nullptr);
  QTreeWidget* tree = list->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("妈妈生日"));
  EXPECT_EQ(tree->topLevelItem(0)->text(4), QStringLiteral("还有24天"));
  EXPECT_EQ(tree->topLevelItem(0)->text(5), QStringLiteral("60岁"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("重阳"));
  EXPECT_EQ(tree->topLevelItem(1)->text(5), QStringLiteral("26周年"));
  EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("春节"));

  list->findChild<QLineEdit*>(QStringLiteral("filter"))->setText(QStringLiteral("重阳"));
  EXPECT_TRUE(tree->topLevelItem(0)->isHidden());
  EXPECT_FALSE(tree->topLevelItem(1)->isHidden());

  // A change elsewhere shows in the open list too.
  dates::Store::Open(Database())->Add(Lunar("重阳登高", 9, 9));
  EXPECT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == 4; }, 1000));
}

TEST_F(PersonalDatesTest, TheListsRowsAndColumnsHaveRoomAroundTheirText) {
  frmMain& f =
      StartWith(QDate(2026, 9, 1), {Lunar("妈妈生日", 8, 15, 1966), Lunar("重阳", 9, 9, 2000, dates::Kind::Other)});
  f.personalDates()->OpenList();
  auto* list = qobject_cast<PersonalDateList*>(f.personalDates()->ListWindow());
  ASSERT_NE(list, nullptr);
  QTreeWidget* tree = list->Tree();
  const QFontMetrics metrics(tree->font());
  const QRect first = tree->visualItemRect(tree->topLevelItem(0));
  EXPECT_GE(first.height(), metrics.height() + 4) << "a row's text touches the next";
  // every column but the last (which takes the rest) holds its widest entry with room to spare
  for (int c = 0; c + 1 < tree->columnCount(); ++c) {
    int widest = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(tree->topLevelItem(i)->text(c)));
    EXPECT_GE(tree->columnWidth(c), widest + 12) << "column " << c << " " << tree->headerItem()->text(c).toStdString();
  }
}

TEST_F(PersonalDatesTest, LoginStartWritesAndRemovesTheAutostartEntry) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir_ / "config").string()));
  const QString entry = QString::fromStdString((dir_ / "config" / "autostart" / "org.example.calvox.desktop").string());
  EXPECT_EQ(platform::AutostartEntryPath(), entry);
  EXPECT_FALSE(platform::AutostartEnabled());
  QString error;
  ASSERT_TRUE(platform::SetAutostartEnabled(true, &error)) << error.toStdString();
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + QLatin1Char('\n')))
      << text.toStdString();
  EXPECT_TRUE(platform::AutostartEnabled());
  ASSERT_TRUE(platform::SetAutostartEnabled(false, &error));
  EXPECT_FALSE(QFile::exists(entry));
  qputenv("XDG_CONFIG_HOME", saved);
  if (saved.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace calvox::view::testing

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QRegion>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ViewFixture.h"
#include "platform/Twips.h"
#include "view/DayMenu.h"
#include "view/Options.h"
#include "support/StoredSetting.h"
#include "support/TempFolder.h"

namespace calvox::view::testing {
namespace {

namespace fs = std::filesystem;

// The user's 2026 file of these cases, so that they do not depend on the installed data.
const char* const k2026 =
    "title: 国务院办公厅关于2026年部分节假日安排的通知\n"
    "published: 2025-11-04\n"
    "source: https://www.gov.cn/notice-2026\n"
    "休 2026-02-15 2026-02-23 春节\n"
    "班 2026-02-14 春节\n"
    "班 2026-02-28 春节\n"
    "休 2026-10-01 2026-10-07 国庆节\n"
    "班 2026-09-20 国庆节\n"
    "班 2026-10-10 国庆节\n";

class HolidayMarksTest : public MonthViewTest {
 protected:
  void SetUp() override {
    MonthViewTest::SetUp();
    fs::create_directories(data_ / "calvox/holidays");
    std::ofstream(data_ / "calvox/holidays/2026.txt") << k2026;
    const char* saved = std::getenv("XDG_DATA_HOME");
    savedDataHome_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
  }
  void TearDown() override {
    MonthViewTest::TearDown();
    savedDataHome_ ? ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  }

  HolidayMarks& Marks() const { return *form->holidayMarks(); }
  std::optional<holidays::DayKind> BadgeOf(int day) const { return Marks().BadgeOf(day - 1); }
  bool Badged(int day) const { return BadgeOf(day).has_value(); }
  // The badge's place in the window.
  QRect BadgeInForm(int day) const {
    const QRect r = HolidayMarks::BadgeRect(*Day(day));
    return QRect(Day(day)->mapTo(form.get(), r.topLeft()), r.size());
  }
  void SelectAndSettle(int day) {
    form->monthView()->SelectDay(day - 1);
    Settle();
  }

  calvox::test::TempFolder data_{"calvox-holiday-view"};
  std::optional<std::string> savedDataHome_;
};

TEST_F(HolidayMarksTest, BadgesMarkTheDaysOffAndTheWorkingDaysOfTheMonth) {
  StartSettled(QDate(2026, 2, 16));
  std::map<int, holidays::DayKind> expected{{14, holidays::DayKind::Working}, {28, holidays::DayKind::Working}};
  for (int d = 15; d <= 23; ++d) expected[d] = holidays::DayKind::Off;
  for (int day = 1; day <= 28; ++day) {
    const auto it = expected.find(day);
    EXPECT_EQ(Badged(day), it != expected.end()) << "2026-02-" << day;
    if (it != expected.end()) {
      EXPECT_EQ(BadgeOf(day), it->second) << "2026-02-" << day;
    }
  }
  // The cells February lacks carry the first days of March, hidden, and no badge.
  for (int cell = 28; cell < 31; ++cell) EXPECT_FALSE(Marks().BadgeOf(cell));

  // A month change moves the marks with the layout, before the annotation pass runs.
  ChooseMonth(2026, 10);
  for (int day = 1; day <= 31; ++day) {
    const bool marked = day <= 7 || day == 10;
    EXPECT_EQ(Badged(day), marked) << "2026-10-" << day;
  }
  ChooseMonth(2026, 3);
  for (int day = 1; day <= 31; ++day) EXPECT_FALSE(Badged(day)) << "2026-03-" << day;
}

TEST_F(HolidayMarksTest, ABadgeSitsAtTheTopRightOfItsCellClearOfTheNumberAndTheAnnotation) {
  StartSettled(QDate(2026, 2, 16));
  for (int day : {14, 15, 16, 21, 23}) {
    const platform::Label* number = Day(day);
    const QRect badge = HolidayMarks::BadgeRect(*number);  // in the day number's coordinates
    EXPECT_EQ(badge.right(), number->width() - 1) << day;
    EXPECT_EQ(badge.top(), 0) << day;
    EXPECT_LE(badge.bottom(), number->height() - 1) << day << ": reaches into the annotation";
    // The number is centred in its label.
    const QFontMetrics metrics(number->font());
    const int textWidth = metrics.horizontalAdvance(number->Caption());
    const int textEnd = (number->width() + textWidth + 1) / 2;  // the first column right of the text
    EXPECT_LE(textEnd, badge.left()) << day << ": the badge covers the day number";
    // Nothing lies over the badge: a click on it is a click on the day.
    EXPECT_EQ(form->childAt(BadgeInForm(day).center()), number) << day;
  }
}

TEST_F(HolidayMarksTest, TheDayNumbersInkKeepsAClearColumnBeforeItsBadge) {
  // The widest numbers with badges: two digits, the selected day's tinted back among them.
  StartSettled(QDate(2026, 2, 16));
  for (int day : {14, 15, 16, 20, 22, 23, 28}) {
    const QImage image = Day(day)->grab().toImage();
    const QRect badge = HolidayMarks::BadgeRect(*Day(day));
    const QColor back = image.pixelColor(0, image.height() - 1);
    // The number's smoothed edge may lighten one column; the next must be the cell's own.
    for (int x : {badge.left() - 2, badge.left() - 1})
      for (int y = badge.top(); y <= badge.bottom(); ++y)
        EXPECT_EQ(image.pixelColor(x, y), back) << day << ": ink at " << x << "," << y << " touches the badge";
  }
}

TEST_F(HolidayMarksTest, BadgesAreWhiteOnRedAndWhiteOnDarkGrey) {
  StartSettled(QDate(2026, 2, 16));
  const QImage off = Day(15)->grab(HolidayMarks::BadgeRect(*Day(15))).toImage();
  const QImage working = Day(14)->grab(HolidayMarks::BadgeRect(*Day(14))).toImage();
  EXPECT_EQ(off.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(working.pixelColor(0, 0), QColor(88, 88, 88));
  for (const QImage* image : {&off, &working}) {
    // The glyph is smoothed: count the pixels clearly lighter than the face in every channel.
    const QColor face = image->pixelColor(0, 0);
    const int floor = std::min({face.red(), face.green(), face.blue()}) + 80;
    int light = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) {
        const QColor c = image->pixelColor(x, y);
        light += c.red() >= floor && c.green() >= floor && c.blue() >= floor;
      }
    EXPECT_GT(light, 8) << "no white text in the badge";
  }
}

TEST_F(HolidayMarksTest, HidingLeavesTheWindowAsWithoutTheFeature) {
  StartSettled(QDate(2026, 2, 15));
  ASSERT_TRUE(Badged(15));
  ASSERT_TRUE(Marks().Line().isVisibleTo(form.get()));
  const QImage shown = form->grab().toImage();
  QRegion marked;
  for (int day = 14; day <= 28; ++day)
    if (Badged(day)) marked += BadgeInForm(day);
  marked += QRect(Marks().Line().mapTo(form.get(), QPoint(0, 0)), Marks().Line().size());
  // the lines under it move up into its place
  const platform::Label& almanac = form->almanacLine()->Line();
  ASSERT_TRUE(almanac.isVisibleTo(form.get()));
  marked += QRect(almanac.mapTo(form.get(), QPoint(0, 0)), almanac.size());
  const int holidayTop = Marks().Line().y();

  Marks().SetShown(false);
  QCoreApplication::processEvents();
  for (int day = 1; day <= 31; ++day) EXPECT_FALSE(Badged(day));
  EXPECT_FALSE(Marks().Line().isVisibleTo(form.get()));
  EXPECT_EQ(almanac.y(), holidayTop) << "the almanac line right under the festival line, as without the feature";
  marked += QRect(almanac.mapTo(form.get(), QPoint(0, 0)), almanac.size());
  const QImage hidden = form->grab().toImage();
  ASSERT_EQ(shown.size(), hidden.size());
  int changed = 0, outside = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) == hidden.pixel(x, y)) continue;
      ++changed;
      outside += !marked.contains(QPoint(x, y));
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0) << "pixels outside the badges and the panel's lines changed";

  // Hidden stays hidden through the handlers, and shows again for the month on view.
  ChooseMonth(2026, 10);
  Settle();
  SelectAndSettle(3);
  EXPECT_FALSE(Badged(3));
  EXPECT_FALSE(Marks().Line().isVisibleTo(form.get()));
  Marks().SetShown(true);
  EXPECT_TRUE(Badged(3));
  EXPECT_EQ(Text(&Marks().Line()), "法定节假日：国庆节（放假第3天，共7天）");
}

TEST_F(HolidayMarksTest, TheSelectedCellKeepsItsHighlightUnderTheBadge) {
  StartSettled(QDate(2026, 2, 10));
  ClickDay(16);
  Settle();
  EXPECT_EQ(Day(16)->BackColor(), kHighlight);
  EXPECT_EQ(Note(16)->BackColor(), kHighlight);
  EXPECT_TRUE(Badged(16));
  EXPECT_EQ(Day(16)->ForeColor(), kBlack);  // a Monday: a day off does not recolour it
  EXPECT_EQ(Day(15)->ForeColor(), kRed);    // the Sunday
  EXPECT_EQ(Day(14)->ForeColor(), kGreen);  // the working Saturday
}

TEST_F(HolidayMarksTest, ThePanelLineTellsTheDayOffTheWorkingDayOrTheMissingYear) {
  StartSettled(QDate(2026, 10, 3));
  const struct {
    int Year, Month, Day;
    const char* Line;
    QColor Colour;
  } rows[] = {
      {2026, 10, 3, "法定节假日：国庆节（放假第3天，共7天）", QColor(192, 0, 0)},
      {2026, 10, 1, "法定节假日：国庆节（放假第1天，共7天）", QColor(192, 0, 0)},
      {2026, 10, 10, "调休上班（国庆节）", QColor(88, 88, 88)},
      {2026, 2, 14, "调休上班（春节）", QColor(88, 88, 88)},
      {2026, 3, 10, "", QColor()},
      {2040, 5, 1, "2040年节假日安排尚未收录", QColor(128, 128, 128)},
      // before the first collected year (2007) nothing is coming, and nothing is said
      {2006, 11, 15, "", QColor()},
      {1900, 3, 1, "", QColor()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.Year) + "-" + std::to_string(row.Month) + "-" + std::to_string(row.Day));
    ChooseMonth(row.Year, row.Month);
    Settle();
    SelectAndSettle(row.Day);
    const platform::Label& line = Marks().Line();
    EXPECT_EQ(Text(&line), QString::fromUtf8(row.Line));
    EXPECT_EQ(line.isVisibleTo(form.get()), *row.Line != '\0');
    if (*row.Line == '\0') continue;
    EXPECT_EQ(line.ForeColor(), row.Colour);
    // Under the festival line's text, inside the panel, clear of every other panel label.
    const platform::Label& festival = *form->Label5();
    const QFontMetrics metrics(festival.font());
    const int festivalLines = festival.Caption().isEmpty() ? 0 : 1;
    EXPECT_GE(line.y(), festival.y() + festivalLines * metrics.height() - 1) << Text(&festival).toStdString();
    EXPECT_LE(line.geometry().bottom(), form->Frame1()->height()) << "below the panel";
    for (const platform::Label* other : {form->Label12(), form->Label14(), form->Label3(), form->Label4()}) {
      if (other->isVisibleTo(form.get()) && !other->Caption().isEmpty()) {
        EXPECT_FALSE(line.geometry().intersects(other->geometry())) << other->objectName().toStdString();
      }
    }
  }
}

// The installed 2015 file's day off for the 70th anniversary, given by a notice of its own.
TEST_F(HolidayMarksTest, The2015AnniversaryHasItsBadgesAndItsOwnNameInThePanel) {
  StartSettled(QDate(2015, 9, 3));
  for (int day = 1; day <= 30; ++day) {
    SCOPED_TRACE("2015-09-" + std::to_string(day));
    const bool off = (day >= 3 && day <= 5) || day == 27;  // 27: 中秋节
    if (off) {
      EXPECT_EQ(BadgeOf(day), holidays::DayKind::Off);
    } else if (day == 6) {
      EXPECT_EQ(BadgeOf(day), holidays::DayKind::Working);
    } else {
      EXPECT_FALSE(Badged(day));
    }
  }
  EXPECT_EQ(Text(&Marks().Line()),
            QStringLiteral("法定节假日：中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日（放假第1天，共3天）"));
  SelectAndSettle(6);
  EXPECT_EQ(Text(&Marks().Line()), QStringLiteral("调休上班（中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日）"));
}

}  // namespace
}  // namespace calvox::view::testing

namespace calvox::view::testing {
namespace {

class HolidayMenuTest : public HolidayMarksTest {
 protected:
  void SetUp() override {
    HolidayMarksTest::SetUp();
    ASSERT_TRUE(config_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
  }
  void TearDown() override {
    if (form && form->dayMenu()->OpenMenu()) form->dayMenu()->OpenMenu()->close();
    HolidayMarksTest::TearDown();
  }
  QAction* OpenEntry(int day, const QString& text = QStringLiteral("显示节假日安排(休/班)")) {
    const QPoint at = Day(day)->mapTo(form.get(), Day(day)->rect().center());
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QMenu* menu = form->dayMenu()->OpenMenu();
    if (menu == nullptr) return nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  QString Stored() const {
    return test::StoredSetting(config_.path() + QStringLiteral("/Calvox/Calvox.ini"), QStringLiteral("Options"),
                               QStringLiteral("Holidays"));
  }
  QTemporaryDir config_;
};

TEST_F(HolidayMenuTest, TheMenuEntryHidesAndShowsTheMarksAndStoresTheChoice) {
  StartSettled(QDate(2026, 10, 3));
  QAction* entry = OpenEntry(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isCheckable());
  EXPECT_TRUE(entry->isChecked());
  entry->trigger();
  EXPECT_FALSE(Badged(3));
  EXPECT_FALSE(Marks().Line().isVisibleTo(form.get()));
  EXPECT_EQ(Stored(), "hide");
  EXPECT_FALSE(ReadOptions().ShowHolidays);
  form->dayMenu()->OpenMenu()->close();

  entry = OpenEntry(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isChecked());
  entry->trigger();
  EXPECT_TRUE(Badged(3));
  EXPECT_TRUE(Marks().Line().isVisibleTo(form.get()));
  EXPECT_EQ(Stored(), "show");
  // The right-click neither selected the clicked day nor moved the panel off its day.
  EXPECT_EQ(Text(&Marks().Line()), "法定节假日：国庆节（放假第3天，共7天）");
}

}  // namespace
}  // namespace calvox::view::testing

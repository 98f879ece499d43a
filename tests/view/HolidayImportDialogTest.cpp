// The dialog that brings a notice in, on an X server of its own: the text pasted through
// the clipboard, the reading seen, the year saved and shown by the grid at once.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ViewFixture.h"
#include "view/DayMenu.h"
#include "view/HolidayImportDialog.h"
#include "view/HolidayMarks.h"
#include "support/TempFolder.h"

namespace calvox::view::testing {
namespace {

namespace fs = std::filesystem;

// The user's 2026 file of these cases.
const char* const k2026 =
    "title: 国务院办公厅关于2026年部分节假日安排的通知\n"
    "published: 2025-11-04\n"
    "source: https://www.gov.cn/notice-2026\n"
    "休 2026-02-15 2026-02-23 春节\n"
    "班 2026-02-14 春节\n"
    "班 2026-02-28 春节\n";

class HolidayImportTest : public MonthViewTest {
 protected:
  void SetUp() override {
    MonthViewTest::SetUp();
    ASSERT_TRUE(config_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    fs::create_directories(data_ / "calvox/holidays");
    std::ofstream(data_ / "calvox/holidays/2026.txt") << k2026;
    const char* saved = std::getenv("XDG_DATA_HOME");
    savedDataHome_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
  }
  void TearDown() override {
    if (form && form->dayMenu()->OpenMenu()) form->dayMenu()->OpenMenu()->close();
    MonthViewTest::TearDown();
    savedDataHome_ ? ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  }
  HolidayMarks& Marks() const { return *form->holidayMarks(); }
  std::optional<holidays::DayKind> BadgeOf(int day) const { return Marks().BadgeOf(day - 1); }
  bool Badged(int day) const { return BadgeOf(day).has_value(); }
  QAction* OpenEntry(int day, const QString& text) {
    const QPoint at = Day(day)->mapTo(form.get(), Day(day)->rect().center());
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    if (!QTest::qWaitFor([this] { return form->dayMenu()->OpenMenu() != nullptr; }, 5000)) return nullptr;
    for (QAction* action : form->dayMenu()->OpenMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }

  QTemporaryDir config_;
  calvox::test::TempFolder data_{"calvox-holiday-import"};
  std::optional<std::string> savedDataHome_;
};

// The notice pasted into the dialog the menu opens, its reading seen, saved: the grid shows
// the new year at once, and the file is the user's.
TEST_F(HolidayImportTest, TheImportedNoticeIsSavedAndItsBadgesShowAtOnce) {
  std::ifstream in(std::string(CALVOX_SOURCE_DIR) + "/tests/holidays/notices/2027-weekdays.notice.txt",
                   std::ios::binary);
  const std::string notice((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(notice.empty());
  StartSettled(QDate(2027, 2, 8));
  for (int day = 1; day <= 28; ++day) EXPECT_FALSE(Badged(day)) << "2027-02-" << day;
  EXPECT_EQ(Text(&Marks().Line()), QStringLiteral("2027年节假日安排尚未收录"));

  QAction* entry = OpenEntry(8, QStringLiteral("导入节假日通知…"));
  ASSERT_NE(entry, nullptr);
  QString reading, problemBefore;
  bool saveBefore = true, saveAfter = false, done = false;
  std::function<void()> poke = [&] {
    auto* dialog = qobject_cast<HolidayImportDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, form.get(), poke);
      return;
    }
    QPushButton* save = dialog->Buttons()->button(QDialogButtonBox::Save);
    saveBefore = save->isEnabled();
    dialog->NoticeBox()->setPlainText(
        QStringLiteral("国务院办公厅关于2027年部分节假日安排的通知\n一、元旦：1月32日放假。"));
    problemBefore = dialog->Problem()->text();
    QGuiApplication::clipboard()->setText(QString::fromStdString(notice));
    dialog->NoticeBox()->selectAll();
    dialog->NoticeBox()->paste();
    reading = dialog->ReadingView()->toPlainText();
    saveAfter = save->isEnabled();
    if (const char* shot = std::getenv("CALVOX_IMPORT_SHOT")) dialog->grab().save(QString::fromLocal8Bit(shot));
    save->click();
    done = true;
  };
  QTimer::singleShot(0, form.get(), poke);
  entry->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(done && QApplication::activeModalWidget() == nullptr, 10000);

  EXPECT_FALSE(saveBefore);
  EXPECT_TRUE(problemBefore.contains(QStringLiteral("一、元旦: \"1月32日\" is not a date")))
      << problemBefore.toStdString();
  EXPECT_TRUE(saveAfter);
  EXPECT_TRUE(reading.contains(
      QStringLiteral("春节 放假 2027-02-05至2027-02-13，共9天；调休上班 2027-01-31（星期日）、2027-02-20（星期六）")))
      << reading.toStdString();
  EXPECT_TRUE(reading.contains(QStringLiteral("2027年2月"))) << reading.toStdString();

  std::ifstream saved(data_ / "calvox/holidays/2027.txt");
  const std::string file((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(file.find("休 2027-02-05 2027-02-13 春节\n班 2027-01-31 春节\n班 2027-02-20 春节\n"), std::string::npos)
      << file;
  for (int day = 1; day <= 28; ++day) {
    SCOPED_TRACE("2027-02-" + std::to_string(day));
    if (day >= 5 && day <= 13) {
      EXPECT_EQ(BadgeOf(day), holidays::DayKind::Off);
    } else if (day == 20) {
      EXPECT_EQ(BadgeOf(day), holidays::DayKind::Working);
    } else {
      EXPECT_FALSE(Badged(day));
    }
  }
  EXPECT_EQ(Text(&Marks().Line()), QStringLiteral("法定节假日：春节（放假第4天，共9天）"));
}

TEST_F(HolidayImportTest, TheDialogAsksBeforeItReplacesTheYearsData) {
  // An installed year read from a notice that differs: Save waits for the consent.
  const std::string notice =
      "国务院办公厅关于2026年部分节假日安排的通知\nhttps://www.gov.cn/other\n发布日期：2025年11月04日\n"
      "一、元旦：1月1日（周四）至3日（周六）放假调休，共3天。1月4日（周日）上班。\n";
  HolidayImportDialog dialog(nullptr, holidays::HolidayFolders{data_ / "calvox/holidays", ""});
  dialog.NoticeBox()->setPlainText(QString::fromStdString(notice));
  QPushButton* save = dialog.Buttons()->button(QDialogButtonBox::Save);
  ASSERT_TRUE(dialog.ReplaceBox()->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.ReplaceBox()->text(), QStringLiteral("替换我的2026年文件（原文件保留为 2026.txt.bak）"));
  EXPECT_TRUE(dialog.ReadingView()->toPlainText().contains(QStringLiteral("- 休 2026-02-15 2026-02-23 春节")));
  EXPECT_FALSE(save->isEnabled());
  dialog.ReplaceBox()->setChecked(true);
  EXPECT_TRUE(save->isEnabled());
  save->click();
  EXPECT_EQ(dialog.SavedYear(), 2026);
  std::ifstream kept(data_ / "calvox/holidays/2026.txt.bak");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), k2026);
}

}  // namespace
}  // namespace calvox::view::testing

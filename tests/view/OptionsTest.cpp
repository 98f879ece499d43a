// The preferences in [Options]: defaults for anything unusable, reading that never writes,
// storing one key that keeps every other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "view/Options.h"

namespace calvox::view::testing {
namespace {

using engine::GanzhiMode;
using engine::SolarTermMode;

// Checks reading and saving the preferences against a real ini file in a temporary folder. SetUp
// points the user's ini settings there, so ReadOptions and the Save functions work on the file
// that Write and Read handle as raw bytes. Each test has its own fixture object and so begins with
// an empty folder.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config.isValid());
    // The path applies to the whole process and only to QSettings objects made afterwards, so it
    // must be set before a test reads or saves.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  }
  QString Folder() const { return config.path() + QStringLiteral("/Calvox"); }
  QString Path() const { return Folder() + QStringLiteral("/Calvox.ini"); }
  // Opening for writing only empties the file first, so each call replaces the content of the one
  // before.
  void Write(const QByteArray& content) {
    QDir().mkpath(Folder());
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // A missing file and an empty one both give an empty array.
  QByteArray Read() const {
    QFile file(Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir config;
};

TEST_F(OptionsTest, WithoutAFileEveryKeyHasItsDefaultAndNothingIsCreated) {
  const Options options = ReadOptions();
  EXPECT_EQ(options.Day.SolarTerms, SolarTermMode::Formula);
  EXPECT_EQ(options.Day.Ganzhi, GanzhiMode::Lunar);
  EXPECT_TRUE(options.ShowHolidays);
  EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(OptionsTest, StoredWordsAreReadAndAnythingElseIsTheDefault) {
  struct Row {
    const char* file;
    SolarTermMode terms;
    GanzhiMode ganzhi;
    bool holidays;
  };
  // Words are taken without regard to case or surrounding blanks, and each key falls back by
  // itself. A value with a comma, which QSettings reads as a list, an unknown word or a key in
  // another section gives the default.
  const Row rows[] = {
      {"[Options]\nSolarTerms=astronomical\nGanzhi=jieqi\nHolidays=hide\n", SolarTermMode::Astronomical,
       GanzhiMode::Jieqi, false},
      {"[Options]\nSolarTerms=formula\nGanzhi=lunar\nHolidays=show\n", SolarTermMode::Formula, GanzhiMode::Lunar, true},
      {"[Options]\nSolarTerms = Astronomical \nGanzhi=JIEQI\nHolidays=Hide\n", SolarTermMode::Astronomical,
       GanzhiMode::Jieqi, false},
      {"[Options]\nSolarTerms=astro\nGanzhi=1\nHolidays=no\n", SolarTermMode::Formula, GanzhiMode::Lunar, true},
      {"[Options]\nSolarTerms=astronomical, formula\nGanzhi=\nHolidays=@Variant(\\0\\0\\0\\x7f)\n",
       SolarTermMode::Formula, GanzhiMode::Lunar, true},
      {"[SetLog]\nSolarTerms=astronomical\nGanzhi=jieqi\nHolidays=hide\n", SolarTermMode::Formula, GanzhiMode::Lunar,
       true},
      {"\xff\xfe[Options\nSolarTerms==astronomical\n", SolarTermMode::Formula, GanzhiMode::Lunar, true},
  };
  for (const Row& row : rows) {
    Write(row.file);
    const Options options = ReadOptions();
    EXPECT_EQ(options.Day.SolarTerms, row.terms) << row.file;
    EXPECT_EQ(options.Day.Ganzhi, row.ganzhi) << row.file;
    EXPECT_EQ(options.ShowHolidays, row.holidays) << row.file;
    // Comparing bytes also catches a rewrite that keeps the meaning but tidies the blanks or the
    // case.
    EXPECT_EQ(Read(), QByteArray(row.file)) << "reading left the file as it was";
  }
}

TEST_F(OptionsTest, StoringOneKeyKeepsEveryOtherKey) {
  Write("[SetLog]\nfrmMainX=2160\nfrmMainY=450\n\n[Options]\nGanzhi=jieqi\nHolidays=hide\n\n[Other]\nkept=yes\n");
  ASSERT_TRUE(SaveSolarTermMode(SolarTermMode::Astronomical));
  QSettings stored(Path(), QSettings::IniFormat);
  EXPECT_EQ(stored.value("Options/SolarTerms").toString(), "astronomical");
  EXPECT_EQ(stored.value("Options/Ganzhi").toString(), "jieqi");
  EXPECT_EQ(stored.value("Options/Holidays").toString(), "hide");
  EXPECT_EQ(stored.value("SetLog/frmMainX").toString(), "2160");
  EXPECT_EQ(stored.value("SetLog/frmMainY").toString(), "450");
  EXPECT_EQ(stored.value("Other/kept").toString(), "yes");

  // Both new values equal the defaults and replace others in the file.
  ASSERT_TRUE(SaveGanzhiMode(GanzhiMode::Lunar));
  ASSERT_TRUE(SaveShowHolidays(true));
  const Options options = ReadOptions();
  EXPECT_EQ(options.Day.SolarTerms, SolarTermMode::Astronomical);
  EXPECT_EQ(options.Day.Ganzhi, GanzhiMode::Lunar);
  EXPECT_TRUE(options.ShowHolidays);
  // ReadOptions would also report true if the key had been removed, so the text itself is checked
  // for the stored word.
  EXPECT_TRUE(Read().contains("Holidays=show")) << Read().toStdString();
}

TEST_F(OptionsTest, AStoreThatCannotBeWrittenIsReportedAndChangesNothing) {
  // A file where the settings folder should be: no folder can be made there, whoever runs.
  QFile blocker(Folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("not a folder");
  blocker.close();
  QString error;
  EXPECT_FALSE(SaveGanzhiMode(GanzhiMode::Jieqi, &error));
  EXPECT_FALSE(error.isEmpty());
  // The default, since the failed save left nothing to read.
  EXPECT_EQ(ReadOptions().Day.Ganzhi, GanzhiMode::Lunar);
  ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
  // The blocking file must survive too: saving may not replace it with a folder.
  EXPECT_EQ(blocker.readAll(), QByteArray("not a folder"));
}

}  // namespace
}  // namespace calvox::view::testing

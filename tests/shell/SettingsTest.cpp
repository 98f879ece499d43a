// The stored position: read with the centred value as default, written at every close,
// never leaving a broken file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "ShellFixture.h"
#include "platform/Settings.h"
#include "shell/WindowPosition.h"

namespace calvox::shell::testing {
namespace {

using SettingsTest = ShellTest;

const ScreenAndWindow kScreen{19200, 12000, 8370, 5430};

TEST_F(SettingsTest, FirstStartWithoutAFileIsCentredAndCreatesNothing) {
  const StartPlace place = ReadStartPlace(kScreen);
  EXPECT_EQ(place.StartLeft, 5415);
  EXPECT_EQ(place.StartTop, 3285);
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(SettingsTest, StoredPositionIsReadUnderCalvoxSetLog) {
  WriteSettingsFile("[SetLog]\nfrmMainX=2160\nfrmMainY=-45\n");
  const StartPlace place = ReadStartPlace(kScreen);
  EXPECT_EQ(place.StartLeft, 2160);
  EXPECT_EQ(place.StartTop, 0) << "clamped";
}

TEST_F(SettingsTest, BadStoredTextsOrABrokenFileStartCentred) {
  const QByteArray files[] = {
      "[SetLog]\nfrmMainX=12abc\nfrmMainY=\n",
      "[SetLog]\nfrmMainX=1, 2\nfrmMainY=@Variant(\\0\\0\\0\\x7f)\n",
      QByteArray("\x00\xff\xfe garbage [[[ = =\n\x01", 19),
  };
  for (const QByteArray& content : files) {
    WriteSettingsFile(content);
    const StartPlace place = ReadStartPlace(kScreen);
    EXPECT_EQ(place.StartLeft, 5415) << content.toStdString();
    EXPECT_EQ(place.StartTop, 3285) << content.toStdString();
  }
}

TEST_F(SettingsTest, UnreadableFileStartsCentred) {
  QDir().mkpath(SettingsPath());  // a folder where the file should be
  const StartPlace place = ReadStartPlace(kScreen);
  EXPECT_EQ(place.StartLeft, 5415);
}

TEST_F(SettingsTest, SavingKeepsOtherContentAndWritesDecimalText) {
  WriteSettingsFile("[Other]\nkept=yes\n[SetLog]\nfrmMainX=1\n");
  ASSERT_TRUE(platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                     {{kLeftKey, QStringLiteral("2160")}, {kTopKey, QStringLiteral("-30")}}));
  const QByteArray written = ReadSettingsFile();
  EXPECT_TRUE(written.contains("frmMainX=2160")) << written.toStdString();
  EXPECT_TRUE(written.contains("frmMainY=-30")) << written.toStdString();
  EXPECT_TRUE(written.contains("kept=yes")) << written.toStdString();
  EXPECT_EQ(QDir(config.path() + QStringLiteral("/Calvox")).entryList(QDir::Files).size(), 1)
      << "no temporary file is left behind";
}

TEST_F(SettingsTest, ABrokenOldFileIsReplacedByAGoodOne) {
  WriteSettingsFile(QByteArray("\x00\xff\xfe garbage [[[ = =\n\x01", 19));
  ASSERT_TRUE(platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                     {{kLeftKey, QStringLiteral("2160")}, {kTopKey, QStringLiteral("1200")}}));
  const StartPlace place = ReadStartPlace(kScreen);
  EXPECT_EQ(place.StartLeft, 2160);
  EXPECT_EQ(place.StartTop, 1200);
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeFailsWithAReason) {
  // the configuration folder's place is taken by a plain file
  QFile blocker(config.path() + QStringLiteral("/Calvox"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  EXPECT_FALSE(platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                      {{kLeftKey, QStringLiteral("1")}}, &error));
  EXPECT_FALSE(error.isEmpty());
}

// A write that fails half-way must leave the old file whole. The file size limit makes
// every write beyond a few bytes fail, as a full disk would.
TEST_F(SettingsTest, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
  const QByteArray old = "[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n[Padding]\nfill=" + QByteArray(200, 'x') + "\n";
  WriteSettingsFile(old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool saved_ok = platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                               {{kLeftKey, QStringLiteral("999")}}, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadSettingsFile(), old);
  EXPECT_EQ(QDir(config.path() + QStringLiteral("/Calvox")).entryList(QDir::Files).size(), 1);
}

TEST_F(SettingsTest, EveryCloseStoresTheWindowsEdgesAndTheNextStartOpensThere) {
  {
    auto form = OpenWindow();
    form->Move(3000, 1500);
    form->close();
  }
  const QByteArray written = ReadSettingsFile();
  EXPECT_TRUE(written.contains("frmMainX=3000")) << written.toStdString();
  EXPECT_TRUE(written.contains("frmMainY=1500")) << written.toStdString();
  auto form = OpenWindow();
  EXPECT_EQ(place.StartLeft, 3000);
  EXPECT_EQ(place.StartTop, 1500);
  EXPECT_EQ(form->Left(), 3000);
}

TEST_F(SettingsTest, AFailedSaveAtCloseIsReportedAndTheWindowStillCloses) {
  auto form = OpenWindow();
  QFile blocker(config.path() + QStringLiteral("/Calvox"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(form->close());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("window position was not saved"), std::string::npos) << err;
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace calvox::shell::testing

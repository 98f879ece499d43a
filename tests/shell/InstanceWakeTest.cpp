// The running copy's door: a knock brings the Knocked signal, the socket is the user's
// alone, and it goes with the copy that listened at it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "ShellFixture.h"
#include "platform/InstanceWake.h"

namespace calvox::shell::testing {
namespace {

using InstanceWakeTest = ShellTest;

TEST_F(InstanceWakeTest, AKnockIsHeardAndTheDoorIsTheUsersAlone) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.path() + QStringLiteral("/calvox.wake");
  {
    platform::InstanceWake wake(path, nullptr);
    ASSERT_TRUE(wake.Listening());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QSignalSpy knocked(&wake, &platform::InstanceWake::Knocked);
    EXPECT_TRUE(platform::KnockOnRunningCopy(path));
    EXPECT_TRUE(knocked.wait(5000));
    // two knocks before the loop looks are one bring-to-front, and the door stays open
    EXPECT_TRUE(platform::KnockOnRunningCopy(path));
    EXPECT_TRUE(platform::KnockOnRunningCopy(path));
    EXPECT_TRUE(knocked.wait(5000));
    EXPECT_TRUE(platform::KnockOnRunningCopy(path));
    EXPECT_TRUE(knocked.wait(5000));
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(platform::KnockOnRunningCopy(path));
}

// A socket file left by a copy that ended (it crashed) is replaced, not a reason to go deaf.
TEST_F(InstanceWakeTest, ASocketLeftByAnEndedCopyIsReplaced) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.path() + QStringLiteral("/calvox.wake");
  {
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  }
  platform::InstanceWake wake(path, nullptr);
  ASSERT_TRUE(wake.Listening());
  QSignalSpy knocked(&wake, &platform::InstanceWake::Knocked);
  EXPECT_TRUE(platform::KnockOnRunningCopy(path));
  EXPECT_TRUE(knocked.wait(5000));
}

TEST_F(InstanceWakeTest, APathTooLongForASocketListensNowhereAndIsNotReached) {
  const QString path = QStringLiteral("/tmp/") + QString(200, QLatin1Char('w'));
  platform::InstanceWake wake(path, nullptr);
  EXPECT_FALSE(wake.Listening());
  EXPECT_FALSE(platform::KnockOnRunningCopy(path));
}

}  // namespace
}  // namespace calvox::shell::testing

// One copy per user: a second start ends at once with status 0 and touches nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "ShellFixture.h"
#include "platform/InstanceLock.h"

namespace calvox::shell::testing {
namespace {

class SingleInstanceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(home.isValid());
    QDir().mkpath(RuntimeDir());
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void TearDown() override {
    for (auto& p : started) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
  }
  QString RuntimeDir() const { return home.path() + QStringLiteral("/run"); }
  QString ConfigDir() const { return home.path() + QStringLiteral("/config"); }

  QProcess& Start() {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigDir());
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(CALVOX_BINARY), {});
    started.push_back(std::move(process));
    return *started.back();
  }
  // The first copy holds the lock once its window is up; give it the time to get there.
  bool WaitForLock() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
      if (!QDir(RuntimeDir()).entryList({QStringLiteral("calvox-*.lock")}, QDir::Files).isEmpty()) return true;
      QTest::qWait(20);
    }
    return false;
  }
  int Running() const {
    int n = 0;
    for (const auto& p : started) n += p->state() != QProcess::NotRunning;
    return n;
  }

  QTemporaryDir home;
  std::vector<std::unique_ptr<QProcess>> started;
};

TEST_F(SingleInstanceTest, SecondCopyEndsSilentlyWithStatusZero) {
  QProcess& first = Start();
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitForLock());
  QProcess& second = Start();
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(second.readAllStandardError().isEmpty());
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_FALSE(QFile::exists(ConfigDir() + QStringLiteral("/Calvox/Calvox.ini"))) << "settings untouched";
}

TEST_F(SingleInstanceTest, CopiesStartedTogetherLeaveExactlyOneRunning) {
  for (int i = 0; i < 4; ++i) Start();
  for (auto& p : started) ASSERT_TRUE(p->waitForStarted());
  ASSERT_TRUE(WaitForLock());
  QElapsedTimer clock;
  clock.start();
  while (Running() > 1 && clock.elapsed() < 10000) QTest::qWait(20);
  EXPECT_EQ(Running(), 1);
  QTest::qWait(300);
  EXPECT_EQ(Running(), 1) << "the one that won keeps running";
  for (auto& p : started) {
    if (p->state() == QProcess::NotRunning) {
      EXPECT_EQ(p->exitCode(), 0);
    }
  }
}

TEST_F(SingleInstanceTest, LockIsHeldUntilItsOwnerGoes) {
  qputenv("XDG_RUNTIME_DIR", RuntimeDir().toLocal8Bit());
  auto first = std::make_unique<platform::InstanceLock>(QStringLiteral("calvox-test"));
  platform::InstanceLock second(QStringLiteral("calvox-test"));
  EXPECT_TRUE(first->Acquire());
  EXPECT_FALSE(second.Acquire());
  first.reset();
  EXPECT_TRUE(second.Acquire());
}

TEST_F(SingleInstanceTest, ALockLeftByACopyThatDiedIsTakenOver) {
  QProcess& first = Start();
  ASSERT_TRUE(WaitForLock());
  first.kill();  // no chance to clean up
  first.waitForFinished(3000);
  QProcess& next = Start();
  ASSERT_TRUE(next.waitForStarted());
  // the lock file names its holder's process first
  const QString lock_file =
      RuntimeDir() + QLatin1Char('/') + QDir(RuntimeDir()).entryList({QStringLiteral("calvox-*.lock")}).value(0);
  QElapsedTimer clock;
  clock.start();
  QByteArray holder;
  while (clock.elapsed() < 10000 && next.state() == QProcess::Running) {
    QFile file(lock_file);
    if (file.open(QIODevice::ReadOnly)) holder = file.readLine().trimmed();
    if (holder == QByteArray::number(next.processId())) break;
    QTest::qWait(20);
  }
  EXPECT_EQ(holder, QByteArray::number(next.processId()));
  EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, TheCopyThatRunsRemovesWhatAKilledSaveLeft) {
  const QString folder = ConfigDir() + QStringLiteral("/Calvox");
  QDir().mkpath(folder);
  QFile leftover(folder + QStringLiteral("/Calvox.ini.Qw3rTy"));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write("[SetLog]\n");
  leftover.close();
  ASSERT_TRUE(leftover.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  QProcess& first = Start();
  ASSERT_TRUE(WaitForLock());
  QElapsedTimer clock;
  clock.start();
  while (leftover.exists() && clock.elapsed() < 10000 && first.state() == QProcess::Running) QTest::qWait(20);
  EXPECT_FALSE(leftover.exists());
  EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
}  // namespace calvox::shell::testing

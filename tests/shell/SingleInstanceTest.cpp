// One copy per user: a second start ends at once with status 0 and touches nothing; only
// a live copy counts, and a lock that cannot be used is said so, never waited for. And the
// order in which a copy that runs fills its window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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

  QString LockFile() const { return RuntimeDir() + QStringLiteral("/calvox-%1.lock").arg(::getuid()); }

  // `traced`: the copy says on standard error when its start-up is through.
  QProcess& Start(bool with_runtime_folder = true, bool traced = false, const QString& runtime_folder = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (with_runtime_folder)
      env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_folder.isEmpty() ? RuntimeDir() : runtime_folder);
    else
      env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigDir());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path() + QStringLiteral("/tmp"));
    if (traced) env.insert(QStringLiteral("CALVOX_STARTUP_TRACE"), QStringLiteral("1"));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(CALVOX_BINARY), {});
    started.push_back(std::move(process));
    return *started.back();
  }
  // The first copy holds the lock once its window is up; give it the time to get there.
  bool WaitForLock() {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 10000) {
      if (!QDir(RuntimeDir()).entryList({QStringLiteral("calvox-*.lock")}, QDir::Files).isEmpty()) return true;
      QTest::qWait(20);
    }
    return false;
  }
  // Whether the process came to hold the lock: the file names it on its first line.
  static bool HoldsLock(QProcess& process, const QString& lock_file) {
    if (!process.waitForStarted()) return false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 10000 && process.state() == QProcess::Running) {
      QFile file(lock_file);
      if (file.open(QIODevice::ReadOnly) && file.readLine().trimmed() == QByteArray::number(process.processId()))
        return true;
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
  for (int i = 0; i < 4; ++i) Start(true, true);
  for (auto& p : started) ASSERT_TRUE(p->waitForStarted());
  ASSERT_TRUE(WaitForLock());
  QElapsedTimer elapsed;
  elapsed.start();
  while (Running() > 1 && elapsed.elapsed() < 10000) QTest::qWait(20);
  EXPECT_EQ(Running(), 1);
  // The one that won goes on to the end of its start-up and keeps running there.
  QByteArray said;
  const auto through = [&] {
    for (auto& p : started) said += p->readAllStandardError();
    return said.contains("calvox: grid annotated and panel shown");
  };
  while (!through() && Running() == 1 && elapsed.elapsed() < 20000) QTest::qWait(20);
  EXPECT_TRUE(through()) << said.toStdString();
  EXPECT_EQ(Running(), 1) << "the one that won keeps running";
  for (auto& p : started) {
    if (p->state() == QProcess::NotRunning) {
      EXPECT_EQ(p->exitCode(), 0);
    }
  }
}

// The same fixture for the order of the start-up: the 纪念日 store is read only once the
// grid and the panel have been filled, so that reading it never holds up the first look.
using StartupOrderTest = SingleInstanceTest;

TEST_F(StartupOrderTest, PersonalDatesAreReadOnceTheGridAndThePanelAreFilled) {
  QProcess& copy = Start(true, true);
  ASSERT_TRUE(copy.waitForStarted());
  QByteArray said;
  QElapsedTimer elapsed;
  elapsed.start();
  while (!said.contains("calvox: personal dates shown") && copy.state() == QProcess::Running &&
         elapsed.elapsed() < 20000) {
    QTest::qWait(20);
    said += copy.readAllStandardError();
  }
  const auto panel = said.indexOf("calvox: grid annotated and panel shown");
  const auto dates = said.indexOf("calvox: personal dates shown");
  ASSERT_GE(panel, 0) << said.toStdString();
  ASSERT_GE(dates, 0) << said.toStdString();
  EXPECT_LT(panel, dates) << said.toStdString();
}

TEST_F(SingleInstanceTest, LockIsHeldUntilItsOwnerGoes) {
  qputenv("XDG_RUNTIME_DIR", RuntimeDir().toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
  auto first = std::make_unique<platform::InstanceLock>(QStringLiteral("calvox-test"));
  platform::InstanceLock second(QStringLiteral("calvox-test"));
  using Result = platform::InstanceLock::Result;
  EXPECT_EQ(first->Acquire(), Result::Acquired);
  EXPECT_EQ(second.Acquire(), Result::HeldElsewhere);
  first.reset();
  EXPECT_EQ(second.Acquire(), Result::Acquired);
}

TEST_F(SingleInstanceTest, ALockLeftByACopyThatDiedIsTakenOver) {
  QProcess& first = Start();
  ASSERT_TRUE(WaitForLock());
  first.kill();  // no chance to clean up
  first.waitForFinished(3000);
  const QString lock_file =
      RuntimeDir() + QLatin1Char('/') + QDir(RuntimeDir()).entryList({QStringLiteral("calvox-*.lock")}).value(0);
  {
    // a dead holder with a longer number than any the next copy can have
    QFile file(lock_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("123456789012\n");
  }
  QProcess& next = Start();
  ASSERT_TRUE(next.waitForStarted());
  // the lock file names its holder's process, and nothing of the last holder's is left
  const QByteArray expected = QByteArray::number(next.processId()) + '\n';
  QElapsedTimer elapsed;
  elapsed.start();
  QByteArray holder;
  while (elapsed.elapsed() < 10000 && next.state() == QProcess::Running) {
    QFile file(lock_file);
    if (file.open(QIODevice::ReadOnly)) holder = file.readAll();
    if (holder == expected) break;
    QTest::qWait(20);
  }
  EXPECT_EQ(holder, expected);
  EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, TheCopyThatRunsRemovesWhatAKilledSaveLeft) {
  const QString folder = ConfigDir() + QStringLiteral("/Calvox");
  QDir().mkpath(folder);
  QFile leftover(folder + QStringLiteral("/.Calvox.ini.calvox-save-Qw3rTy"));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write("[SetLog]\n");
  leftover.close();
  ASSERT_TRUE(leftover.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  QProcess& first = Start();
  ASSERT_TRUE(WaitForLock());
  QElapsedTimer elapsed;
  elapsed.start();
  while (leftover.exists() && elapsed.elapsed() < 10000 && first.state() == QProcess::Running) QTest::qWait(20);
  EXPECT_FALSE(leftover.exists());
  EXPECT_EQ(first.state(), QProcess::Running);
}

// What a lock file holds decides nothing: only a live holder keeps a copy from starting.
TEST_F(SingleInstanceTest, ALockFileWithoutALiveHolderIsTakenOver) {
  const QByteArray contents[] = {
      "",
      "\x00\xff garbage \n\n\n",
      "2147483000\ncalvox\nanother-host\n",  // a dead process on another host
      QByteArray::number(QCoreApplication::applicationPid()) + "\ncalvox\n" + qgetenv("HOSTNAME") +
          "\n",       // alive, no lock
      "1\ncalvox\n",  // a live process that is no Calvox
  };
  for (const QByteArray& content : contents) {
    SCOPED_TRACE(content.toStdString());
    QFile file(LockFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QProcess& next = Start();
    EXPECT_TRUE(HoldsLock(next, LockFile())) << next.readAllStandardError().toStdString();
    EXPECT_EQ(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished(3000);
  }
}

TEST_F(SingleInstanceTest, ALockThatCannotBeUsedIsSaidAndEndsWithStatusOne) {
  struct Row {
    const char* what;
    std::function<bool(const QString&)> make;
  };
  const Row rows[] = {
      {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
      {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
      {"a link", [](const QString& path) { return QFile::link(QStringLiteral("/dev/null"), path); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(row.make(LockFile()));
    QProcess& next = Start();
    ASSERT_TRUE(next.waitForFinished(5000)) << "the start waited";
    EXPECT_EQ(next.exitCode(), 1);
    const QByteArray said = next.readAllStandardError();
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith("calvox: cannot use the lock file " + QFile::encodeName(LockFile())))
        << said.toStdString();
    QFileInfo(LockFile()).isDir() ? QDir().rmdir(LockFile()) : QFile::remove(LockFile());
  }
}

// Without a runtime folder, a name in the shared temporary folder could be made first by
// another user, who would then keep this one from ever starting.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockLivesInTheUsersOwnCache) {
  const QString shared = home.path() + QStringLiteral("/tmp");
  QDir().mkpath(shared);
  ::chmod(QFile::encodeName(shared).constData(), 01777);  // as /tmp
  const QString user = QString::number(::getuid());
  for (const QString& planted :
       {QStringLiteral("/calvox-") + user + QStringLiteral(".lock"), QStringLiteral("/calvox-") + user}) {
    QDir().mkdir(shared + planted);  // what another user could have made there
    ::chown(QFile::encodeName(shared + planted).constData(), 65534, 65534);
  }
  QProcess& first = Start(false);
  const QString lock_file = home.path() + QStringLiteral("/cache/calvox/calvox-%1.lock").arg(::getuid());
  EXPECT_TRUE(HoldsLock(first, lock_file)) << first.readAllStandardError().toStdString();
  QProcess& second = Start(false);
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
}

// A runtime folder that is missing, or open to the group, at the first start is made, or
// made private, by Qt once the window runs; the next copy must still find the first.
TEST_F(SingleInstanceTest, ARuntimeFolderThatComesRightAfterTheFirstStartLetsNoSecondCopyIn) {
  struct Row {
    const char* what;
    std::function<void(const QString&)> before;
    std::function<void(const QString&)> after;
  };
  const Row rows[] = {
      {"missing, then made", [](const QString&) {},
       [](const QString& folder) { ::mkdir(QFile::encodeName(folder).constData(), 0700); }},
      {"open to the group, then private",
       [](const QString& folder) {
         ::mkdir(QFile::encodeName(folder).constData(), 0700);
         ::chmod(QFile::encodeName(folder).constData(), 0770);
       },
       [](const QString& folder) { ::chmod(QFile::encodeName(folder).constData(), 0700); }},
  };
  const QString cache_lock = home.path() + QStringLiteral("/cache/calvox/calvox-%1.lock").arg(::getuid());
  int round = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString runtime = home.path() + QStringLiteral("/later-%1").arg(++round);
    row.before(runtime);
    QProcess& first = Start(true, false, runtime);
    ASSERT_TRUE(HoldsLock(first, cache_lock)) << first.readAllStandardError().toStdString();
    row.after(runtime);
    QProcess& second = Start(true, false, runtime);
    ASSERT_TRUE(second.waitForFinished(5000)) << "a second window runs";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(3000);
  }
}

}  // namespace
}  // namespace calvox::shell::testing

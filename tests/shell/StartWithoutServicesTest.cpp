// The window's start when a desktop service it uses is missing or broken: no display to
// open, or a session bus that takes connections and never answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace calvox::shell::testing {
namespace {

// Starts the built window program as a child process in a controlled environment and judges it
// only from outside: by its standard error, its exit status and whether it still runs. Each test
// takes Environment(), adds the display or bus it wants, and starts the program. The bus tests
// then read through StderrUntilShown(), while the display test waits for the process to end. Home,
// settings and sockets lie in one temporary folder per test, and TearDown() ends whatever a failed
// assertion left running.
class StartWithoutServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    QDir().mkpath(home.path() + QStringLiteral("/run"));
    // XDG wants the runtime folder open to its owner alone. Qt can warn on standard error about
    // other permissions, and the display test compares that output as a whole.
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Runs after a failed ASSERT as well, so a process may still be up here. Waiting after the kill
  // keeps a QProcess from being destroyed while its child runs.
  void TearDown() override {
    for (QProcess* p : {&calvox, &bus}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(3000);
    }
    if (silent_bus >= 0) ::close(silent_bus);
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("CALVOX_STARTUP_TRACE"), QStringLiteral("1"));
    // Variables of the session that runs the tests would otherwise pick the platform or the bus.
    // DISPLAY stays, as the bus tests need it. Callers insert their own values after this call,
    // since earlier ones would be removed here.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"})
      env.remove(QString::fromLatin1(name));
    return env;
  }
  // A socket that takes every connection into its queue and never reads or writes.
  QString SilentBus() {
    const QString path = home.path() + QStringLiteral("/silent-bus");
    // Close-on-exec keeps the window from inheriting the listening end of its own bus.
    silent_bus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(where.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    EXPECT_EQ(::bind(silent_bus, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    // Nothing calls accept: the kernel completes connections into the queue by itself, so a
    // client's connect succeeds and its wait for a reply has no end of its own.
    EXPECT_EQ(::listen(silent_bus, 64), 0);
    return QStringLiteral("unix:path=") + path;
  }
  // A bus of the test's own, once it takes connections.
  QString RealBus() {
    const QString path = home.path() + QStringLiteral("/bus");
    // Without --nofork the daemon would detach, and killing this QProcess would no longer end it.
    // The printed address is the sign that it listens.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=unix:path=") + path,
               QStringLiteral("--print-address")});
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    // The address may arrive in pieces, so only the newline ends a good start. A daemon that dies
    // or stays mute for ten seconds ends the loop too, and the check below then fails.
    while (!said.contains('\n') && bus.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
      bus.waitForReadyRead(100);
      said += bus.readAllStandardOutput();
    }
    EXPECT_TRUE(said.startsWith("unix:path=")) << said.toStdString();
    return QString::fromLocal8Bit(said.trimmed());
  }
  // What the window says on standard error until its start-up is through, or it ends.
  QByteArray StderrUntilShown() {
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    // Output is gathered before it is searched, because the awaited line can be split between two
    // reads. After 20 seconds the caller gets what there is and fails on it.
    while (!said.contains("calvox: grid annotated and panel shown") && calvox.state() != QProcess::NotRunning &&
           clock.elapsed() < 20000) {
      calvox.waitForReadyRead(100);
      said += calvox.readAllStandardError();
    }
    // Picks up what was buffered after the loop's last read, such as the final words of a process
    // that has ended.
    return said + calvox.readAllStandardError();
  }

  // Declared first and so destroyed last, after the processes that keep files in it.
  QTemporaryDir home;
  QProcess calvox;
  QProcess bus;
  // -1 means no socket was made; 0 would be a valid descriptor.
  int silent_bus = -1;
};

// A display number no X server answers on: neither its socket file nor its abstract socket is there.
QString UnusedDisplay() {
  QFile table(QStringLiteral("/proc/net/unix"));
  const QByteArray sockets = table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
  for (int n = 990; n < 2000; ++n) {
    const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(n);
    // The kernel lists abstract sockets with a leading @. The closing newline makes the match
    // exact: X990 is not taken as in use because of a line ending in X9901.
    if (QFile::exists(QString::fromLatin1(socket)) || sockets.contains("@" + socket + "\n")) continue;
    return QStringLiteral(":%1").arg(n);
  }
  // Empty when every number from 990 to 1999 is taken; the caller asserts against it.
  return {};
}

TEST_F(StartWithoutServicesTest, WithoutADisplayTheWindowSaysSoOnOneLineAndEndsWithStatusOne) {
  const QString display = UnusedDisplay();
  ASSERT_FALSE(display.isEmpty());
  struct Row {
    const char* what;
    std::function<void(QProcessEnvironment&)> env;
    QStringList arguments;
    QByteArray said;
  };
  // In the second row DISPLAY names :0.99 but the message must name the display given as argument,
  // so the option has to win over the variable.
  const Row rows[] = {
      {"DISPLAY",
       [&](QProcessEnvironment& env) { env.insert(QStringLiteral("DISPLAY"), display); },
       {},
       "calvox: cannot open the display " + display.toLatin1() + "\n"},
      {"-display",
       [](QProcessEnvironment& env) { env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0.99")); },
       {QStringLiteral("-display"), display},
       "calvox: cannot open the display " + display.toLatin1() + "\n"},
      {"none",
       [](QProcessEnvironment& env) { env.remove(QStringLiteral("DISPLAY")); },
       {},
       "calvox: cannot open a display: DISPLAY is not set\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QProcessEnvironment env = Environment();
    row.env(env);
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(QStringLiteral(CALVOX_BINARY), row.arguments);
    ASSERT_TRUE(copy.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash. An abort inside Qt would
    // show here.
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 1);
    // Compared whole, so one additional line from any library fails the row.
    EXPECT_EQ(copy.readAllStandardError(), row.said);
    EXPECT_TRUE(copy.readAllStandardOutput().isEmpty());
  }
}

// The bus serves notifications and the accessibility bridge; the window does without it.
TEST_F(StartWithoutServicesTest, ASessionBusThatNeverAnswersDoesNotKeepTheWindowAway) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (tools/with-xvfb starts one)";
  struct Row {
    const char* what;
    // A function, so that each bus is only set up when its row runs.
    std::function<QString()> address;
    bool told;
  };
  const Row rows[] = {
      {"silent", [this] { return SilentBus(); }, true},
      {"answering", [this] { return RealBus(); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), row.address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    calvox.setProcessEnvironment(env);
    calvox.start(QStringLiteral(CALVOX_BINARY), {});
    const QByteArray said = StderrUntilShown();
    EXPECT_TRUE(said.contains("calvox: grid annotated and panel shown")) << said.toStdString();
    // Checks both ways: the silent bus must bring the message, and the answering one must not.
    EXPECT_EQ(said.contains("calvox: the session bus does not answer; the window goes on without it\n"), row.told)
        << said.toStdString();
    // Having printed the line is not enough; the window must also have survived it.
    EXPECT_EQ(calvox.state(), QProcess::Running);
    // The next row starts the same QProcess again, which is refused while the old child runs.
    calvox.kill();
    calvox.waitForFinished(3000);
  }
}

// With no bus named, the bus library runs dbus-launch to start or find one; the window
// leaves it that chance when there is one to run, and starts as well when there is none.
TEST_F(StartWithoutServicesTest, WithNoBusNamedDbusLaunchStillRunsWhereThereIsOne) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (tools/with-xvfb starts one)";
  if (QFile::exists(QStringLiteral("/usr/bin/dbus-launch")))
    GTEST_SKIP() << "dbus-launch is installed here: the bus library runs that one first";
  const QString folder = home.path() + QStringLiteral("/bin");
  const QString ran = home.path() + QStringLiteral("/dbus-launch-ran");
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile launcher(folder + QStringLiteral("/dbus-launch"));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  // The script leaves an empty marker file and fails without printing an address, so the library
  // still ends up with no bus.
  launcher.write("#!/bin/sh\n: > \"$CALVOX_TEST_RAN\"\nexit 1\n");
  // Flushes the script to disk before a process can run it.
  launcher.close();
  ASSERT_TRUE(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "dbus-launch on the PATH" : "no dbus-launch");
    // The marker of the first pass would make the second look as if the script had run.
    QFile::remove(ran);
    QProcessEnvironment env = Environment();
    // Put in front, so this script is found before another one on the PATH.
    if (there) env.insert(QStringLiteral("PATH"), folder + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("CALVOX_TEST_RAN"), ran);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    calvox.setProcessEnvironment(env);
    calvox.start(QStringLiteral(CALVOX_BINARY), {});
    const QByteArray said = StderrUntilShown();
    EXPECT_TRUE(said.contains("calvox: grid annotated and panel shown")) << said.toStdString();
    // Having no bus named must not be reported as a bus that does not answer.
    EXPECT_FALSE(said.contains("session bus")) << said.toStdString();
    EXPECT_EQ(QFile::exists(ran), there);
    calvox.kill();
    calvox.waitForFinished(3000);
  }
}

}  // namespace
}  // namespace calvox::shell::testing

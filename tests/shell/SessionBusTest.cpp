// What the window learns of the session bus before Qt asks it anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SessionBus.h"

namespace calvox::platform {
namespace {

// Sets an environment variable for the scope of one case, or removes it, and restores it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// With no bus named and none in the runtime folder, the bus library would run dbus-launch
// to start or find one: only when there is none to run is the bus known to be absent.
TEST(SessionBusTest, WithoutAnAddressTheBusIsAbsentExactlyWhenNoDbusLaunchCanBeRun) {
  if (QFile::exists(QStringLiteral("/usr/bin/dbus-launch")))
    GTEST_SKIP() << "dbus-launch is installed here: the bus library would always find one to run";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString with = scratch.filePath(QStringLiteral("with"));
  const QString without = scratch.filePath(QStringLiteral("without"));
  const QString runtime = scratch.filePath(QStringLiteral("run"));
  for (const QString& folder : {with, without, runtime}) ASSERT_TRUE(QDir().mkpath(folder));
  QFile launcher(with + QStringLiteral("/dbus-launch"));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.write("#!/bin/sh\nexit 1\n");
  launcher.close();
  QFile notRunnable(without + QStringLiteral("/dbus-launch"));
  ASSERT_TRUE(notRunnable.open(QIODevice::WriteOnly));  // there, but not a program
  notRunnable.close();
  ASSERT_TRUE(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  const ScopedVariable noAddress("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  struct Row {
    const char* what;
    QString path;
    std::optional<std::string> runtime;
    SessionBusState expected;
  };
  const Row rows[] = {
      {"no dbus-launch", without + QStringLiteral(":/nonexistent"), runtime.toStdString(), SessionBusState::Absent},
      {"no runtime folder either", without, std::nullopt, SessionBusState::Absent},
      {"dbus-launch on the PATH", without + QLatin1Char(':') + with, runtime.toStdString(), SessionBusState::Answers},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ScopedVariable path("PATH", row.path.toStdString());
    const ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", row.runtime);
    EXPECT_EQ(ProbeSessionBus(std::chrono::milliseconds(200)), row.expected);
  }
  // an address that names a bus, even one not there, is the library's to try
  const ScopedVariable path("PATH", without.toStdString());
  const ScopedVariable named("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.toStdString() + "/none");
  EXPECT_EQ(ProbeSessionBus(std::chrono::milliseconds(200)), SessionBusState::Answers);
}

}  // namespace
}  // namespace calvox::platform

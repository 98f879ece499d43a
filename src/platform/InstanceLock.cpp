#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace calvox::platform {
namespace {

QString LockFolder() {
  // Without a runtime folder Qt would make one and say so on standard error; a second
  // copy must end without a word, so it goes to the temporary folder instead (the lock's
  // name carries the user).
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return QDir::tempPath();
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}

}  // namespace

InstanceLock::InstanceLock(const QString& name)
    : file_name_(LockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock")) {
  lock_ = std::make_unique<QLockFile>(file_name_);
  // A live holder keeps its lock however long it runs.
  lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::Acquire() {
  if (lock_->isLocked()) return true;
  return lock_->tryLock(0);
}

QString InstanceLock::FileName() const { return file_name_; }

}  // namespace calvox::platform

#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace calvox::platform {
namespace {

// A folder this user owns and nobody else may write into: a name in it cannot have been
// made by anyone else.
bool IsPrivateFolder(const QString& folder) {
  struct stat info{};
  return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString LockFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime)) return runtime;
  // Without a runtime folder of its own the user's cache holds the lock: in the home
  // folder, where no other user can make the name first.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
  const QString folder = cache + QStringLiteral("/calvox");
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

}  // namespace

InstanceLock::InstanceLock(const QString& name)
    : file_name_(LockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock")) {}

InstanceLock::~InstanceLock() {
  // The file stays: a copy that opened it meanwhile must find the same file, or two
  // copies could each lock a file of their own.
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::Acquire() {
  if (fd_ >= 0) return Result::Acquired;
  const auto unusable = [this](const QString& why) {
    error_ = QStringLiteral("cannot use the lock file %1: %2").arg(file_name_, why);
    return Result::Unusable;
  };
  const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
  const QString folder = file_name_.section(QLatin1Char('/'), 0, -2);
  if (!IsPrivateFolder(folder)) {
    error_ = QStringLiteral("cannot use the lock folder %1: it is not a folder of this user's alone").arg(folder);
    return Result::Unusable;
  }
  // Not through a link, and without waiting should a FIFO stand there.
  const int fd = ::open(QFile::encodeName(file_name_).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return unusable(reason(errno));
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unusable(QStringLiteral("it is not a regular file"));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    return unusable(reason(error));
  }
  fd_ = fd;
  // For people looking at the file; a full folder leaves it empty, the lock holds anyway.
  const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, holder.constData(), static_cast<std::size_t>(holder.size()), 0);
  }
  return Result::Acquired;
}

QString InstanceLock::FileName() const { return file_name_; }

QString InstanceLock::Error() const { return error_; }

}  // namespace calvox::platform

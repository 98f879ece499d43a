#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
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
  struct stat info {};
  return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime)) return runtime;
  return {};
}

// In the home folder, where no other user can make the name first.
QString CacheFolder() {
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
  const QString folder = cache + QStringLiteral("/calvox");
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

InstanceLock::InstanceLock(const QString& name) {
  const QString file = QLatin1Char('/') + name + QStringLiteral(".lock");
  if (const QString runtime = RuntimeFolder(); !runtime.isEmpty()) places_.push_back({runtime + file, true});
  places_.push_back({CacheFolder() + file, false});
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
  // The files stay: a copy that opened one meanwhile must find the same file, or two
  // copies could each lock a file of their own.
  for (Place& place : places_) {
    if (place.fd >= 0) ::close(place.fd);
    place.fd = -1;
  }
}

InstanceLock::Result InstanceLock::Take(Place& place) {
  const auto unusable = [this, &place](const QString& why) {
    error_ = QStringLiteral("cannot use the lock file %1: %2").arg(place.file, why);
    return Result::Unusable;
  };
  const QString folder = place.file.section(QLatin1Char('/'), 0, -2);
  if (!IsPrivateFolder(folder)) {
    error_ = QStringLiteral("cannot use the lock folder %1: it is not a folder of this user's alone").arg(folder);
    return Result::Unusable;
  }
  // Not through a link, and without waiting should a FIFO stand there.
  const int fd = ::open(QFile::encodeName(place.file).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return unusable(Reason(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unusable(QStringLiteral("it is not a regular file"));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    return unusable(Reason(error));
  }
  place.fd = fd;
  // For people looking at the file; a full folder leaves it empty, the lock holds anyway.
  // Written over the last holder's number and then cut to its own length: emptying a file
  // that has content first costs a journal write, ten times the rest of the start's lock.
  const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
  const ssize_t written = ::pwrite(fd, holder.constData(), static_cast<std::size_t>(holder.size()), 0);
  [[maybe_unused]] const int cut = ::ftruncate(fd, written == holder.size() ? holder.size() : 0);
  return Result::Acquired;
}

InstanceLock::Result InstanceLock::Acquire() {
  bool held = false;
  for (const Place& place : places_) held = held || place.fd >= 0;
  if (held) return Result::Acquired;
  // Every copy takes the lock in the cache as well: a copy that found no runtime folder
  // holds only that one, and a runtime folder made after it started (Qt makes one that
  // is missing) must not let a second copy in.
  bool acquired = false;
  for (Place& place : places_) {
    switch (Take(place)) {
      case Result::Acquired: acquired = true; break;
      case Result::HeldElsewhere: Release(); return Result::HeldElsewhere;
      case Result::Unusable:
        // A cache that cannot hold a lock (a read-only home) leaves the runtime folder's.
        if (place.runtime || !acquired) {
          Release();
          return Result::Unusable;
        }
        break;
    }
  }
  return Result::Acquired;
}

QString InstanceLock::FileName() const { return places_.front().file; }

QString InstanceLock::Error() const { return error_; }

}  // namespace calvox::platform

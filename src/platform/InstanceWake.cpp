#include "platform/InstanceWake.h"

#include <QFile>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace calvox::platform {
namespace {

std::optional<sockaddr_un> SocketAddress(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.isEmpty() || name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  return address;
}

}  // namespace

InstanceWake::InstanceWake(const QString& path, QObject* parent) : QObject(parent) {
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  ::unlink(address->sun_path);
  // Only the user may knock: the socket is closed to others before it takes a connection.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  path_ = address->sun_path;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &InstanceWake::Answer);
}

InstanceWake::~InstanceWake() {
  if (fd_ < 0) return;
  // the door goes with the copy that listened at it
  ::close(fd_);
  ::unlink(path_.constData());
}

void InstanceWake::Answer() {
  bool knocked = false;
  for (;;) {
    const int knock = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (knock >= 0) {
      ::close(knock);
      knocked = true;
      continue;
    }
    if (errno == EINTR) continue;
    break;  // none left waiting (EAGAIN), or one that gave up before it was taken
  }
  if (knocked) emit Knocked();
}

bool KnockOnRunningCopy(const QString& path) {
  // Before the application object exists: a plain socket, not Qt's.
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::close(fd);
  return reached;
}

}  // namespace calvox::platform

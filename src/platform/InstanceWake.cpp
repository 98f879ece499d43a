#include "platform/InstanceWake.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace calvox::platform {

InstanceWake::InstanceWake(const QString& path, QObject* parent) : QObject(parent) {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(path);
  if (!server_->listen(path)) return;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* knock = server_->nextPendingConnection()) {
      knock->disconnectFromServer();
      knock->deleteLater();
    }
    emit Knocked();
  });
}

bool InstanceWake::Listening() const { return server_->isListening(); }

bool KnockOnRunningCopy(const QString& path) {
  // Before the application object exists: a plain socket, not Qt's.
  const QByteArray name = path.toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return reached;
}

}  // namespace calvox::platform

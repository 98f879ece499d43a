#include "platform/SessionBus.h"

#include <QDBusConnection>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace calvox::platform {
namespace {

using Clock = std::chrono::steady_clock;

// One unix-socket address of a bus ("unix:path=…" or "unix:abstract=…"), its %-escapes undone.
struct SocketAddress {
  std::string path;
  bool abstract = false;
};

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The unix-socket addresses among the ';'-separated ones; whether any other kind is named.
std::vector<SocketAddress> SocketAddresses(std::string_view list, bool* others) {
  std::vector<SocketAddress> found;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view one = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (one.empty()) continue;
    if (one.substr(0, 5) != "unix:") {
      *others = true;
      continue;
    }
    std::string_view keys = one.substr(5);
    std::optional<SocketAddress> address;
    while (!keys.empty()) {
      const std::size_t comma = keys.find(',');
      const std::string_view pair = keys.substr(0, comma);
      keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
      if (pair.substr(0, 5) == "path=") address = SocketAddress{Unescaped(pair.substr(5)), false};
      if (pair.substr(0, 9) == "abstract=") address = SocketAddress{Unescaped(pair.substr(9)), true};
    }
    if (address) {
      found.push_back(*address);
    } else {
      *others = true;  // a folder to find a socket in, or a runtime lookup: not asked here
    }
  }
  return found;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads until `until` is in what came, the peer closes, or the deadline passes.
enum class Heard { Enough, Closed, Nothing };
Heard Receive(int fd, std::string& got, std::string_view until, Clock::time_point deadline) {
  for (;;) {
    if (got.find(until) != std::string::npos) return Heard::Enough;
    if (!WaitFor(fd, POLLIN, deadline)) return Heard::Nothing;
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return Heard::Closed;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

// The bus's Hello method call, little-endian, serial 1, no body.
std::string HelloMessage() {
  std::string m;
  const auto align = [&m](std::size_t to) {
    while (m.size() % to) m += '\0';
  };
  const auto u32 = [&m](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  m += 'l';
  m += '\1';  // method call
  m += '\0';  // no flags
  m += '\1';  // protocol version
  u32(0);     // body length
  u32(1);     // serial
  const std::size_t length_at = m.size();
  u32(0);  // header fields' length, filled in below
  const std::size_t fields_at = m.size();
  const auto field = [&](char code, char type, std::string_view value) {
    align(8);
    m += code;
    m += '\1';
    m += type;
    m += '\0';
    align(4);
    u32(static_cast<std::uint32_t>(value.size()));
    m.append(value);
    m += '\0';
  };
  field(1, 'o', "/org/freedesktop/DBus");  // path
  field(6, 's', "org.freedesktop.DBus");   // destination
  field(2, 's', "org.freedesktop.DBus");   // interface
  field(3, 's', "Hello");                  // member
  const auto length = static_cast<std::uint32_t>(m.size() - fields_at);
  for (int i = 0; i < 4; ++i) m[length_at + i] = static_cast<char>((length >> (8 * i)) & 0xff);
  align(8);
  return m;
}

enum class Reply { Answered, Refused, Silent };

Reply Ask(const SocketAddress& address, Clock::time_point deadline) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const std::size_t offset = address.abstract ? 1 : 0;
  if (address.path.size() + offset >= sizeof where.sun_path) return Reply::Refused;
  std::memcpy(where.sun_path + offset, address.path.data(), address.path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address.path.size() +
                                             (address.abstract ? 0 : 1));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Reply::Refused;
  const auto done = [fd](Reply reply) {
    ::close(fd);
    return reply;
  };
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return done(Reply::Refused);
    if (!WaitFor(fd, POLLOUT, deadline)) return done(Reply::Silent);
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return done(Reply::Refused);
  }
  // The authentication: the credentials byte, then this user's id in hexadecimal digits.
  std::string auth("\0AUTH EXTERNAL ", 15);
  for (const char c : std::to_string(::geteuid())) {
    static constexpr char kHex[] = "0123456789abcdef";
    auth += kHex[(c >> 4) & 0xf];
    auth += kHex[c & 0xf];
  }
  auth += "\r\n";
  std::string got;
  if (!SendAll(fd, auth, deadline)) return done(Reply::Silent);
  switch (Receive(fd, got, "\r\n", deadline)) {
    case Heard::Nothing: return done(Reply::Silent);
    case Heard::Closed: return done(Reply::Answered);  // it answered, if only by closing
    case Heard::Enough: break;
  }
  if (got.rfind("OK ", 0) != 0) return done(Reply::Answered);  // it answers, another way in
  got.clear();
  if (!SendAll(fd, "BEGIN\r\n" + HelloMessage(), deadline)) return done(Reply::Silent);
  // Any byte of the reply will do: the bus is there and speaks.
  return done(Receive(fd, got, "l", deadline) == Heard::Nothing && got.empty() ? Reply::Silent : Reply::Answered);
}

// Whether dbus-launch, which the bus library runs to start or find a bus when it has no
// address, is where it looks: its own folder, then the PATH.
bool DbusLaunchFound() {
  const auto runnable = [](const std::string& path) { return ::access(path.c_str(), X_OK) == 0; };
  if (runnable("/usr/bin/dbus-launch")) return true;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (runnable((folder.empty() ? std::string(".") : std::string(folder)) + "/dbus-launch")) return true;
  }
  return false;
}

SessionBusState WithoutAddress() { return DbusLaunchFound() ? SessionBusState::Answers : SessionBusState::Absent; }

}  // namespace

SessionBusState ProbeSessionBus(std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  std::string list;
  if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named) {
    list = named;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    // where the bus library looks without an address
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return WithoutAddress();
    list = "unix:path=" + socket;
  } else {
    return WithoutAddress();
  }
  bool others = false;
  for (const SocketAddress& address : SocketAddresses(list, &others)) {
    switch (Ask(address, deadline)) {
      case Reply::Answered: return SessionBusState::Answers;
      case Reply::Silent: return SessionBusState::Silent;
      case Reply::Refused: break;  // the bus library goes on to the next at once, as here
    }
  }
  return SessionBusState::Answers;
}

void DisableSessionBus() {
  // An address of no known kind: the bus library refuses it without trying anything.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

SessionBusAhead::SessionBusAhead() : connecting_([] { QDBusConnection::sessionBus(); }) {}

SessionBusAhead::~SessionBusAhead() { connecting_.join(); }

}  // namespace calvox::platform

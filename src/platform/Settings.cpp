#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdio.h>  // renameat2  NOLINT(modernize-deprecated-headers)
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/IniText.h"

namespace calvox::platform {
namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// The path with every symbolic link along the file's own name followed, so that a save
// replaces the file the link points to and the link stays. A dangling link names the
// file to create.
std::optional<QString> FollowLinks(const QString& path, QString* why) {
  QString current = path;
  for (int depth = 0; depth < 40; ++depth) {
    char target[4096];
    const ssize_t n = ::readlink(Encoded(current).constData(), target, sizeof target - 1);
    if (n < 0) {
      if (errno == EINVAL || errno == ENOENT) return current;  // not a link, or nothing there
      *why = QStringLiteral("cannot follow %1: %2").arg(current, Reason(errno));
      return std::nullopt;
    }
    const QString next = QFile::decodeName(QByteArray(target, n));
    current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
  }
  *why = QStringLiteral("cannot follow %1: %2").arg(path, Reason(ELOOP));
  return std::nullopt;
}

struct FileContent {
  enum class State { Missing, Read, NotSettings, Unreadable } state = State::Missing;
  QByteArray bytes;
  QString why;  // for NotSettings and Unreadable
  mode_t mode = 0600;
};

// Reads the file without ever waiting: anything but a regular file is refused before it
// is opened, and the open itself does not wait for a writer should a FIFO have taken the
// file's place meanwhile.
FileContent ReadFile(const QString& path) {
  FileContent content;
  const auto refuse = [&content](FileContent::State state, const QString& why) {
    content.state = state;
    content.why = why;
    content.bytes.clear();
    return content;
  };
  struct stat info {};
  if (::stat(Encoded(path).constData(), &info) != 0) {
    if (errno == ENOENT) return content;
    return refuse(FileContent::State::Unreadable, Reason(errno));
  }
  if (!S_ISREG(info.st_mode)) return refuse(FileContent::State::Unreadable, QStringLiteral("it is not a regular file"));
  const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(FileContent::State::Unreadable, Reason(errno));
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse(FileContent::State::Unreadable, QStringLiteral("it is not a regular file"));
  }
  content.mode = info.st_mode & 07777;
  // one byte more than allowed tells a file that is too large, even one that grows
  content.bytes.resize(kMaxSettingsBytes + 1);
  qsizetype have = 0;
  while (have < content.bytes.size()) {
    const ssize_t n = ::read(fd, content.bytes.data() + have, static_cast<std::size_t>(content.bytes.size() - have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return refuse(FileContent::State::Unreadable, Reason(error));
    }
    if (n == 0) break;
    have += n;
  }
  ::close(fd);
  content.bytes.resize(have);
  if (have > kMaxSettingsBytes)
    return refuse(FileContent::State::NotSettings,
                  QStringLiteral("it is larger than %1 KiB").arg(kMaxSettingsBytes / 1024));
  if (const auto problem = IniText::Problem(content.bytes)) return refuse(FileContent::State::NotSettings, *problem);
  content.state = FileContent::State::Read;
  return content;
}

QString NextAsideName(const QString& path);

// One line on standard error the first time a file is found unusable, not once per key.
void ReportUnusable(const QString& path, const FileContent& content) {
  static QSet<QString> reported;
  const QString line = QStringLiteral("%1|%2").arg(path, content.why);
  if (reported.contains(line)) return;
  reported.insert(line);
  if (content.state == FileContent::State::NotSettings)
    std::fprintf(stderr,
                 "calvox: %s is not a settings file (%s); the defaults are used and the next save keeps it as %s\n",
                 qPrintable(path), qPrintable(content.why), qPrintable(QFileInfo(NextAsideName(path)).fileName()));
  else
    std::fprintf(stderr, "calvox: cannot read %s: %s; the defaults are used\n", qPrintable(path),
                 qPrintable(content.why));
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

void SyncFolder(const QString& folder) {
  const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary file of a save: hidden, and under a name no user gives a copy of the
// settings ("Calvox.ini.backup" is as long as a mkstemp suffix).
QByteArray TemporaryPrefix(const QString& name) { return "." + Encoded(name) + ".calvox-save-"; }

bool IsTemporaryName(const QString& entry, const QString& name) {
  const QString prefix = QFile::decodeName(TemporaryPrefix(name));
  if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix)) return false;
  for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
    const char16_t c = entry[i].unicode();
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// What Qt's lock file holds: the holder's process id on the first line, then its name,
// host and machine, a few short lines in all. Earlier versions saved through Qt and left
// such locks beside the file; a file of the user's under that name holds something else.
bool IsQtLockRecord(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  if (lines.size() < 2 || lines.size() > 6 || lines.first().isEmpty()) return false;
  for (const char c : lines.first())
    if (c < '0' || c > '9') return false;
  return true;
}

// Six letters or digits after "<name>.": the temporary file Qt's saves made, whose lock
// is "<that>.lock".
bool IsQtTemporaryName(const QString& entry, const QString& name) {
  if (entry.size() != name.size() + 7 || !entry.startsWith(name + QLatin1Char('.'))) return false;
  for (qsizetype i = name.size() + 1; i < entry.size(); ++i) {
    const char16_t c = entry[i].unicode();
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

QByteArray ReadSmallFile(const QByteArray& path, qint64 limit) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes(limit + 1, '\0');
  const ssize_t n = ::read(fd, bytes.data(), static_cast<std::size_t>(bytes.size()));
  ::close(fd);
  if (n < 0 || n > limit) return {};
  bytes.resize(n);
  return bytes;
}

// Removes only what a save of this program leaves when it is killed: its own temporary
// file, and a lock of Qt's under the settings' name. A file of that name that is not the
// user's own regular file with a single name (a hard link is someone's copy) stays.
void RemoveLeftoversIn(const QString& folder, const QString& name) {
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries) {
    const bool lock = entry.endsWith(QStringLiteral(".lock")) &&
                      (entry == name + QStringLiteral(".lock") || IsQtTemporaryName(entry.chopped(5), name));
    if (!lock && !IsTemporaryName(entry, name)) continue;
    const QByteArray path = Encoded(folder + QLatin1Char('/') + entry);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1)
      continue;
    if (lock && (info.st_size > 1024 || !IsQtLockRecord(ReadSmallFile(path, 1024)))) continue;
    if (!lock && info.st_size > kMaxSettingsBytes) continue;
    ::unlink(path.constData());
  }
}

// The name a file set aside takes: "<name>.bad", or the first of "<name>.bad-2",
// "<name>.bad-3", … that is free, so that an earlier one is never replaced.
QString AsideName(const QString& path, int n) {
  return n == 1 ? path + QStringLiteral(".bad") : path + QStringLiteral(".bad-%1").arg(n);
}

constexpr int kMostAside = 10000;

QString NextAsideName(const QString& path) {
  for (int n = 1; n < kMostAside; ++n) {
    struct stat info {};
    const QString aside = AsideName(path, n);
    if (::lstat(Encoded(aside).constData(), &info) != 0 && errno == ENOENT) return aside;
  }
  return AsideName(path, kMostAside);
}

// Renames the file to the first free aside name, never over an existing file. Returns the
// name, or nothing with errno set.
std::optional<QString> SetAside(const QString& path) {
  for (int n = 1; n <= kMostAside; ++n) {
    const QString aside = AsideName(path, n);
    if (::renameat2(AT_FDCWD, Encoded(path).constData(), AT_FDCWD, Encoded(aside).constData(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // a file system that cannot rename without replacing: a second name, then the first goes
    if (::link(Encoded(path).constData(), Encoded(aside).constData()) != 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    ::unlink(Encoded(path).constData());
    return aside;
  }
  errno = EEXIST;
  return std::nullopt;
}

// The snapshot in force on this thread: the application, its file and, once read, the
// file's content.
struct SnapshotState {
  QString application;
  QString path;
  std::optional<FileContent> content;
};
thread_local std::optional<SnapshotState> snapshot;

QString PathOf(const QString& application);

FileContent ReadSettingsOf(const QString& application, QString* path) {
  if (snapshot && snapshot->application == application) {
    *path = snapshot->path;
    if (!snapshot->content) snapshot->content = ReadFile(snapshot->path);
    return *snapshot->content;
  }
  *path = PathOf(application);
  return ReadFile(*path);
}

}  // namespace

QString SettingsFile(const QString& application) {
  if (snapshot && snapshot->application == application) return snapshot->path;
  return PathOf(application);
}

namespace {
QString PathOf(const QString& application) {
  // The folder QSettings would use for (application, application), honouring
  // QSettings::setPath and XDG_CONFIG_HOME. QSettings reads the file it is made for, which
  // waits for good on a FIFO, so the probe asks for a file of its own format that exists
  // nowhere and reads nothing.
  static const QSettings::Format probe_format = QSettings::registerFormat(
      QStringLiteral("calvox-settings-probe"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
      [](QIODevice&, const QSettings::SettingsMap&) { return false; });
  const QSettings probe(probe_format, QSettings::UserScope, application, application);
  return QFileInfo(probe.fileName()).absolutePath() + QLatin1Char('/') + application + QStringLiteral(".ini");
}
}  // namespace

SettingsSnapshot::SettingsSnapshot(const QString& application) {
  if (snapshot) return;
  owner_ = true;
  snapshot.emplace();
  snapshot->application = application;
  snapshot->path = PathOf(application);
}

SettingsSnapshot::~SettingsSnapshot() {
  if (owner_) snapshot.reset();
}

std::optional<UnusableSettingsFile> FindUnusableSettings(const QString& application) {
  QString path;
  const FileContent content = ReadSettingsOf(application, &path);
  if (content.state == FileContent::State::Missing || content.state == FileContent::State::Read) return std::nullopt;
  const bool set_aside = content.state == FileContent::State::NotSettings;
  return UnusableSettingsFile{path, content.why, set_aside, set_aside ? NextAsideName(path) : QString()};
}

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& fallback) {
  QString path;
  const FileContent content = ReadSettingsOf(application, &path);
  if (content.state == FileContent::State::Missing) return fallback;
  if (content.state != FileContent::State::Read) {
    ReportUnusable(path, content);
    return fallback;
  }
  return IniText(content.bytes).Value(section, key).value_or(fallback);
}

bool SaveSettings(const QString& application, const QString& section, const QList<SettingWrite>& values,
                  QString* error) {
  QString why;
  const auto fail = [error, &why](const QString& reason) {
    why = reason;
    if (error) *error = why;
    return false;
  };
  const QString path = SettingsFile(application);
  // whatever the save comes to, the file may have changed: the next read reads it
  if (snapshot && snapshot->application == application) snapshot->content.reset();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create %1").arg(folder));
  const std::optional<QString> target = FollowLinks(path, &why);
  if (!target) return fail(why);

  const FileContent old = ReadFile(*target);
  if (old.state == FileContent::State::Unreadable)
    return fail(QStringLiteral("cannot read %1: %2; it is left as it is").arg(*target, old.why));
  if (old.state != FileContent::State::Missing) {
    // Permission bits are the owner's word even where the system would let us through
    // (root): a file made read-only is not replaced.
    if ((old.mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR) ||
        ::access(Encoded(*target).constData(), R_OK | W_OK) != 0)
      return fail(QStringLiteral("%1 may not be %2 (mode %3); it is left as it is")
                      .arg(*target, (old.mode & S_IRUSR) ? QStringLiteral("written") : QStringLiteral("read"))
                      .arg(old.mode & 07777, 4, 8, QLatin1Char('0')));
  }
  IniText text(old.state == FileContent::State::Read ? old.bytes : QByteArray());
  for (const SettingWrite& write : values) text.Set(section, write.key, write.value);
  const QByteArray bytes = text.Bytes();
  if (bytes.size() > kMaxSettingsBytes)
    return fail(QStringLiteral("%1 would grow beyond %2 KiB").arg(*target).arg(kMaxSettingsBytes / 1024));

  // The new content goes into a private file beside the old one, reaches the disk, and
  // is renamed over it, which replaces the file in one step.
  const QString target_folder = QFileInfo(*target).absolutePath();
  QByteArray temporary = Encoded(target_folder) + '/' + TemporaryPrefix(QFileInfo(*target).fileName()) + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(QStringLiteral("cannot write in %1: %2").arg(target_folder, Reason(errno)));
  const auto discard = [&](const QString& reason) {
    ::close(fd);
    ::unlink(temporary.constData());
    return fail(reason);
  };
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
    return discard(QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(temporary), Reason(errno)));
  // the old file's mode, once the content is whole (until then the file is private)
  if (old.state != FileContent::State::Missing) ::fchmod(fd, old.mode & 07777);
  if (::close(fd) != 0) {
    ::unlink(temporary.constData());
    return fail(QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(temporary), Reason(errno)));
  }
  if (old.state == FileContent::State::NotSettings) {
    const std::optional<QString> aside = SetAside(*target);
    if (!aside) {
      const int e = errno;
      ::unlink(temporary.constData());
      return fail(QStringLiteral("cannot set %1 aside: %2; it is left as it is").arg(*target, Reason(e)));
    }
    std::fprintf(stderr, "calvox: %s was not a settings file (%s); it is kept as %s and a new one written\n",
                 qPrintable(*target), qPrintable(old.why), qPrintable(*aside));
  }
  if (::rename(temporary.constData(), Encoded(*target).constData()) != 0) {
    const int e = errno;
    ::unlink(temporary.constData());
    return fail(QStringLiteral("cannot replace %1: %2").arg(*target, Reason(e)));
  }
  SyncFolder(target_folder);
  return true;
}

void RemoveSettingsLeftovers(const QString& application) {
  const QString path = SettingsFile(application);
  const QString name = QFileInfo(path).fileName();
  RemoveLeftoversIn(QFileInfo(path).absolutePath(), name);
  QString why;
  if (const auto target = FollowLinks(path, &why); target && *target != path)
    RemoveLeftoversIn(QFileInfo(*target).absolutePath(), QFileInfo(*target).fileName());
}

}  // namespace calvox::platform

#include "platform/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace calvox::platform {
namespace {

const QString kEntryName = QStringLiteral("org.example.calvox.desktop");

// An argument of Exec= as desktop entries write one: a path with a reserved character goes in
// double quotes, and a literal % is always doubled, so the launcher passes the path unchanged.
QString ExecArgument(const QString& path) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool plain = true;
  for (const QChar c : path) plain = plain && !kReserved.contains(c);
  QString quoted = path;
  // Inside double quotes `"`, "`", "$" and "\" are escaped; a literal % is doubled anyway.
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  if (plain) return quoted;
  QString escaped;
  for (const QChar c : quoted) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  // The value of a desktop entry string unescapes backslashes once more.
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

QString AutostartEntryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
         kEntryName;
}

bool AutostartEnabled() { return QFileInfo::exists(AutostartEntryPath()); }

bool SetAutostartEnabled(bool enabled, QString* error) {
  const QString path = AutostartEntryPath();
  if (!enabled) {
    if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
    if (error) *error = QStringLiteral("无法删除 %1").arg(path);
    return false;
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    if (error) *error = QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(path).absolutePath());
    return false;
  }
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Calvox 万年历\n"
                            "Comment=登录时启动，按时提醒纪念日\n"
                            "Exec=%1\n"
                            "Icon=calvox\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n")
                            .arg(ExecArgument(QCoreApplication::applicationFilePath()));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
    if (error) *error = QStringLiteral("无法写入 %1：%2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace calvox::platform

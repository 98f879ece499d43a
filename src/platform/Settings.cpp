#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace calvox::platform {

QString SettingsFile(const QString& application) {
  // Resolves the same path QSettings would use for (application, application) without
  // creating anything.
  const QSettings probe(QSettings::IniFormat, QSettings::UserScope, application, application);
  return probe.fileName();
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
  const QString path = SettingsFile(application);
  if (!QFileInfo(path).isReadable()) return fallback;
  QSettings store(path, QSettings::IniFormat);
  if (store.status() != QSettings::NoError) return fallback;
  const QVariant value = store.value(section + QLatin1Char('/') + key);
  if (!value.isValid() || value.typeId() != QMetaType::QString) return fallback;
  return value.toString();
}

bool SaveSettings(const QString& application, const QString& section, const QList<SettingWrite>& values,
                  QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString path = SettingsFile(application);
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) return fail(QStringLiteral("cannot create %1").arg(info.absolutePath()));

  // The new content is built in a private file beside the old one and renamed over it,
  // which replaces the file in one step on the same file system.
  QTemporaryFile next(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!next.open()) return fail(QStringLiteral("cannot write in %1: %2").arg(info.absolutePath(), next.errorString()));
  QFile old(path);
  if (old.exists() && old.open(QIODevice::ReadOnly)) {
    const QByteArray content = old.readAll();
    if (next.write(content) != content.size() || !next.flush())
      return fail(QStringLiteral("cannot write %1: %2").arg(next.fileName(), next.errorString()));
  }
  next.close();
  {
    QSettings store(next.fileName(), QSettings::IniFormat);
    if (store.status() != QSettings::NoError) {
      // An old file that is not valid INI is not worth keeping: start a clean one.
      store.clear();
    }
    store.beginGroup(section);
    for (const SettingWrite& write : values) store.setValue(write.key, write.value);
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
      return fail(QStringLiteral("cannot write %1").arg(next.fileName()));
  }
  QFile::setPermissions(next.fileName(), QFile::ReadOwner | QFile::WriteOwner);
  if (std::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    return fail(QStringLiteral("cannot replace %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  next.setAutoRemove(false);
  return true;
}

}  // namespace calvox::platform

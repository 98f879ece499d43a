#pragma once
#include <QFile>
#include <QString>

#include "platform/IniText.h"

namespace calvox::test {

// A key of a settings file as the file stands on disk now; empty when the file or the key
// is missing. QSettings keeps its reading of a file while the file's size and time stamp
// stay the same, and two saves of values of one length ("hide", then "show") within one
// tick of the file system's clock leave both the same: it would give the first value.
inline QString StoredSetting(const QString& file, const QString& group, const QString& key) {
  QFile stored(file);
  if (!stored.open(QIODevice::ReadOnly)) return {};
  return platform::IniText(stored.readAll()).Value(group, key).value_or(QString());
}

}  // namespace calvox::test

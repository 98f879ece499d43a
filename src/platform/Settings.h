#pragma once
#include <QString>

namespace calvox::platform {

// The per-user settings store: an INI file per application in the user's configuration
// folder (~/.config/<application>/<application>.ini), sections as groups.

// The stored text, or `fallback` when the key is missing, the file cannot be read or
// is not a valid INI file, or the value is not a plain text.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback);

struct SettingWrite {
  QString key;
  QString value;
};

// Writes the keys into the section in one step: the new file replaces the old one only
// when it has been written completely, so a failure leaves the old file as it was. On
// failure returns false and puts the reason into `error`.
bool SaveSettings(const QString& application, const QString& section, const QList<SettingWrite>& values,
                  QString* error = nullptr);

// Where the store of an application lives.
QString SettingsFile(const QString& application);

}  // namespace calvox::platform

#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace calvox::platform {

// The per-user settings store: an INI file per application in the user's configuration
// folder (~/.config/<application>/<application>.ini), sections as groups.
//
// The file is the user's: it is read as it is and never rewritten at start. Only a
// regular file of at most kMaxSettingsBytes is read, without ever waiting (a FIFO or a
// device in its place is no settings file). A file that is not a settings file (see
// IniText::Problem) reads as missing, with one line on standard error, and is set aside
// as "<name>.bad" by the next save, which then starts a new one ("<name>.bad-2", "-3", …
// when an earlier one is there: none is ever replaced). A settings file that is
// a symbolic link is read and written through the link.

inline constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// The stored text, or `fallback` when the key is missing, the file cannot be read or
// is not a settings file, or the value is not a plain text.
QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& fallback);

struct SettingWrite {
  QString key;
  QString value;
};

// Writes the keys into the section in one step, keeping every other line of the file:
// the new file replaces the old one only when it has been written completely and
// flushed to the disk, so a failure leaves the old file as it was. A file its owner may
// not read or write (mode 000, 0444), or that is not a regular file, cannot be saved
// and is left as it is. On failure returns false and puts the reason into `error`.
bool SaveSettings(const QString& application, const QString& section, const QList<SettingWrite>& values,
                  QString* error = nullptr);

// Removes what a save that was killed half-way left beside the file: its temporary file
// ".<name>.calvox-save-XXXXXX", and the lock files of Qt's that earlier versions saved
// with. Nothing else, whatever its name. Only for the one process that may save, at its
// start.
void RemoveSettingsLeftovers(const QString& application);

// Why the application's settings file cannot be used as it stands, for a notice where
// standard error is not seen (the window started from the desktop's menu); nothing when
// it reads or is missing. `setAside` tells whether the next save keeps it (as `keptAs`,
// the first free "<name>.bad…") and starts a new one, or leaves it as it is.
struct UnusableSettingsFile {
  QString path;
  QString why;
  bool setAside = false;
  QString keptAs;
};
std::optional<UnusableSettingsFile> FindUnusableSettings(const QString& application);

// Where the store of an application lives.
QString SettingsFile(const QString& application);

// While one lives, the reads of the application's settings on its thread (GetSetting,
// FindUnusableSettings) share a single reading of the file: a start that asks for a
// dozen keys opens the file once and sees one state of it, not a mix of two should
// another program save meanwhile. A save in its lifetime is read again by the next read.
class SettingsSnapshot {
 public:
  explicit SettingsSnapshot(const QString& application);
  ~SettingsSnapshot();
  SettingsSnapshot(const SettingsSnapshot&) = delete;
  SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

 private:
  bool owner_ = false;  // the outermost one; an inner one shares its reading
};

}  // namespace calvox::platform

#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace calvox::platform {

// The text of a settings file, line by line, as the user or an earlier version left it.
// Reading looks keys up; writing a key changes only that key's line (or adds one), so
// every other line, comment and group stays byte for byte as it was.
//
// The form is the common INI one: "[Group]" lines, "key=value" lines, comments starting
// with ';' or '#', blank lines. A value may be quoted ("...") and may use the backslash
// escapes \\ \" \n \r \t; a value starting with '@' is one of the typed values an INI
// writer of Qt stores ("@Variant(...)"), not a text, except "@@..." for a text that
// starts with '@'.
class IniText {
 public:
  // Why a text is not a settings file, or nothing when it is one: a byte-order mark, a
  // NUL or another control character, bytes that are not UTF-8, or a line that is none
  // of the forms above.
  static std::optional<QString> Problem(const QByteArray& bytes);

  // Takes the text as it is; call Problem first.
  explicit IniText(const QByteArray& bytes = {});

  // The text of the key in the group (its last line when the key is there twice), or
  // nothing when it is missing or is not a text.
  std::optional<QString> Value(const QString& group, const QString& key) const;

  // Sets the key's text: its last line in the group is rewritten, or a line is added at
  // the end of the group's last block, or the group is added at the end.
  void Set(const QString& group, const QString& key, const QString& value);

  QByteArray Bytes() const;

 private:
  struct Line {
    QByteArray raw;  // without its line end
    QByteArray end;  // "\n", "\r\n" or nothing for a last line without one
    QString group;   // the group the line belongs to
    QString key;     // empty unless the line is an entry
    bool header = false;
  };
  std::vector<Line> lines_;
};

// The value's text as it is stored on the right of '='.
QByteArray EncodeIniValue(const QString& value);

}  // namespace calvox::platform

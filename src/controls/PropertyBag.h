#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/gdi/Color.h"
#include "platform/gdi/Picture.h"

namespace calvox::controls {

using platform::gdi::ColorRef;
using platform::gdi::Picture;

// A control's saved settings in its host form: typed values under keys that are matched
// without regard to letter case, kept in the order they were written. Values are 64-bit
// integers (numbers, colours, flags with True = -1), texts and fonts; a picture is kept as
// text, the path of its file (relative to the form file) or its data inline.
class PropertyBag {
 public:
  bool Contains(const QString& key) const { return IndexOf(key) >= 0; }
  QVariant Value(const QString& key) const;
  // Replaces a value under the same key (in place) or appends a new one.
  void Write(const QString& key, const QVariant& value);
  void Remove(const QString& key);
  QStringList Keys() const;
  bool IsEmpty() const { return entries_.isEmpty(); }

  // Typed reads: a missing key or a value of another type gives the default.
  qint64 ReadInteger(const QString& key, qint64 def) const;
  bool ReadBool(const QString& key, bool def) const;
  ColorRef ReadColor(const QString& key, ColorRef def) const;
  QString ReadText(const QString& key, const QString& def) const;
  QFont ReadFont(const QString& key, const QFont& def) const;
  // No picture when the key is missing, not text, or the picture cannot be read.
  Picture ReadPicture(const QString& key) const;

  // Typed writes: with a default, a value equal to it is not written.
  void WriteInteger(const QString& key, qint64 v, std::optional<qint64> def = std::nullopt);
  void WriteBool(const QString& key, bool v, std::optional<bool> def = std::nullopt);
  void WriteColor(const QString& key, ColorRef v, std::optional<ColorRef> def = std::nullopt);
  void WriteText(const QString& key, const QString& v, std::optional<QString> def = std::nullopt);
  void WriteFont(const QString& key, const QFont& v);
  // Nothing is written for no picture.
  void WritePicture(const QString& key, const Picture& v);

  // Folder that relative picture paths are resolved against.
  QString BaseDir;

 private:
  int IndexOf(const QString& key) const;
  struct Entry {
    QString key;
    QVariant value;
  };
  QList<Entry> entries_;
};

// A form file: the saved settings of the controls of one form, as text:
//   Begin XPButton XPButton1
//      Caption         =   "程序主页"
//      BackStyle       =   2
//      cBack           =   &H8000000F&
//      BeginProperty Font
//         Name            =   "宋体"
//         Size            =   9
//      EndProperty
//   End
// Reading never fails: lines it cannot understand are skipped, and a truncated file gives
// what was read up to the cut.
class FormFile {
 public:
  struct Control {
    QString type;
    QString name;
    PropertyBag bag;
  };

  static FormFile Parse(const QString& text, const QString& baseDir = QString());
  // An unreadable file gives an empty form.
  static FormFile Load(const QString& path);
  QString Serialize() const;
  bool Save(const QString& path) const;

  PropertyBag* Find(const QString& name);
  const PropertyBag* Find(const QString& name) const;
  PropertyBag& Add(const QString& type, const QString& name);

  QList<Control> controls;
};

}  // namespace calvox::controls

/*
 * Turns a control's saved settings into form file text and back. Loading reads a file's bytes,
 * splits them into lines, parses every value text into a typed QVariant and stores it in the bag
 * of the control whose block is open; saving walks the bags in their stored order and formats the
 * values again. The QVariant's type is the contract between the two directions: quoted text is a
 * string, plain numbers and flags are 64-bit integers, hexadecimal is an unsigned int and a font
 * is a map. The typed reads test that type and fall back to the caller's default when it does not
 * fit, so odd input costs a setting and not the load.
 */
#include "controls/PropertyBag.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <limits>

namespace calvox::controls {

namespace {

// Fonts are kept as their own record of fields, as the designer writes them.
struct FontFields {
  // Lays the record's fields over the base font one by one, so a field that is missing or has the
  // wrong type leaves the base's own setting in place.
  static QFont ToFont(const QVariantMap& m, const QFont& base) {
    QFont f = base;
    if (m.contains(QStringLiteral("name")) && m.value(QStringLiteral("name")).typeId() == QMetaType::QString)
      f.setFamily(m.value(QStringLiteral("name")).toString());
    bool ok = false;
    const double size = m.value(QStringLiteral("size")).toDouble(&ok);
    if (ok && size > 0 && size < 1000) f.setPointSizeF(size);
    // A missing key gives an invalid QVariant, whose type is not LongLong, so the setter is not
    // called and the base flag stays.
    auto flag = [&](const char* k, auto set) {
      const QVariant v = m.value(QLatin1String(k));
      if (v.typeId() == QMetaType::LongLong) set(v.toLongLong() != 0);
    };
    flag("bold", [&](bool b) { f.setBold(b); });
    flag("italic", [&](bool b) { f.setItalic(b); });
    flag("underline", [&](bool b) { f.setUnderline(b); });
    flag("strikethrough", [&](bool b) { f.setStrikeOut(b); });
    // The weight counts only when the record has no bold field. WriteFont stores both, so for its
    // records bold decides and the weight is passed over.
    const QVariant w = m.value(QStringLiteral("weight"));
    if (w.typeId() == QMetaType::LongLong && w.toLongLong() >= 100 && w.toLongLong() <= 900 &&
        !m.contains(QStringLiteral("bold")))
      f.setWeight(static_cast<QFont::Weight>(w.toLongLong()));
    return f;
  }
};

// The size in points whichever way the font was set up. Qt reports -1 for the unit that was not
// used, so a font of 12 pixels gives 12 * 0.75 = 9 points; with neither unit the result is 9.
double PointsOf(const QFont& f) {
  if (f.pointSizeF() > 0) return f.pointSizeF();
  return f.pixelSize() > 0 ? f.pixelSize() * 0.75 : 9.0;  // 96 pixels to the inch
}

// Doubles the quotes inside the text, which ParseValue undoes: a"b is written as "a""b".
QString Quote(const QString& s) {
  QString out = s;
  out.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// The inverse of ParseValue for the three types below. An unsigned int is padded to eight digits,
// so 0x8000000F becomes &H8000000F& and 255 becomes &H000000FF&; the hexadecimal form is what
// brings it back as an unsigned int. A font's fractional size is formatted by Serialize itself.
QString FormatValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString: return Quote(v.toString());
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::UInt: return QStringLiteral("&H%1&").arg(v.toUInt(), 8, 16, QLatin1Char('0')).toUpper();
    default: return QString();
  }
}

// Parses a value text; an invalid QVariant when it is none of the known forms.
bool IsHexDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The range from tab to carriage return covers the character codes 9 to 13.
bool IsAsciiBlank(QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); }

// The digits of a hexadecimal value written "&H1F" or "&H1F&" (one to eight of them);
// empty for anything else.
QStringView HexDigits(QStringView t) {
  // The prefix is matched with a capital H. The result is a view into the caller's text and must
  // not outlive it.
  if (!t.startsWith(QLatin1String("&H"))) return {};
  QStringView digits = t.mid(2);
  if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
  // Eight digits are the most that fit 32 bits, so the conversion in ParseValue cannot overflow.
  if (digits.isEmpty() || digits.size() > 8) return {};
  for (const QChar c : digits)
    if (!IsHexDigit(c)) return {};
  return digits;
}

// The words of a line, between runs of blanks (spaces, tabs and the other ASCII ones).
QList<QStringView> Words(QStringView line) {
  // The views point into the line, so the line must stay unchanged while they are in use.
  QList<QStringView> words;
  qsizetype start = -1;
  // The loop runs one step past the end and counts that step as a blank, which closes a word that
  // reaches the end of the line. The size test comes first so that no character is read there.
  for (qsizetype i = 0; i <= line.size(); ++i) {
    const bool blank = i == line.size() || IsAsciiBlank(line[i]);
    if (blank && start >= 0) {
      words.append(line.mid(start, i - start));
      start = -1;
    } else if (!blank && start < 0) {
      start = i;
    }
  }
  return words;
}

// Tries the forms from the most specific to the least, since the type chosen here decides which
// typed read will accept the value. The text 9 must become an integer before the double is tried,
// or ReadInteger would answer with its default.
QVariant ParseValue(const QString& raw) {
  const QString t = raw.trimmed();
  if (t.startsWith(QLatin1Char('"'))) {
    QString out;
    for (int i = 1; i < t.size(); ++i) {
      // A doubled quote stands for one quote and is stepped over as a pair; a single one ends the
      // text, and whatever follows it on the line is ignored. The input "a""b" gives a"b.
      if (t[i] == QLatin1Char('"')) {
        if (i + 1 < t.size() && t[i + 1] == QLatin1Char('"')) {
          out += QLatin1Char('"');
          ++i;
          continue;
        }
        return out;
      }
      out += t[i];
    }
    return QVariant();  // unterminated text
  }
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return QVariant::fromValue<qlonglong>(-1);
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return QVariant::fromValue<qlonglong>(0);
  if (const QStringView digits = HexDigits(t); !digits.isEmpty()) {
    bool ok = false;
    const uint v = digits.toUInt(&ok, 16);
    if (ok) return QVariant::fromValue<uint>(v);
  }
  // Digits beyond the 64-bit range fail here and are then taken as a double.
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);
  if (ok) return QVariant::fromValue<qlonglong>(n);
  const double d = t.toDouble(&ok);
  if (ok) return QVariant::fromValue<double>(d);
  return QVariant();
}

// The caller has already checked for the "data:" prefix; its five characters are what the head
// skips. Missing commas, other encodings, empty data and undecodable images all give no picture.
Picture DecodeInlinePicture(const QString& text) {
  // data:<mime>;base64,<data>
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  const QString head = text.mid(5, comma - 5);
  if (!head.endsWith(QLatin1String(";base64"))) return {};
  const QByteArray bytes = QByteArray::fromBase64(text.mid(comma + 1).toLatin1());
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  if (image.isNull()) return {};
  // An image with an alpha channel counts as an icon too, whatever its stated type.
  const bool icon = head.startsWith(QLatin1String("image/x-icon")) ||
                    head.startsWith(QLatin1String("image/vnd.microsoft.icon")) || image.hasAlphaChannel();
  Picture p = Picture::FromImage(image, icon ? Picture::kIcon : Picture::kBitmap);
  // Keeping the original text lets WritePicture put back the same characters without encoding the
  // image again.
  p.source = text;
  return p;
}

}  // namespace

// A linear search without regard to case. Write and Remove both go through it, which keeps a key
// from appearing twice under different spellings.
int PropertyBag::IndexOf(const QString& key) const {
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A missing key gives an invalid QVariant. Its type matches none of those the typed reads test
// for, so they need no separate check for a missing key.
QVariant PropertyBag::Value(const QString& key) const {
  const int i = IndexOf(key);
  return i >= 0 ? entries_[i].value : QVariant();
}

// Replacing keeps the entry's place and the spelling of the key as it was first written.
void PropertyBag::Write(const QString& key, const QVariant& value) {
  const int i = IndexOf(key);
  if (i >= 0)
    entries_[i].value = value;
  else
    entries_.append({key, value});
}

void PropertyBag::Remove(const QString& key) {
  const int i = IndexOf(key);
  if (i >= 0) entries_.removeAt(i);
}

QStringList PropertyBag::Keys() const {
  QStringList keys;
  for (const Entry& e : entries_) keys << e.key;
  return keys;
}

// A hexadecimal value is accepted as well, so &H10& reads as 16. A fractional number is not
// rounded; it gives the default.
qint64 PropertyBag::ReadInteger(const QString& key, qint64 def) const {
  const QVariant v = Value(key);
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
  if (v.typeId() == QMetaType::UInt) return static_cast<qint64>(v.toUInt());
  return def;
}

// Any integer other than 0 is true, so both 1 and the usual -1 work. A value written in
// hexadecimal gives the default.
bool PropertyBag::ReadBool(const QString& key, bool def) const {
  const QVariant v = Value(key);
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong() != 0;
  return def;
}

ColorRef PropertyBag::ReadColor(const QString& key, ColorRef def) const {
  const QVariant v = Value(key);
  if (v.typeId() == QMetaType::UInt) return v.toUInt();
  // The decimal forms wrap to the same 32 bits: -2147483633 + 4294967296 = 2147483663, which is
  // &H8000000F&. Numbers outside both ranges give the default instead of being cut.
  if (v.typeId() == QMetaType::LongLong) {
    const qint64 n = v.toLongLong();
    // Colours are 32-bit; saved as signed (-2147483633) or unsigned (2147483663) alike.
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::uint32_t>::max())
      return static_cast<ColorRef>(static_cast<std::uint32_t>(n));
  }
  return def;
}

QString PropertyBag::ReadText(const QString& key, const QString& def) const {
  const QVariant v = Value(key);
  return v.typeId() == QMetaType::QString ? v.toString() : def;
}

QFont PropertyBag::ReadFont(const QString& key, const QFont& def) const {
  const QVariant v = Value(key);
  if (v.typeId() != QMetaType::QVariantMap) return def;
  return FontFields::ToFont(v.toMap(), def);
}

// The text is either inline data or a file path. A path that begins with a colon is a Qt resource
// and is not joined to BaseDir.
Picture PropertyBag::ReadPicture(const QString& key) const {
  const QVariant v = Value(key);
  if (v.typeId() != QMetaType::QString) return {};
  const QString text = v.toString();
  if (text.isEmpty()) return {};
  if (text.startsWith(QLatin1String("data:"))) return DecodeInlinePicture(text);
  QString path = text;
  if (!path.startsWith(QLatin1Char(':')) && QFileInfo(path).isRelative() && !BaseDir.isEmpty())
    path = QDir(BaseDir).filePath(path);
  Picture p = Picture::Load(path);
  // The source keeps the path as it was saved, not the resolved one, so a relative path stays
  // relative when the form is saved again.
  if (!p.IsNone()) p.source = text;
  return p;
}

// A skipped write leaves an entry that is already under the key as it was, so the defaults suit a
// bag that is being filled from empty.
void PropertyBag::WriteInteger(const QString& key, qint64 v, std::optional<qint64> def) {
  if (def && *def == v) return;
  Write(key, QVariant::fromValue<qlonglong>(v));
}

void PropertyBag::WriteBool(const QString& key, bool v, std::optional<bool> def) {
  if (def && *def == v) return;
  // True is stored as -1, the number ParseValue also gives for the word True.
  Write(key, QVariant::fromValue<qlonglong>(v ? -1 : 0));
}

void PropertyBag::WriteColor(const QString& key, ColorRef v, std::optional<ColorRef> def) {
  if (def && *def == v) return;
  // The unsigned type is what makes FormatValue write the colour in hexadecimal.
  Write(key, QVariant::fromValue<uint>(v));
}

void PropertyBag::WriteText(const QString& key, const QString& v, std::optional<QString> def) {
  if (def && *def == v) return;
  Write(key, v);
}

// Builds the map that ToFont reads, with lower-case field names. The family name is cut to 31
// characters, and the weight is reduced to 700 or 400 to agree with the bold flag.
void PropertyBag::WriteFont(const QString& key, const QFont& f) {
  QVariantMap m;
  m.insert(QStringLiteral("name"), f.family().left(31));
  m.insert(QStringLiteral("size"), PointsOf(f));
  m.insert(QStringLiteral("weight"), QVariant::fromValue<qlonglong>(f.bold() ? 700 : 400));
  m.insert(QStringLiteral("bold"), QVariant::fromValue<qlonglong>(f.bold() ? -1 : 0));
  m.insert(QStringLiteral("italic"), QVariant::fromValue<qlonglong>(f.italic() ? -1 : 0));
  m.insert(QStringLiteral("underline"), QVariant::fromValue<qlonglong>(f.underline() ? -1 : 0));
  m.insert(QStringLiteral("strikethrough"), QVariant::fromValue<qlonglong>(f.strikeOut() ? -1 : 0));
  Write(key, m);
}

void PropertyBag::WritePicture(const QString& key, const Picture& v) {
  if (v.IsNone()) return;
  // A picture with a known source is saved as that text; one without is encoded as PNG into the
  // form itself.
  if (!v.source.isEmpty()) {
    Write(key, v.source);
    return;
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  v.image.save(&buffer, "PNG");
  Write(key, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(buffer.data().toBase64()));
}

// Works line by line with two pieces of state: the control that is open and, inside it, the font
// record that is open. Lines outside a control are skipped, as are blank lines and those starting
// with an apostrophe or a number sign.
FormFile FormFile::Parse(const QString& text, const QString& baseDir) {
  FormFile form;
  Control* current = nullptr;
  QString fontKey;
  QVariantMap font;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    // Trimming also removes the carriage return that a Windows line end leaves after the split.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('\'')) || line.startsWith(QLatin1Char('#'))) continue;
    const QList<QStringView> words = Words(line);
    const auto first_is = [&words](QLatin1String word) {
      return !words.isEmpty() && words.front().compare(word, Qt::CaseInsensitive) == 0;
    };
    // "Begin TYPE NAME"
    if (words.size() == 3 && first_is(QLatin1String("Begin")) && fontKey.isEmpty()) {
      // Appending may move the list's elements, so the pointer to the open control is taken anew
      // right after it and is not used across an append.
      form.controls.append({words[1].toString(), words[2].toString(), PropertyBag()});
      current = &form.controls.last();
      current->bag.BaseDir = baseDir;
      continue;
    }
    if (current == nullptr) continue;
    // "BeginProperty KEY", anything after it ignored
    if (words.size() >= 2 && first_is(QLatin1String("BeginProperty"))) {
      fontKey = words[1].toString();
      font.clear();
      continue;
    }
    if (line.compare(QLatin1String("EndProperty"), Qt::CaseInsensitive) == 0) {
      // The record enters the bag as a whole at its end, so a font replaces an earlier one under
      // the same key and is not merged with it.
      if (!fontKey.isEmpty()) current->bag.Write(fontKey, font);
      fontKey.clear();
      continue;
    }
    if (line.compare(QLatin1String("End"), Qt::CaseInsensitive) == 0) {
      current = nullptr;
      continue;
    }
    // The first equals sign divides the line, so a value may hold others: Caption = "a=b" gives
    // the text a=b. A line that starts with the sign has no key and is skipped.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    const QVariant value = ParseValue(line.mid(eq + 1));
    if (key.isEmpty() || !value.isValid()) continue;
    // Map keys are case-sensitive, unlike the bag's, and ToFont looks for lower-case names;
    // without the lowering a saved Name would not be found.
    if (!fontKey.isEmpty())
      font.insert(key.toLower(), value);
    else
      current->bag.Write(key, value);
  }
  // A file cut inside a font record keeps what the record held.
  if (current != nullptr && !fontKey.isEmpty()) current->bag.Write(fontKey, font);
  return form;
}

FormFile FormFile::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A form file is small; never read without bound, nor make room for the bound when the
  // file is known to be smaller.
  constexpr qint64 kMost = 4 * 1024 * 1024;
  // A size of 0 may just mean that the system reports none, so such a file is read up to the
  // bound. A file beyond 4 MiB is parsed up to the cut.
  const qint64 size = file.size();
  const QByteArray bytes = file.read(size > 0 && size < kMost ? size : kMost);
  return Parse(QString::fromUtf8(bytes), QFileInfo(path).absolutePath());
}

QString FormFile::Serialize() const {
  QString out;
  // Pads the key to 16 columns so the equals signs line up. A longer key is written whole, and
  // Parse ignores the padding.
  auto line = [&](int indent, const QString& key, const QString& value) {
    out +=
        QString(indent, QLatin1Char(' ')) + key.leftJustified(16) + QStringLiteral("=   ") + value + QLatin1Char('\n');
  };
  for (const Control& c : controls) {
    out += QStringLiteral("Begin %1 %2\n").arg(c.type, c.name);
    for (const QString& key : c.bag.Keys()) {
      const QVariant v = c.bag.Value(key);
      if (v.typeId() == QMetaType::QVariantMap) {
        out += QStringLiteral("   BeginProperty %1\n").arg(key);
        const QVariantMap m = v.toMap();
        // A QVariantMap iterates in alphabetical order, so this list fixes the order of the
        // fields. Fields not named here are not written.
        static const char* const kOrder[] = {"name", "size", "weight", "bold", "italic", "underline", "strikethrough"};
        for (const char* field : kOrder) {
          const QVariant fv = m.value(QLatin1String(field));
          if (!fv.isValid()) continue;
          QString name = QLatin1String(field);
          name[0] = name[0].toUpper();
          // A size held as a double is written in its shortest form: 9.0 becomes 9, which parses
          // back as an integer that ToFont accepts too.
          line(6, name, fv.typeId() == QMetaType::Double ? QString::number(fv.toDouble()) : FormatValue(fv));
        }
        out += QStringLiteral("   EndProperty\n");
        continue;
      }
      line(3, key, FormatValue(v));
    }
    out += QStringLiteral("End\n");
  }
  return out;
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed save leaves
// the earlier form file intact. An error during the write makes commit return false.
bool FormFile::Save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(Serialize().toUtf8());
  return file.commit();
}

// The first control of that name wins. The pointer leads into the controls list and must not be
// kept across an Add, which may move the elements.
PropertyBag* FormFile::Find(const QString& name) {
  for (Control& c : controls)
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c.bag;
  return nullptr;
}

const PropertyBag* FormFile::Find(const QString& name) const { return const_cast<FormFile*>(this)->Find(name); }

// Names are not checked for duplicates. The reference holds until the list next changes, so fill
// the bag before adding another control.
PropertyBag& FormFile::Add(const QString& type, const QString& name) {
  controls.append({type, name, PropertyBag()});
  return controls.last().bag;
}

}  // namespace calvox::controls

#include "platform/IniText.h"

#include <QList>
#include <QStringDecoder>

namespace calvox::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray Trimmed(QByteArrayView text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  return text.sliced(from, to - from).toByteArray();
}

enum class LineKind { Blank, Comment, Header, Entry, Unknown };

LineKind KindOf(const QByteArray& trimmed) {
  if (trimmed.isEmpty()) return LineKind::Blank;
  if (trimmed.front() == ';' || trimmed.front() == '#') return LineKind::Comment;
  if (trimmed.front() == '[') return trimmed.back() == ']' ? LineKind::Header : LineKind::Unknown;
  const qsizetype equals = trimmed.indexOf('=');
  if (equals <= 0 || Trimmed(QByteArrayView(trimmed).first(equals)).isEmpty()) return LineKind::Unknown;
  return LineKind::Entry;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

std::optional<QString> DecodeValue(const QByteArray& stored) {
  QString text = QString::fromUtf8(stored);
  if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
    text = text.sliced(1, text.size() - 2);
  QString value;
  value.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\\') || i + 1 == text.size()) {
      value += c;
      continue;
    }
    const QChar next = text[++i];
    switch (next.unicode()) {
      case 'n': value += QLatin1Char('\n'); break;
      case 'r': value += QLatin1Char('\r'); break;
      case 't': value += QLatin1Char('\t'); break;
      case '\\': value += QLatin1Char('\\'); break;
      case '"': value += QLatin1Char('"'); break;
      case 'x':
        if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
          value += QChar(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
          i += 2;
          break;
        }
        [[fallthrough]];
      default: value += QLatin1Char('\\'); value += next;
    }
  }
  if (value.startsWith(QLatin1String("@@"))) return value.sliced(1);
  if (value.startsWith(QLatin1Char('@'))) return std::nullopt;
  return value;
}

}  // namespace

std::optional<QString> IniText::Problem(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QStringLiteral("it begins with a byte-order mark");
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) return QStringLiteral("it holds a NUL byte");
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') return QStringLiteral("it holds control characters");
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = utf8(bytes);
  if (utf8.hasError()) return QStringLiteral("it is not UTF-8 text");
  qsizetype number = 0;
  for (const QByteArray& line : bytes.split('\n')) {
    ++number;
    QByteArrayView content = line;
    if (content.endsWith('\r')) content.chop(1);
    if (KindOf(Trimmed(content)) == LineKind::Unknown)
      return QStringLiteral("line %1 is neither a [group], a key=value nor a comment").arg(number);
  }
  return std::nullopt;
}

IniText::IniText(const QByteArray& bytes) {
  QString group;
  qsizetype from = 0;
  while (from < bytes.size()) {
    qsizetype newline = bytes.indexOf('\n', from);
    Line line;
    if (newline < 0) {
      line.raw = bytes.sliced(from);
      from = bytes.size();
    } else {
      line.raw = bytes.sliced(from, newline - from);
      line.end = "\n";
      from = newline + 1;
    }
    if (line.raw.endsWith('\r')) {
      line.raw.chop(1);
      line.end.prepend('\r');
    }
    const QByteArray trimmed = Trimmed(line.raw);
    switch (KindOf(trimmed)) {
      case LineKind::Header:
        group = QString::fromUtf8(Trimmed(QByteArrayView(trimmed).sliced(1, trimmed.size() - 2)));
        line.header = true;
        break;
      case LineKind::Entry:
        line.key = QString::fromUtf8(Trimmed(QByteArrayView(trimmed).first(trimmed.indexOf('='))));
        break;
      default: break;
    }
    line.group = group;
    lines_.push_back(std::move(line));
  }
}

std::optional<QString> IniText::Value(const QString& group, const QString& key) const {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->header || line->key != key || line->group != group) continue;
    const QByteArray trimmed = Trimmed(line->raw);
    return DecodeValue(Trimmed(QByteArrayView(trimmed).sliced(trimmed.indexOf('=') + 1)));
  }
  return std::nullopt;
}

void IniText::Set(const QString& group, const QString& key, const QString& value) {
  const QByteArray entry = key.toUtf8() + '=' + EncodeIniValue(value);
  // the key's own line, else the last header or entry of the group
  std::optional<std::size_t> own;
  std::optional<std::size_t> last_of_group;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.group != group || !(line.header || !line.key.isEmpty())) continue;
    last_of_group = i;
    if (!line.header && line.key == key) own = i;
  }
  if (own) {
    lines_[*own].raw = entry;
    return;
  }
  const QByteArray end = lines_.empty() || lines_.front().end.isEmpty() ? QByteArray("\n") : lines_.front().end;
  if (!lines_.empty() && lines_.back().end.isEmpty()) lines_.back().end = end;
  if (last_of_group) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*last_of_group) + 1,
                  Line{entry, end, group, key, false});
    return;
  }
  if (!lines_.empty() && !Trimmed(lines_.back().raw).isEmpty())
    lines_.push_back(Line{{}, end, lines_.back().group, {}, false});
  lines_.push_back(Line{'[' + group.toUtf8() + ']', end, group, {}, true});
  lines_.push_back(Line{entry, end, group, key, false});
}

QByteArray IniText::Bytes() const {
  QByteArray bytes;
  for (const Line& line : lines_) bytes += line.raw + line.end;
  return bytes;
}

QByteArray EncodeIniValue(const QString& value) {
  const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
  bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
  QString escaped;
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': escaped += QLatin1String("\\\\"); break;
      case '"': escaped += QLatin1String("\\\""); break;
      case '\n': escaped += QLatin1String("\\n"); break;
      case '\r': escaped += QLatin1String("\\r"); break;
      case '\t': escaped += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
          escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
          if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char('#')) quote = true;
          escaped += c;
        }
    }
  }
  if (escaped != text) quote = true;
  return (quote ? QLatin1Char('"') + escaped + QLatin1Char('"') : escaped).toUtf8();
}

}  // namespace calvox::platform

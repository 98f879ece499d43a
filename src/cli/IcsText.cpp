#include "cli/IcsText.h"

namespace calvox::cli {

namespace {

// Whether a byte of a TEXT value is written other than as itself.
constexpr bool Special(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '\\' || c == ';' || c == ',' || byte < 0x20 || byte == 0x7f;
}

}  // namespace

void AppendIcsText(std::string& out, std::string_view value) {
  // Most values are plain: the runs between the bytes to escape go in whole.
  std::size_t from = 0;
  for (std::size_t k = 0; k < value.size(); ++k) {
    const char c = value[k];
    if (!Special(c)) continue;
    out.append(value.substr(from, k - from));
    from = k + 1;
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += c;
    else if (c == '\\' || c == ';' || c == ',')
      out.append({'\\', c});
    // other control characters are left out
  }
  out.append(value.substr(from));
}

namespace {

constexpr std::size_t kMaxLine = 75;

// Where the piece that starts at `start` ends: as libical breaks, which counts the line's
// CRLF in its 75 octets, except where libical would break inside that CRLF (a rest of 73 or
// 74 octets with nothing to break after) and write a bare CR: that rest fits whole.
std::size_t PieceEnd(std::string_view line, std::size_t start) {
  const std::size_t left = line.size() - start;
  if (left + 2 < kMaxLine) return line.size();
  for (std::size_t pos = start + kMaxLine - 2; pos > start; --pos)
    if (pos < line.size() && (line[pos] == ';' || line[pos] == ':' || line[pos] == ' ')) return pos + 1;
  if (start + kMaxLine - 1 >= line.size()) return line.size();
  for (std::size_t pos = start + kMaxLine - 1; pos > start; --pos) {
    const auto byte = static_cast<unsigned char>(line[pos]);
    if ((byte & 0x80) == 0 || (byte & 0xC0) == 0xC0) return pos;  // ASCII, or a character's first byte
  }
  return start + kMaxLine - 1;
}

}  // namespace

void AppendFoldedLine(std::string& out, std::string_view line) {
  for (std::size_t start = 0; start < line.size();) {
    const std::size_t end = PieceEnd(line, start);
    if (start > 0) out += "\r\n ";
    out.append(line.substr(start, end - start));
    start = end;
  }
  out += "\r\n";
}

namespace {

// Appends `value` as `digits` decimal digits with leading zeros.
void AppendDigits(std::string& out, int value, int digits) {
  char text[12];
  for (int k = digits - 1; k >= 0; --k, value /= 10) text[k] = static_cast<char>('0' + value % 10);
  out.append(text, static_cast<std::size_t>(digits));
}

}  // namespace

std::string IcsUtcStamp(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  std::string text;
  AppendDigits(text, utc.tm_year + 1900, 4);
  AppendDigits(text, utc.tm_mon + 1, 2);
  AppendDigits(text, utc.tm_mday, 2);
  text += 'T';
  AppendDigits(text, utc.tm_hour, 2);
  AppendDigits(text, utc.tm_min, 2);
  AppendDigits(text, utc.tm_sec, 2);
  text += 'Z';
  return text;
}

void AppendIcsDate(std::string& out, const engine::CivilDate& d) {
  AppendDigits(out, d.Year, 4);
  AppendDigits(out, d.Month, 2);
  AppendDigits(out, d.Day, 2);
}

std::string IcsDate(const engine::CivilDate& d) {
  std::string text;
  AppendIcsDate(text, d);
  return text;
}

}  // namespace calvox::cli

namespace calvox::cli {

void AppendIcsProperty(std::string& out, std::string_view name, std::string_view value) {
  // kept from property to property, so that a long export allocates once
  thread_local std::string line;
  line.assign(name).push_back(':');
  AppendIcsText(line, value);
  AppendFoldedLine(out, line);
}

namespace {

// The trigger of an alarm at 09:00 of the day `daysBefore` days before an all-day event, as
// libical writes the duration from the event's start: PT9H, -PT15H, -P2DT15H.
std::string TriggerOf(int daysBefore) {
  const int hours = 9 - 24 * daysBefore;
  const int size = hours < 0 ? -hours : hours;
  std::string text = hours < 0 ? "-P" : "P";
  if (size >= 24) text.append(std::to_string(size / 24)).push_back('D');
  if (size % 24 != 0) text.append("T").append(std::to_string(size % 24)).push_back('H');
  return text;
}

}  // namespace

void AppendIcsEvent(std::string& out, const IcsEvent& e, std::string_view stamp) {
  out.append("BEGIN:VEVENT\r\n");
  AppendIcsProperty(out, "UID", e.Uid);
  out.append("DTSTAMP:").append(stamp).append("\r\n");
  out.append("DTSTART;VALUE=DATE:");
  AppendIcsDate(out, engine::CivilDateOf(e.First));
  out.append("\r\nDTEND;VALUE=DATE:");
  AppendIcsDate(out, engine::CivilDateOf(e.Last + 1));
  out.append("\r\n");
  AppendIcsProperty(out, "SUMMARY", e.Summary);
  AppendIcsProperty(out, "CATEGORIES", e.Category);
  AppendIcsProperty(out, "DESCRIPTION", e.Description);
  out.append("TRANSP:TRANSPARENT\r\n").append(e.MoreLines);
  if (e.RemindDaysBefore) {
    out.append("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
    AppendIcsProperty(out, "DESCRIPTION", e.Summary);
    out.append("TRIGGER:").append(TriggerOf(*e.RemindDaysBefore)).append("\r\nEND:VALARM\r\n");
  }
  out.append("END:VEVENT\r\n");
}

}  // namespace calvox::cli

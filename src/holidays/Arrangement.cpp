/*
 * Turns the text of one year's holiday file into an Arrangement, or into the first fault found
 * with its line number. ParseArrangement cuts the text into lines, checks the encoding and the
 * control characters of each, and hands it to a Parser, which gathers the result and remembers
 * which days are already named. A line is blank, a "#" comment, a "key: value" header or a day
 * entry, and an entry can use a one-time holiday only after the "onetime:" line that declares it.
 * Finish comes last: it checks the required headers and moves the result out.
 */
#include "holidays/Arrangement.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace calvox::holidays {
namespace {

using engine::DayNumber;

// Only the space and the tab separate words; an ideographic space (U+3000) counts as part of a
// word.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A string of blanks alone gives an empty view, which Line skips and Header reports as a missing
// value.
std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Runs of blanks count as one separator, so no word is empty. The words are views into the
// caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return words;
    s.remove_prefix(first);
    // No blank follows the last word: find_first_of then gives npos, and min turns that into the
    // rest of the string.
    const auto end = std::min(s.find_first_of(kBlanks), s.size());
    words.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
}

}  // namespace

// Decodes each sequence to its code point and judges that: the lead byte gives the number of
// continuation bytes and the smallest value that needs this length. The bytes C0 80 decode to 0,
// below the 0x80 of a two-byte form, and are refused as overlong.
bool IsUtf8Text(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    unsigned min = 0;
    unsigned code = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // i + more is the index of the sequence's last byte, so this refuses a sequence cut off by the
    // end of the text before the loop reads past it.
    if (i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, above the last code
    // point; both pass the bit tests above and fail only here.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

namespace {

// A file's texts are printed on terminals and in the window: an ESC or another control
// character (C0 but the tab, DEL, C1) could move the cursor or retitle the terminal, and
// never belongs in a notice. Returns the first one's code point; the text is valid UTF-8.
std::optional<unsigned> ControlCharacterIn(std::string_view s) {
  // Looking at single bytes is enough: in valid UTF-8 the bytes of a longer sequence are all 0x80
  // or more, and C2 occurs only as a lead byte.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return c;
    // U+0080..U+009F are C2 80..C2 9F
    if (c == 0xC2 && i + 1 < s.size()) {
      // After C2 the second byte equals the code point: C2 9B is (2 << 6) | 0x1B = 0x9B.
      const auto t = static_cast<unsigned char>(s[i + 1]);
      if (t >= 0x80 && t <= 0x9F) return t;
    }
  }
  return std::nullopt;
}

// The length and both hyphens are checked first, so the fixed positions below are within the
// string. Only the digits 0 to 9 count: a sign, a blank or a one-digit month is refused.
std::optional<DayNumber> ParseDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d || *y < 1 || !engine::IsValidDate(*y, *m, *d)) return std::nullopt;
  return engine::DayNumberOf(*y, *m, *d);
}

// The cast relies on FestivalNames having the order of the enum. OneTime has no name there, so it
// is never returned.
std::optional<Festival> FestivalOf(std::string_view name) {
  for (std::size_t i = 0; i < FestivalNames.size(); ++i)
    if (FestivalNames[i] == name) return static_cast<Festival>(i);
  return std::nullopt;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Iso(DayNumber n) {
  const engine::CivilDate d = engine::CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

std::string FestivalList() {
  std::string list;
  for (auto name : FestivalNames) list.append(list.empty() ? "" : " ").append(name);
  return list;
}

// Takes one file's lines in order and serves for that file only. After a fault result_ may be half
// filled, and ParseArrangement drops it.
class Parser {
 public:
  explicit Parser(int year) : year_(year) { result_.Year = year; }

  // An empty optional means that the line was accepted, here and in the methods it calls with the
  // same return type.
  std::optional<ParseError> Line(int number, std::string_view line) {
    line_ = number;
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    // Entries are recognised before the search for a colon, so a colon in one does not make it a
    // header. A missing blank after the first character is left for Entry to report.
    if (line.starts_with("休") || line.starts_with("班")) return Entry(line);
    // The first colon ends the key; later ones, such as those in a source's address, stay in the
    // value.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
      return Fault("expected \"key: value\", \"休 FROM TO NAME\" or \"班 DATE NAME\"");
    return Header(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
  }

  std::variant<Arrangement, ParseError> Finish() {
    for (const auto& [key, text] : {std::pair{"title", &result_.Title}, std::pair{"published", &result_.Published},
                                    std::pair{"source", &result_.Source}}) {
      if (text->empty()) return ParseError{0, std::string("no \"") + key + ":\" line"};
    }
    // A member is not moved by a plain return; without std::move the whole arrangement would be
    // copied.
    return std::move(result_);
  }

 private:
  std::optional<ParseError> Header(std::string_view key, std::string_view value) {
    if (value.empty()) return Fault("\"" + std::string(key) + ":\" has no value");
    if (key == "amendment") {
      result_.Amendments.emplace_back(value);
      return std::nullopt;
    }
    if (key == "onetime") return OneTime(value);
    // These three keys may come once each, while "amendment" may repeat and keeps the file's
    // order.
    std::string* field = key == "title"       ? &result_.Title
                         : key == "published" ? &result_.Published
                         : key == "source"    ? &result_.Source
                                              : nullptr;
    if (field == nullptr)
      return Fault("unknown key " + Quoted(key) + " (title, published, source, amendment or onetime)");
    // An empty field means "not seen yet", which holds because empty values were refused above.
    if (!field->empty()) return Fault("a second \"" + std::string(key) + ":\" line");
    if (key == "published" && !ParseDate(value)) return Fault(Quoted(value) + " is not a date YYYY-MM-DD");
    field->assign(value);
    return std::nullopt;
  }

  // "onetime: NAME TITLE PUBLISHED SOURCE": a holiday given once by a notice of its own,
  // declared before its lines so that a mistyped festival cannot become a holiday.
  std::optional<ParseError> OneTime(std::string_view value) {
    // Blanks separate the four fields, so none of them, the title included, can contain one.
    const auto words = Words(value);
    if (words.size() != 4) return Fault("expected \"onetime: NAME TITLE PUBLISHED SOURCE\"");
    if (FestivalOf(words[0])) return Fault(Quoted(words[0]) + " is a festival, not a one-time holiday");
    for (const auto& h : result_.OneTime)
      if (h.Name == words[0]) return Fault("a second \"onetime:\" line for " + Quoted(words[0]));
    if (!ParseDate(words[2])) return Fault(Quoted(words[2]) + " is not a date YYYY-MM-DD");
    result_.OneTime.push_back(
        {std::string(words[0]), std::string(words[1]), std::string(words[2]), std::string(words[3])});
    return std::nullopt;
  }

  // Festivals come first, but the order cannot hide a one-time holiday: OneTime refuses a
  // festival's name. The string is empty for a festival.
  std::optional<std::pair<Festival, std::string>> NameOfEntry(std::string_view name) const {
    if (const auto f = FestivalOf(name)) return std::pair{*f, std::string()};
    for (const auto& h : result_.OneTime)
      if (h.Name == name) return std::pair{Festival::OneTime, h.Name};
    return std::nullopt;
  }

  std::optional<ParseError> Entry(std::string_view line) {
    const auto words = Words(line);
    const bool off = words[0] == "休";
    if (words[0] != "休" && words[0] != "班") return Fault("expected \"休\" or \"班\" followed by a blank");
    const std::size_t expected = off ? 4 : 3;
    if (words.size() != expected) return Fault(off ? "expected \"休 FROM TO NAME\"" : "expected \"班 DATE NAME\"");

    std::array<DayNumber, 2> days{};
    // The dates lie between the first word and the name: two of the four words for a day-off
    // entry, one of three for a working day.
    for (std::size_t i = 0; i + 2 < expected; ++i) {
      const auto day = ParseDate(words[1 + i]);
      if (!day) return Fault(Quoted(words[1 + i]) + " is not a date YYYY-MM-DD");
      // For 2015 the range is 2014-12-01 to 2015-12-31. It also bounds the day-by-day loop below
      // to some 13 months.
      if (*day < FirstDayOf(year_) || *day > LastDayOf(year_))
        return Fault(std::string(words[1 + i]) + " lies outside " + Iso(FirstDayOf(year_)) + " .. " +
                     Iso(LastDayOf(year_)));
      days[i] = *day;
    }
    const auto name = NameOfEntry(words.back());
    if (!name) {
      std::string list = FestivalList();
      for (const auto& h : result_.OneTime) list.append(" ").append(h.Name);
      return Fault(Quoted(words.back()) + " is not one of " + list);
    }

    if (off) {
      const DayNumber from = days[0], to = days[1];
      if (from > to)
        return Fault("the period ends (" + std::string(words[2]) + ") before it begins (" + std::string(words[1]) +
                     ")");
      // Every day of the period is claimed on its own, so an overlap with an earlier entry is
      // found even when it is a single day.
      for (DayNumber d = from; d <= to; ++d)
        if (auto clash = Claim(d, true)) return clash;
      result_.Periods.push_back({from, to, name->first, line_, name->second});
    } else {
      if (auto clash = Claim(days[0], false)) return clash;
      result_.WorkingDays.push_back({days[0], name->first, line_, name->second});
    }
    return std::nullopt;
  }

  // Each day may be named once: off in one period, or working.
  std::optional<ParseError> Claim(DayNumber day, bool off) {
    // try_emplace leaves an existing claim as it was, so the message can name the line that took
    // the day first.
    const auto [it, fresh] = claimed_.try_emplace(day, Claimed{line_, off});
    if (fresh) return std::nullopt;
    const Claimed& earlier = it->second;
    const std::string where = " (line " + std::to_string(earlier.Line) + ")";
    if (earlier.Off && off) return Fault(Iso(day) + " is already a day off" + where);
    if (!earlier.Off && !off) return Fault(Iso(day) + " is already a working day" + where);
    return Fault(Iso(day) + " is both a day off and a working day" + where);
  }

  std::optional<ParseError> Fault(std::string message) const { return ParseError{line_, std::move(message)}; }

  struct Claimed {
    int Line;
    bool Off;
  };
  int year_;
  int line_ = 0;
  Arrangement result_;
  std::map<DayNumber, Claimed> claimed_;
};

}  // namespace

// The year must be at least 2 because its range begins in December of the year before, and
// DayNumberOf is given that year.
std::variant<Arrangement, ParseError> ParseArrangement(std::string_view text, int year) {
  if (year < 2 || year > 9999) return ParseError{0, "the year " + std::to_string(year) + " is outside 2..9999"};
  // Left in place, the mark would become part of the first line's key or hide its "#".
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser(year);
  int number = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // This must precede the control character check, which would refuse the carriage return of a
    // CRLF line end.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // ControlCharacterIn relies on valid UTF-8, so this check comes first. number still counts the
    // lines already parsed, hence the + 1.
    if (!IsUtf8Text(line)) return ParseError{number + 1, "not UTF-8 text"};
    if (const auto control = ControlCharacterIn(line)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", *control);
      return ParseError{number + 1, std::string("control character ") + code};
    }
    // Without a final newline end is already the text's size, and removing end + 1 characters
    // would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (auto fault = parser.Line(++number, line)) return *fault;
  }
  return parser.Finish();
}

}  // namespace calvox::holidays

#include "holidays/NoticeReader.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/DayNumber.h"
#include "holidays/YearFile.h"

namespace calvox::holidays {
namespace {

using engine::DayNumber;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kAddressCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'*+,;=%";

// ---------------------------------------------------------------- encodings and markup

std::optional<std::string> FromGb18030(std::string_view bytes) {
  iconv_t cd = ::iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A GB18030 character of n bytes takes at most 3 bytes (n = 2) or 4 bytes (n = 4) in UTF-8.
  std::string out(bytes.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &outLeft);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
  if (at + prefix.size() > s.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[at + i]) != prefix[i]) return false;
  return true;
}

std::size_t FindNoCase(std::string_view s, std::string_view what, std::size_t from = 0) {
  for (std::size_t i = from; i + what.size() <= s.size(); ++i)
    if (StartsWithNoCase(s, i, what)) return i;
  return std::string_view::npos;
}

bool LooksLikeHtml(std::string_view s) {
  for (std::string_view tag : {"<html", "<body", "<p>", "<p ", "<div", "<br", "<!doctype", "<meta", "<span", "<table"})
    if (FindNoCase(s, tag) != std::string_view::npos) return true;
  return false;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The named entities a Chinese government page uses; the rest stay as written.
constexpr std::pair<std::string_view, unsigned> kEntities[] = {
    {"nbsp", 0x20},     {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"hellip", 0x2026}, {"middot", 0xB7},  {"emsp", 0x20},    {"ensp", 0x20},    {"thinsp", 0x20}};

// Resolves the entity at s[at] == '&'; returns the bytes it took, 0 when it is none.
std::size_t Entity(std::string_view s, std::size_t at, std::string& out) {
  const std::size_t semi = s.find(';', at);
  if (semi == std::string_view::npos || semi - at > 10) return 0;
  const std::string_view name = s.substr(at + 1, semi - at - 1);
  if (name.size() > 1 && name[0] == '#') {
    unsigned code = 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char c : digits) {
      int v = c >= '0' && c <= '9' ? c - '0' : hex && Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10 : -1;
      if (v < 0) return 0;
      code = code * (hex ? 16 : 10) + static_cast<unsigned>(v);
      if (code > 0x10FFFF) return 0;
    }
    AppendUtf8(out, code);
    return semi - at + 1;
  }
  for (const auto& [n, code] : kEntities) {
    if (n == name) {
      AppendUtf8(out, code);
      return semi - at + 1;
    }
  }
  return 0;
}

// The value of attribute `name` in the tag text `<meta name="x" content="y">`.
std::string AttributeOf(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = FindNoCase(tag, name, at)) != std::string_view::npos) {
    const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n');
    std::size_t i = at + name.size();
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (!wordStart || i >= tag.size() || tag[i] != '=') {
      at += name.size();
      continue;
    }
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size()) return {};
    const char quote = tag[i] == '"' || tag[i] == '\'' ? tag[i] : '\0';
    if (quote) ++i;
    std::size_t end = i;
    while (end < tag.size() && (quote ? tag[end] != quote : tag[end] != ' ' && tag[end] != '>')) ++end;
    std::string value;
    for (std::size_t k = i; k < end; ++k) {
      if (tag[k] == '&') {
        if (const std::size_t n = Entity(tag, k, value)) {
          k += n - 1;
          continue;
        }
      }
      value.push_back(tag[k]);
    }
    return value;
  }
  return {};
}

std::string IsoOrEmpty(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return {};
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!IsDigit(s[i])) return {};
  int y = 0, m = 0, d = 0;
  if (std::sscanf(std::string(s.substr(0, 10)).c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return {};
  if (y < 1 || !engine::IsValidDate(y, m, d)) return {};
  return std::string(s.substr(0, 10));
}

bool IsBlockTag(std::string_view name) {
  for (std::string_view b : {"p", "br", "div", "tr", "td", "th", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table",
                             "title", "section", "article"})
    if (name == b) return true;
  return false;
}

NoticeText StripHtml(std::string_view s) {
  NoticeText result;
  std::string& out = result.Text;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '&') {
      if (const std::size_t n = Entity(s, i, out)) {
        i += n;
        continue;
      }
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '<') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0) {
      const std::size_t end = s.find("-->", i + 4);
      const std::string_view comment =
          s.substr(i + 4, end == std::string_view::npos ? std::string_view::npos : end - i - 4);
      // A page saved by a browser notes where it came from: <!-- saved from url=(0063)https://… -->
      if (const std::size_t from = FindNoCase(comment, "saved from url=");
          from != std::string_view::npos && result.PageAddress.empty()) {
        std::size_t k = comment.find(')', from);
        if (k != std::string_view::npos) {
          const std::size_t stop = std::min(comment.find_first_of(" \t\r\n", k + 1), comment.size());
          result.PageAddress = std::string(comment.substr(k + 1, stop - k - 1));
        }
      }
      i = end == std::string_view::npos ? s.size() : end + 3;
      continue;
    }
    // A tag: its name, then everything to its '>' outside quotes.
    std::size_t k = i + 1;
    const bool closing = k < s.size() && s[k] == '/';
    if (closing) ++k;
    std::string name;
    while (k < s.size() &&
           ((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= 'A' && s[k] <= 'Z') || (s[k] >= '0' && s[k] <= '9')))
      name.push_back(Lower(s[k++]));
    if (name.empty() && !(k < s.size() && (s[k] == '!' || s[k] == '?'))) {
      out.push_back(c);  // a '<' of the text itself
      ++i;
      continue;
    }
    char quote = '\0';
    std::size_t end = k;
    for (; end < s.size(); ++end) {
      if (quote) {
        if (s[end] == quote) quote = '\0';
      } else if (s[end] == '"' || s[end] == '\'') {
        quote = s[end];
      } else if (s[end] == '>') {
        break;
      }
    }
    const std::string_view tag = s.substr(i, std::min(end, s.size()) - i);
    i = end == s.size() ? end : end + 1;
    if (!closing && (name == "script" || name == "style")) {
      const std::size_t close = FindNoCase(s, name == "script" ? "</script" : "</style", i);
      i = close == std::string_view::npos ? s.size() : std::min(s.find('>', close), s.size());
      if (i < s.size()) ++i;
      continue;
    }
    if (!closing && name == "link" && FindNoCase(AttributeOf(tag, "rel"), "canonical") != std::string_view::npos)
      result.PageAddress = AttributeOf(tag, "href");
    if (!closing && name == "meta") {
      const std::string property = AttributeOf(tag, "property");
      const std::string metaName = AttributeOf(tag, "name");
      std::string lowered;
      for (char ch : metaName) lowered.push_back(Lower(ch));
      if (property == "og:url" && result.PageAddress.empty()) result.PageAddress = AttributeOf(tag, "content");
      if (lowered == "firstpublishedtime" || lowered == "publishdate" || lowered == "pubdate")
        if (result.PagePublished.empty()) result.PagePublished = IsoOrEmpty(AttributeOf(tag, "content"));
    }
    if (IsBlockTag(name)) out.push_back('\n');
  }
  if (!IsNoticeAddress(result.PageAddress)) result.PageAddress.clear();
  return result;
}

// ---------------------------------------------------------------- the notice's text

// Ends an address where its blank or line break did: a control character, which nothing
// else in the text is.
constexpr char kAddressEnd = '\x1F';

// The text without blanks and line breaks, which a notice's Chinese does not need and a
// web page scatters through it, with full-width digits and brackets made one kind.
std::string Normalised(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 'h' && (s.substr(i, 7) == "http://" || s.substr(i, 8) == "https://")) {
      const std::size_t end = std::min(s.find_first_not_of(kAddressCharacters, i), s.size());
      out.append(s.substr(i, end - i)).push_back(kAddressEnd);
      i = end - 1;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') continue;
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("\xE3\x80\x80") || rest.starts_with(kByteOrderMark)) {  // U+3000, U+FEFF
      i += 2;
      continue;
    }
    if (rest.starts_with("\xC2\xA0")) {  // U+00A0
      i += 1;
      continue;
    }
    if (rest.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        static_cast<unsigned char>(s[i + 2]) >= 0x80 && static_cast<unsigned char>(s[i + 2]) <= 0x8B) {  // U+2000..200B
      i += 2;
      continue;
    }
    // U+FF10..FF19: ０..９
    if (rest.size() >= 3 && c == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBC &&
        static_cast<unsigned char>(s[i + 2]) >= 0x90 && static_cast<unsigned char>(s[i + 2]) <= 0x99) {
      out.push_back(static_cast<char>('0' + (static_cast<unsigned char>(s[i + 2]) - 0x90)));
      i += 2;
      continue;
    }
    if (c == '(') {
      out += "（";
      continue;
    }
    if (c == ')') {
      out += "）";
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// A date as a notice writes it: [YYYY年][M月]D日, with what its brackets say after it.
struct DateToken {
  std::size_t Begin = 0, End = 0;    // End: past the bracket when there is one
  int Year = 0, Month = 0, Day = 0;  // 0: not written
  std::string Bracket;
  std::string Text;  // as written, bracket included
  DayNumber Resolved = 0;
};

std::optional<int> NumberAt(std::string_view s, std::size_t& i, std::size_t maxDigits) {
  std::size_t k = i;
  int v = 0;
  while (k < s.size() && IsDigit(s[k]) && k - i < maxDigits + 1) v = v * 10 + (s[k++] - '0');
  if (k == i || k - i > maxDigits || (k < s.size() && IsDigit(s[k]))) return std::nullopt;
  i = k;
  return v;
}

std::vector<DateToken> DateTokensOf(std::string_view s, std::size_t from, std::size_t to) {
  std::vector<DateToken> tokens;
  std::size_t i = from;
  while (i < to) {
    if (!IsDigit(s[i]) || (i > 0 && IsDigit(s[i - 1]))) {
      ++i;
      continue;
    }
    DateToken t;
    t.Begin = i;
    std::size_t k = i;
    auto first = NumberAt(s, k, 4);
    if (!first) {
      while (i < to && IsDigit(s[i])) ++i;
      continue;
    }
    auto follows = [&](std::string_view what) { return s.substr(k, what.size()) == what; };
    bool ok = false;
    if (follows("年") && k - i == 4) {
      t.Year = *first;
      k += 3;
      std::size_t m = k;
      if (auto month = NumberAt(s, m, 2); month && s.substr(m, 3) == "月") {
        t.Month = *month;
        k = m + 3;
        std::size_t d = k;
        if (auto day = NumberAt(s, d, 3); day && s.substr(d, 3) == "日") {
          t.Day = *day;
          k = d + 3;
          ok = true;
        }
      }
    } else if (follows("月")) {
      t.Month = *first;
      k += 3;
      std::size_t d = k;
      if (auto day = NumberAt(s, d, 3); day && s.substr(d, 3) == "日") {
        t.Day = *day;
        k = d + 3;
        ok = true;
      }
    } else if (follows("日")) {
      t.Day = *first;
      k += 3;
      ok = true;
    }
    if (!ok || k > to) {
      i = std::max(i + 1, std::min(k, to));
      continue;
    }
    if (s.substr(k, 3) == "（") {
      const std::size_t close = s.find("）", k + 3);
      if (close != std::string_view::npos && close < to && close - k <= 90) {
        t.Bracket = std::string(s.substr(k + 3, close - k - 3));
        k = close + 3;
      }
    }
    t.End = k;
    t.Text = std::string(s.substr(t.Begin, t.End - t.Begin));
    tokens.push_back(std::move(t));
    i = k;
  }
  return tokens;
}

std::string Iso(DayNumber n) {
  const engine::CivilDate d = engine::CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// The weekday a bracket names (星期一, 周日…) as 1 = Sunday .. 7 = Saturday, or 0.
int WeekdayInBracket(std::string_view bracket) {
  constexpr std::string_view kDays[] = {"日", "一", "二", "三", "四", "五", "六"};
  for (std::string_view prefix : {"星期", "周"}) {
    for (std::size_t at = bracket.find(prefix); at != std::string_view::npos; at = bracket.find(prefix, at + 1)) {
      const std::string_view rest = bracket.substr(at + prefix.size());
      for (int k = 0; k < 7; ++k)
        if (rest.starts_with(kDays[k])) return k + 1;
      if (rest.starts_with("天")) return 1;
    }
  }
  return 0;
}

std::optional<Festival> FestivalNamed(std::string_view name) {
  auto has = [&](std::string_view w) { return name.find(w) != std::string_view::npos; };
  if (has("中秋") && has("国庆")) return Festival::MidAutumnNational;
  if (has("元旦")) return Festival::NewYear;
  if (has("春节")) return Festival::SpringFestival;
  if (has("清明")) return Festival::Qingming;
  if (has("劳动") || has("五一")) return Festival::Labour;
  if (has("端午")) return Festival::DragonBoat;
  if (has("中秋")) return Festival::MidAutumn;
  if (has("国庆") || has("十一")) return Festival::National;
  return std::nullopt;
}

// One notice in the text: its title and where its own text runs.
struct Section {
  enum class Kind { Main, Amendment, OneTime } Kind = Kind::Main;
  std::string Title;
  std::string Name;  // a one-time holiday's name
  int Year = 0;
  std::size_t Begin = 0, BodyBegin = 0, End = 0;
};

std::optional<int> YearIn(std::string_view s) {
  for (std::size_t i = 0; i + 7 <= s.size(); ++i) {
    if ((i == 0 || !IsDigit(s[i - 1])) && IsDigit(s[i]) && IsDigit(s[i + 1]) && IsDigit(s[i + 2]) &&
        IsDigit(s[i + 3]) && s.substr(i + 4, 3) == "年")
      return (s[i] - '0') * 1000 + (s[i + 1] - '0') * 100 + (s[i + 2] - '0') * 10 + (s[i + 3] - '0');
  }
  return std::nullopt;
}

std::vector<Section> SectionsOf(std::string_view s) {
  std::vector<Section> found;
  constexpr std::string_view kOffice = "国务院办公厅关于";
  constexpr std::string_view kCouncil = "国务院关于";
  constexpr std::string_view kMainTail = "年部分节假日安排的通知";
  constexpr std::string_view kNoticeTail = "的通知";
  constexpr std::string_view kOneTimeTail = "调休放假的通知";
  constexpr std::size_t kLongestTitle = 240;  // bytes, about 80 characters
  for (std::size_t at = s.find("国务院"); at != std::string_view::npos; at = s.find("国务院", at + 1)) {
    Section section;
    section.Begin = at;
    if (s.substr(at, kOffice.size()) == kOffice) {
      const std::size_t after = at + kOffice.size();
      const std::size_t tail = s.find(kNoticeTail, after);
      if (tail == std::string_view::npos || tail - after > kLongestTitle) continue;
      const std::string_view subject = s.substr(after, tail - after);
      const auto year = YearIn(subject);
      if (!year) continue;
      section.Title = std::string(s.substr(at, tail + kNoticeTail.size() - at));
      section.Year = *year;
      section.BodyBegin = tail + kNoticeTail.size();
      const bool main = subject.size() == 4 + kMainTail.size() - kNoticeTail.size() &&
                        std::string(subject.substr(4)) + std::string(kNoticeTail) == kMainTail;
      section.Kind = main ? Section::Kind::Main : Section::Kind::Amendment;
      if (!main && !FestivalNamed(subject)) continue;
    } else if (s.substr(at, kCouncil.size()) == kCouncil) {
      const std::size_t after = at + kCouncil.size();
      const std::size_t tail = s.find(kOneTimeTail, after);
      if (tail == std::string_view::npos || tail - after > kLongestTitle || tail == after) continue;
      section.Kind = Section::Kind::OneTime;
      section.Name = std::string(s.substr(after, tail - after));
      section.Title = std::string(s.substr(at, tail + kOneTimeTail.size() - at));
      section.BodyBegin = tail + kOneTimeTail.size();
    } else {
      continue;
    }
    // A page gives its title more than once (the window's, the heading's, a table's): one notice.
    const bool again =
        std::any_of(found.begin(), found.end(), [&](const Section& f) { return f.Title == section.Title; });
    if (again) continue;
    at = section.BodyBegin - 1;
    found.push_back(std::move(section));
  }
  for (std::size_t i = 0; i < found.size(); ++i) found[i].End = i + 1 < found.size() ? found[i + 1].Begin : s.size();
  if (!found.empty()) found[0].Begin = 0;  // an address or a date given before the title belongs to it
  return found;
}

// The first http or https address in s[from, to).
std::string AddressIn(std::string_view s, std::size_t from, std::size_t to) {
  for (std::size_t at = s.find("http", from); at != std::string_view::npos && at < to; at = s.find("http", at + 1)) {
    if (s.substr(at, 7) != "http://" && s.substr(at, 8) != "https://") continue;
    std::size_t end = at;
    while (end < to && kAddressCharacters.find(s[end]) != std::string_view::npos) ++end;
    std::string address(s.substr(at, end - at));
    while (!address.empty() && (address.back() == '.' || address.back() == ',' || address.back() == ';'))
      address.pop_back();
    if (IsNoticeAddress(address)) return address;
  }
  return {};
}

std::string IsoOf(int y, int m, int d) {
  if (y < 1 || !engine::IsValidDate(y, m, d)) return {};
  return Iso(engine::DayNumberOf(y, m, d));
}

// The date after `label` ("发布日期：2025年11月04日" or "发布日期：2025-11-04") in s[from, to).
std::string LabelledDate(std::string_view s, std::size_t from, std::size_t to, std::string_view label) {
  for (std::size_t at = s.find(label, from); at != std::string_view::npos && at < to; at = s.find(label, at + 1)) {
    std::size_t k = at + label.size();
    if (s.substr(k, 3) == "：")
      k += 3;
    else if (s.substr(k, 1) == ":")
      k += 1;
    if (const std::string iso = IsoOrEmpty(s.substr(k, std::min<std::size_t>(10, to - std::min(k, to)))); !iso.empty())
      return iso;
    const auto tokens = DateTokensOf(s, k, std::min(to, k + 40));
    if (!tokens.empty() && tokens[0].Begin == k && tokens[0].Year > 0)
      if (std::string iso = IsoOf(tokens[0].Year, tokens[0].Month, tokens[0].Day); !iso.empty()) return iso;
  }
  return {};
}

// The date the notice bears under its signature: "国务院办公厅2025年11月4日" once the line break is gone.
std::string SignatureDate(std::string_view s, std::size_t from, std::size_t to, std::string_view office) {
  std::string found;
  for (std::size_t at = s.find(office, from); at != std::string_view::npos && at < to; at = s.find(office, at + 1)) {
    const std::size_t k = at + office.size();
    const auto tokens = DateTokensOf(s, k, std::min(to, k + 40));
    if (!tokens.empty() && tokens[0].Begin == k && tokens[0].Year > 0)
      found = IsoOf(tokens[0].Year, tokens[0].Month, tokens[0].Day);
  }
  return found;
}

// ---------------------------------------------------------------- items

struct Item {
  std::string Label;  // "二、春节" or the notice's title
  Festival Name = Festival::NewYear;
  std::string OwnName;
  std::optional<std::pair<DayNumber, DayNumber>> Period;
  std::vector<DayNumber> WorkingDays;
  std::optional<DayNumber> ExtendedTo;  // "延长…至D"
  std::string Text;
};

constexpr std::string_view kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

bool IsNumeral(std::string_view s, std::size_t at) {
  for (auto n : kNumerals)
    if (s.substr(at, n.size()) == n) return true;
  return false;
}

struct Heading {
  std::size_t Begin = 0, BodyBegin = 0;
  std::string Label;
  Festival Name = Festival::NewYear;
};

// "一、元旦：", "三、“五一”：", "六、国庆节、中秋节：", "四、劳动节（调整后）：".
std::vector<Heading> HeadingsOf(std::string_view s, std::size_t from, std::size_t to) {
  std::vector<Heading> headings;
  constexpr std::string_view kComma = "、";
  for (std::size_t at = s.find(kComma, from); at != std::string_view::npos && at < to; at = s.find(kComma, at + 1)) {
    std::size_t begin = at;
    while (begin >= from + 3 && IsNumeral(s, begin - 3)) begin -= 3;
    if (begin == at) continue;
    std::size_t colon = std::string_view::npos;
    for (std::size_t k = at + 3; k < std::min(to, at + 3 + 60); ++k) {
      if (s.substr(k, 3) == "：") {
        colon = k;
        break;
      }
      if (s[k] == ':') {
        colon = k;
        break;
      }
    }
    if (colon == std::string_view::npos) continue;
    std::string_view name = s.substr(at + 3, colon - at - 3);
    if (const std::size_t bracket = name.find("（"); bracket != std::string_view::npos) name = name.substr(0, bracket);
    const auto festival = FestivalNamed(name);
    if (!festival || name.size() > 30) continue;
    headings.push_back({begin, colon + (s[colon] == ':' ? 1 : 3),
                        std::string(s.substr(begin, at + 3 - begin)) + std::string(name), *festival});
    at = colon;
  }
  return headings;
}

bool IsRangeSeparator(std::string_view gap) {
  return gap == "至" || gap == "—" || gap == "——" || gap == "－" || gap == "-" || gap == "～" || gap == "~" ||
         gap == "到";
}
bool IsListSeparator(std::string_view gap) { return gap == "、" || gap == "和" || gap == "及"; }

class ItemReader {
 public:
  ItemReader(std::string_view s, int year, std::vector<DateToken> tokens, Item& item)
      : s_(s), year_(year), tokens_(std::move(tokens)), item_(item) {}

  std::optional<NoticeError> Resolve() {
    int month = 0, year = 0;
    for (DateToken& t : tokens_) {
      int y = t.Year, m = t.Month;
      if (m == 0) {
        if (month == 0) return Fault("\"" + t.Text + "\" has no month");
        m = month;
        y = year;
      } else if (y == 0) {
        // A December date without a year in a New Year's item is of the December before.
        y = m == 12 && item_.Name == Festival::NewYear ? year_ - 1 : year_;
      }
      if (!engine::IsValidDate(y, m, t.Day)) return Fault("\"" + t.Text + "\" is not a date");
      t.Resolved = engine::DayNumberOf(y, m, t.Day);
      month = m;
      year = y;
      if (const int weekday = WeekdayInBracket(t.Bracket); weekday != 0 && weekday != engine::WeekdayOf(t.Resolved))
        return Fault("\"" + t.Text + "\": " + Iso(t.Resolved) + " is a " +
                     std::string(engine::WeekdayNames[static_cast<std::size_t>(engine::WeekdayOf(t.Resolved))]));
    }
    return std::nullopt;
  }

  std::optional<NoticeError> Read(std::size_t from, std::size_t to) {
    // Every keyword in the order of the text.
    struct Keyword {
      std::size_t At;
      std::string_view Word;
    };
    std::vector<Keyword> keywords;
    for (std::string_view word : {"放假", "补休", "上班", "延长"})
      for (std::size_t at = s_.find(word, from); at != std::string_view::npos && at < to; at = s_.find(word, at + 1))
        keywords.push_back({at, word});
    std::sort(keywords.begin(), keywords.end(), [](const Keyword& a, const Keyword& b) { return a.At < b.At; });
    for (const Keyword& k : keywords) {
      std::optional<NoticeError> fault;
      if (k.Word == "放假")
        fault = DaysOff(k.At, to);
      else if (k.Word == "补休")
        fault = DayInLieu(k.At);
      else if (k.Word == "上班")
        fault = WorkingDays(k.At);
      else
        fault = Extension(k.At, to);
      if (fault) return fault;
    }
    return std::nullopt;
  }

 private:
  NoticeError Fault(const std::string& what) const { return NoticeError{item_.Label + ": " + what}; }

  // The token that ends right before `at`, past one of the fillers.
  std::optional<std::size_t> TokenBefore(std::size_t at, std::initializer_list<std::string_view> fillers) const {
    for (std::size_t i = tokens_.size(); i-- > 0;) {
      const DateToken& t = tokens_[i];
      if (t.End > at) continue;
      const std::string_view gap = s_.substr(t.End, at - t.End);
      for (std::string_view filler : fillers)
        if (gap == filler) return i;
      return std::nullopt;
    }
    return std::nullopt;
  }

  std::string_view GapBefore(std::size_t i) const {
    return s_.substr(tokens_[i - 1].End, tokens_[i].Begin - tokens_[i - 1].End);
  }

  // The dates a keyword takes: a range "A至B", or a list "A、B、C" ending at token last.
  std::vector<DayNumber> RunEndingAt(std::size_t last, bool& range) const {
    range = false;
    if (last > 0 && IsRangeSeparator(GapBefore(last))) {
      range = true;
      return {tokens_[last - 1].Resolved, tokens_[last].Resolved};
    }
    std::vector<DayNumber> days{tokens_[last].Resolved};
    for (std::size_t i = last; i > 0 && IsListSeparator(GapBefore(i)); --i)
      days.insert(days.begin(), tokens_[i - 1].Resolved);
    return days;
  }

  // The count after a period: "放假1天", "放假，共3天" in the same sentence.
  std::optional<int> CountAfter(std::size_t at, std::size_t to) const {
    const std::size_t stop = std::min(to, s_.find("。", at));
    for (std::size_t c = s_.find("共", at); c != std::string_view::npos && c < stop; c = s_.find("共", c + 1)) {
      std::size_t n = c + 3;
      if (auto v = NumberAt(s_, n, 3); v && s_.substr(n, 3) == "天") return *v;
    }
    std::size_t n = at;
    if (auto v = NumberAt(s_, n, 3); v && s_.substr(n, 3) == "天") return *v;
    return std::nullopt;
  }

  std::optional<NoticeError> DaysOff(std::size_t at, std::size_t to) {
    const auto last = TokenBefore(at, {"", "调休", "全国", "全国调休"});
    if (!last) return std::nullopt;  // "放假调休日期的具体安排", "放假期间"
    bool range = false;
    std::vector<DayNumber> days = RunEndingAt(*last, range);
    const DayNumber from = *std::min_element(days.begin(), days.end());
    const DayNumber until = *std::max_element(days.begin(), days.end());
    if (range && days[1] < days[0]) return Fault("\"" + Span(*last - 1, *last) + "\" ends before it begins");
    if (!range && static_cast<std::size_t>(until - from + 1) != days.size())
      return Fault("the days off \"" + Span(*last + 1 - days.size(), *last) + "\" are not one period");
    if (item_.Period) {
      const auto [a, b] = *item_.Period;
      if (a <= from && until <= b) return std::nullopt;  // "其中9月3日放假": a day of the period told again
      if (!(from <= a && b <= until))
        return Fault("two periods of days off, " + Iso(a) + ".." + Iso(b) + " and " + Iso(from) + ".." + Iso(until));
    }
    item_.Period = {from, until};
    if (const auto count = CountAfter(at + std::string_view("放假").size(), to); count && *count != until - from + 1)
      return Fault("共" + std::to_string(*count) + "天, but " + Iso(from) + ".." + Iso(until) + " are " +
                   std::to_string(until - from + 1) + " days");
    return std::nullopt;
  }

  // "6月20日放假，6月22日（星期一）补休": the period runs on to the day in lieu.
  std::optional<NoticeError> DayInLieu(std::size_t at) {
    const auto last = TokenBefore(at, {""});
    if (!last) return std::nullopt;
    const DayNumber day = tokens_[*last].Resolved;
    if (!item_.Period || day <= item_.Period->second || day - item_.Period->second > 7)
      return Fault("the day in lieu \"" + tokens_[*last].Text + "\" does not follow a period of days off");
    item_.Period->second = day;
    return std::nullopt;
  }

  std::optional<NoticeError> WorkingDays(std::size_t at) {
    // "2月3日（星期一）起正常上班" ends the holiday; it names no make-up working day.
    if (at >= 6 && (s_.substr(at - 6, 6) == "正常" || s_.substr(at - 6, 6) == "照常")) return std::nullopt;
    const auto last = TokenBefore(at, {""});
    if (!last) return std::nullopt;
    bool range = false;
    std::vector<DayNumber> days = RunEndingAt(*last, range);
    if (range) {
      const DayNumber a = days[0], b = days[1];
      days.clear();
      for (DayNumber d = a; d <= b && days.size() < 31; ++d) days.push_back(d);
    }
    for (DayNumber d : days)
      if (std::find(item_.WorkingDays.begin(), item_.WorkingDays.end(), d) == item_.WorkingDays.end())
        item_.WorkingDays.push_back(d);
    return std::nullopt;
  }

  // "延长2020年春节假期至2月2日"
  std::optional<NoticeError> Extension(std::size_t at, std::size_t to) {
    const std::size_t until = s_.find("至", at);
    if (until == std::string_view::npos || until >= to || until - at > 90) return std::nullopt;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].Begin == until + 3) {
        item_.ExtendedTo = tokens_[i].Resolved;
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::string Span(std::size_t first, std::size_t last) const {
    return std::string(s_.substr(tokens_[first].Begin, tokens_[last].End - tokens_[first].Begin));
  }

  std::string_view s_;
  int year_;
  std::vector<DateToken> tokens_;
  Item& item_;
};

std::optional<NoticeError> ReadItem(std::string_view s, int year, std::size_t from, std::size_t to, Item& item) {
  item.Text = std::string(s.substr(from, to - from));
  ItemReader reader(s, year, DateTokensOf(s, from, to), item);
  if (auto fault = reader.Resolve()) return fault;
  return reader.Read(from, to);
}

// The sentences of a notice without items that say what is off and what is worked, without
// the address and the date of publication that a copied page puts before them.
std::string KeywordSentences(std::string_view body) {
  std::string text;
  std::size_t begin = 0;
  while (begin < body.size()) {
    const std::size_t stop = std::min(body.find("。", begin), body.size());
    std::string_view sentence = body.substr(begin, stop - begin);
    begin = stop == body.size() ? stop : stop + 3;
    const bool says =
        sentence.find("放假") != std::string_view::npos || sentence.find("上班") != std::string_view::npos ||
        sentence.find("补休") != std::string_view::npos || sentence.find("延长") != std::string_view::npos;
    if (!says) continue;
    if (const std::size_t address = sentence.rfind("http"); address != std::string_view::npos) {
      const std::size_t end = sentence.find_first_not_of(kAddressCharacters, address);
      sentence.remove_prefix(std::min(end, sentence.size()));
    } else if (const std::size_t label = sentence.find("发布日期"); label != std::string_view::npos) {
      const std::size_t day = sentence.find("日", label + std::string_view("发布日期").size());
      if (day != std::string_view::npos) sentence.remove_prefix(day + 3);
    }
    text.append(sentence).append("。");
  }
  return text;
}

// A notice's items, from its headings; without headings its whole text is one item of the
// festival (or the one-time holiday) its title names.
std::variant<std::vector<Item>, NoticeError> ItemsOf(std::string_view s, const Section& section, int year) {
  std::vector<Item> items;
  const auto headings = HeadingsOf(s, section.BodyBegin, section.End);
  if (headings.empty()) {
    if (section.Kind == Section::Kind::Main) return std::vector<Item>{};
    Item item;
    item.Label = section.Title;
    if (section.Kind == Section::Kind::OneTime) {
      item.Name = Festival::OneTime;
      item.OwnName = section.Name;
    } else {
      item.Name = *FestivalNamed(section.Title.substr(std::string_view("国务院办公厅关于").size()));
    }
    if (auto fault = ReadItem(s, year, section.BodyBegin, section.End, item)) return *fault;
    item.Text = section.Title + "：" + KeywordSentences(s.substr(section.BodyBegin, section.End - section.BodyBegin));
    items.push_back(std::move(item));
    return items;
  }
  for (std::size_t i = 0; i < headings.size(); ++i) {
    Item item;
    item.Label = headings[i].Label;
    item.Name = headings[i].Name;
    const std::size_t end = i + 1 < headings.size() ? headings[i + 1].Begin : section.End;
    if (auto fault = ReadItem(s, year, headings[i].BodyBegin, end, item)) return *fault;
    item.Text = std::string(s.substr(headings[i].Begin, end - headings[i].Begin));
    items.push_back(std::move(item));
  }
  return items;
}

// The last item's text runs on into the closing words of the notice; its comment keeps only
// its own sentences, up to the last that names a date.
std::string ItemComment(const Item& item) {
  std::string text = item.Text;
  const std::size_t limit = 400;
  std::size_t end = 0;
  for (std::size_t at = text.find("。"); at != std::string::npos; at = text.find("。", at + 1)) {
    if (DateTokensOf(text, end, at).empty() || at + 3 > limit) break;
    end = at + 3;
  }
  if (end == 0) end = std::min(text.size(), limit);
  text.resize(end);
  while (!IsUtf8Text(text) && !text.empty()) text.pop_back();
  return text;
}

}  // namespace

bool IsNoticeAddress(std::string_view address) {
  if (!(address.starts_with("https://") || address.starts_with("http://")) || address.size() > 2000) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return address.find("://") + 3 < address.size();
}

std::variant<NoticeText, NoticeError> DecodeNotice(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::string text;
  if (IsUtf8Text(bytes)) {
    text = std::string(bytes);
  } else if (auto converted = FromGb18030(bytes); converted && IsUtf8Text(*converted)) {
    text = std::move(*converted);
  } else {
    return NoticeError{"the text is neither UTF-8 nor GB18030"};
  }
  if (LooksLikeHtml(text)) return StripHtml(text);
  NoticeText result;
  result.Text = std::move(text);
  return result;
}

std::variant<NoticeReading, NoticeError> ReadNotice(const NoticeText& notice, std::string_view source,
                                                    const BaseOf& baseOf) {
  const std::string s = Normalised(notice.Text);
  const auto sections = SectionsOf(s);
  const auto main =
      std::find_if(sections.begin(), sections.end(), [](const Section& x) { return x.Kind == Section::Kind::Main; });
  Arrangement a;
  std::vector<Item> items;
  int year = 0;
  if (main == sections.end()) {
    // An amendment alone changes the data the year has.
    const auto amendment = std::find_if(sections.begin(), sections.end(),
                                        [](const Section& x) { return x.Kind == Section::Kind::Amendment; });
    if (amendment == sections.end())
      return NoticeError{"not a notice: no title \"国务院办公厅关于YYYY年部分节假日安排的通知\" in the text"};
    const Arrangement* base = baseOf ? baseOf(amendment->Year) : nullptr;
    if (base == nullptr)
      return NoticeError{amendment->Title + ": an amendment, but there is no holiday data of " +
                         std::to_string(amendment->Year) + " to amend; give it with the notice it amends"};
    year = base->Year;
    a.Year = year;
    a.Title = base->Title;
    a.Published = base->Published;
    a.Source = base->Source;
    a.Amendments = base->Amendments;
    a.OneTime = base->OneTime;
    std::vector<bool> taken(base->WorkingDays.size(), false);
    for (const Period& p : base->Periods) {
      Item item;
      item.Label = std::string(DisplayNameOf(p));
      item.Name = p.Name;
      item.OwnName = p.OwnName;
      item.Period = {p.From, p.To};
      for (std::size_t i = 0; i < base->WorkingDays.size(); ++i) {
        const WorkingDay& w = base->WorkingDays[i];
        if (taken[i] || w.Name != p.Name || w.OwnName != p.OwnName) continue;
        taken[i] = true;
        item.WorkingDays.push_back(w.Day);
      }
      items.push_back(std::move(item));
    }
    if (std::find(taken.begin(), taken.end(), false) != taken.end())
      return NoticeError{amendment->Title + ": the data of " + std::to_string(year) +
                         " has working days of no period; give the amendment with the notice it amends"};
  } else {
    year = main->Year;
    if (year < 2 || year > 9999) return NoticeError{main->Title + ": the year is outside 2..9999"};
    a.Year = year;
    a.Title = main->Title;
    auto mainItems = ItemsOf(s, *main, year);
    if (auto* fault = std::get_if<NoticeError>(&mainItems)) return *fault;
    items = std::move(std::get<std::vector<Item>>(mainItems));
    if (items.empty()) return NoticeError{main->Title + ": no items (\"一、元旦：…\") in the notice"};
    for (const Item& item : items)
      if (!item.Period) return NoticeError{item.Label + ": no days off in the item"};
  }

  // Amendments and one-time holidays, in the order the text gives them.
  for (const Section& section : sections) {
    if (section.Kind == Section::Kind::Main) continue;
    if (section.Kind == Section::Kind::Amendment && section.Year != year) continue;
    auto read = ItemsOf(s, section, year);
    if (auto* fault = std::get_if<NoticeError>(&read)) return *fault;
    std::string published = LabelledDate(s, section.Begin, section.End, "发布日期");
    if (published.empty())
      published = SignatureDate(s, section.Begin, section.End,
                                section.Kind == Section::Kind::OneTime ? "国务院" : "国务院办公厅");
    const std::string address = AddressIn(s, section.Begin, section.End);
    for (Item& change : std::get<std::vector<Item>>(read)) {
      if (section.Kind == Section::Kind::OneTime) {
        if (!change.Period) return NoticeError{change.Label + ": no days off in the notice"};
        if (published.empty() || address.empty())
          return NoticeError{section.Title + ": the notice's date of publication and address must be in the text"};
        a.OneTime.push_back({change.OwnName, section.Title, published, address});
        items.push_back(std::move(change));
        continue;
      }
      const auto target =
          std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.Name == change.Name; });
      if (target == items.end()) {
        if (!change.Period)
          return NoticeError{change.Label + ": changes " + std::string(NameOf(change.Name)) +
                             ", which the notice has not"};
        items.push_back(std::move(change));
        continue;
      }
      if (change.Period) {
        target->Period = change.Period;
        target->WorkingDays = change.WorkingDays;
      }
      if (change.ExtendedTo) {
        if (*change.ExtendedTo < target->Period->first)
          return NoticeError{change.Label + ": extends " + std::string(NameOf(change.Name)) +
                             " to a day before it begins"};
        target->Period->second = *change.ExtendedTo;
        // A working day the extension covers is a day off now.
        const DayNumber from = target->Period->first, to = target->Period->second;
        std::erase_if(target->WorkingDays, [from, to](DayNumber d) { return from <= d && d <= to; });
      }
      target->Text += "（" + section.Title + "：" + ItemComment(change) + "）";
    }
    std::string amendment = section.Title;
    if (section.Kind == Section::Kind::Amendment) {
      for (const std::string& part : {published, address})
        if (!part.empty()) amendment += " " + part;
      a.Amendments.push_back(amendment);
    }
  }

  if (main != sections.end()) {
    if (!source.empty() && !IsNoticeAddress(source))
      return NoticeError{"\"" + std::string(source) + "\" is not an http or https address"};
    a.Source = !source.empty() ? std::string(source) : AddressIn(s, main->Begin, main->End);
    if (a.Source.empty()) a.Source = notice.PageAddress;
    if (a.Source.empty()) return NoticeError{main->Title + ": no address of the notice in the text", true};
    a.Published = LabelledDate(s, main->Begin, main->End, "发布日期");
    if (a.Published.empty()) a.Published = notice.PagePublished;
    if (a.Published.empty()) a.Published = SignatureDate(s, main->Begin, main->End, "国务院办公厅");
    if (a.Published.empty()) a.Published = LabelledDate(s, main->Begin, main->End, "成文日期");
    if (a.Published.empty())
      return NoticeError{main->Title +
                         ": no date of publication (发布日期, or the date under the signature) in the text"};
  }

  // Each day is named once, inside the year's range.
  struct Claim {
    const Item* By;
    bool Off;
  };
  std::map<DayNumber, Claim> claimed;
  auto claim = [&](DayNumber d, const Item& item, bool off) -> std::optional<NoticeError> {
    if (d < FirstDayOf(year) || d > LastDayOf(year))
      return NoticeError{item.Label + ": " + Iso(d) + " lies outside " + Iso(FirstDayOf(year)) + " .. " +
                         Iso(LastDayOf(year))};
    const auto [it, fresh] = claimed.try_emplace(d, Claim{&item, off});
    if (fresh) return std::nullopt;
    const Claim& earlier = it->second;
    const std::string other = earlier.By == &item ? std::string() : " (" + earlier.By->Label + ")";
    if (earlier.Off && off) return NoticeError{item.Label + ": " + Iso(d) + " is already a day off" + other};
    if (!earlier.Off && !off) return NoticeError{item.Label + ": " + Iso(d) + " is already a working day" + other};
    return NoticeError{item.Label + ": " + Iso(d) + " is both a day off and a working day" + other};
  };
  NoticeReading reading;
  for (const Item& item : items) {
    for (DayNumber d = item.Period->first; d <= item.Period->second; ++d)
      if (auto fault = claim(d, item, true)) return *fault;
    a.Periods.push_back({item.Period->first, item.Period->second, item.Name, 0, item.OwnName});
    reading.ItemOfPeriod.push_back(ItemComment(item));
  }
  for (const Item& item : items) {
    for (DayNumber d : item.WorkingDays) {
      if (auto fault = claim(d, item, false)) return *fault;
      a.WorkingDays.push_back({d, item.Name, 0, item.OwnName});
    }
  }

  // What is written is what the loader reads back: the file's own rules hold.
  const std::string file = YearFileTextOf(a, reading.ItemOfPeriod);
  auto parsed = ParseArrangement(file, year);
  if (auto* error = std::get_if<ParseError>(&parsed)) return NoticeError{a.Title + ": " + error->Message};
  reading.Result = std::move(std::get<Arrangement>(parsed));
  return reading;
}

}  // namespace calvox::holidays

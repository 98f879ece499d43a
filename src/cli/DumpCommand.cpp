#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "engine/DayRecord.h"

namespace calvox::cli {
namespace {

// The longest line: 21 tabs, numbers, dates and colours (about 80 bytes) and at most a few
// hundred bytes of texts; the Gregorian festival text is the only long one.
constexpr std::size_t kLineRoom = 384;

// Appends a text. The texts of a line are short table texts, mostly of 9 to 19 bytes; they
// are copied in two overlapping fixed-size pieces, which the compiler turns into a few
// moves, rather than by a call of memcpy each. Only a long festival text takes the call.
inline char* Put(char* p, std::string_view text) {
  const char* s = text.data();
  const std::size_t n = text.size();
  if (n - 8 <= 8) {  // [8, 16]
    std::memcpy(p, s, 8);
    std::memcpy(p + n - 8, s + n - 8, 8);
  } else if (n - 17 <= 15) {  // [17, 32]
    std::memcpy(p, s, 16);
    std::memcpy(p + n - 16, s + n - 16, 16);
  } else if (n > 32) {
    std::memcpy(p, s, n);
  } else if (n >= 4) {  // [4, 7]
    std::memcpy(p, s, 4);
    std::memcpy(p + n - 4, s + n - 4, 4);
  } else if (n > 0) {  // [1, 3]
    p[0] = s[0];
    p[n / 2] = s[n / 2];
    p[n - 1] = s[n - 1];
  }
  return p + n;
}

// "00" .. "99", so that a number is written two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline char* PutPair(char* p, unsigned value) {  // value: [0, 99]
  std::memcpy(p, &kDigitPairs[2 * value], 2);
  return p + 2;
}

// A number of [-99, 99]: a lunar month (negative when leap), a lunar day, a picture's number.
inline char* PutSmall(char* p, int value) {
  if (value < 0) *p++ = '-';
  const auto v = static_cast<unsigned>(value < 0 ? -value : value);
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  return PutPair(p, v);
}

// A number of [0, 9999] as four digits, with leading zeros: a Gregorian year of the dump.
inline char* PutFourDigits(char* p, unsigned value) {
  p = PutPair(p, value / 100);
  return PutPair(p, value % 100);
}

// A day number: five digits for most of the range, any number of them elsewhere.
inline char* PutDayNumber(char* p, engine::DayNumber n) {
  if (n >= 10000 && n < 100000) {
    const auto v = static_cast<unsigned>(n);
    *p++ = static_cast<char>('0' + v / 10000);
    return PutFourDigits(p, v % 10000);
  }
  return std::to_chars(p, p + 16, n).ptr;
}

// "00" .. "FF" for the colour bytes.
constexpr auto kHexPairs = [] {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (std::size_t i = 0; i < 256; ++i) {
    pairs[2 * i] = kHex[i >> 4];
    pairs[2 * i + 1] = kHex[i & 15];
  }
  return pairs;
}();

inline char* PutColour(char* p, engine::Rgb c) {
  p[0] = '#';
  std::memcpy(p + 1, &kHexPairs[2 * c.R], 2);
  std::memcpy(p + 3, &kHexPairs[2 * c.G], 2);
  std::memcpy(p + 5, &kHexPairs[2 * c.B], 2);
  return p + 7;
}

// One day's line of 22 columns.
char* PutLine(char* p, const engine::DayRecord& r) {
  p = PutFourDigits(p, static_cast<unsigned>(r.Date.Year));
  *p++ = '-';
  p = PutPair(p, static_cast<unsigned>(r.Date.Month));
  *p++ = '-';
  p = PutPair(p, static_cast<unsigned>(r.Date.Day));
  *p++ = '\t';
  p = PutDayNumber(p, r.Day);
  *p++ = '\t';
  *p++ = static_cast<char>('0' + r.Weekday);
  *p++ = '\t';
  if (r.Lunar) {
    const engine::LunarYmd& lunar = r.Lunar->Date;
    p = PutFourDigits(p, static_cast<unsigned>(lunar.Year));  // 1900..2100
    *p++ = '\t';
    // the dump's column gives a leap month negated: -7 is the leap seventh month
    p = PutSmall(p, lunar.Month.leap() ? -lunar.Month.number() : lunar.Month.number());
    *p++ = '\t';
    p = PutSmall(p, lunar.Day);
    *p++ = '\t';
    p = Put(p, r.YearText);
    *p++ = '\t';
    p = Put(p, r.Lunar->LunarMonthDayText);
    *p++ = '\t';
    p = Put(p, r.MonthGanzhiText);
    *p++ = '\t';
    p = Put(p, r.Lunar->DayGanzhiText);
    *p++ = '\t';
    p = Put(p, r.Nayin);
    *p++ = '\t';
  } else {
    // Outside the lunar range the lunar date's columns stay empty; the stem-branches by the
    // 节 are still there (empty by lunar month).
    p = Put(p, "\t\t\t");
    p = Put(p, r.YearText);
    *p++ = '\t';
    *p++ = '\t';
    p = Put(p, r.MonthGanzhiText);
    *p++ = '\t';
    p = Put(p, r.DayGanzhiText);
    *p++ = '\t';
    p = Put(p, r.Nayin);
    *p++ = '\t';
  }
  p = PutSmall(p, r.ZodiacNumber);
  *p++ = '\t';
  p = Put(p, r.SolarTermName);
  *p++ = '\t';
  p = Put(p, r.Star.Name);
  *p++ = '\t';
  p = PutSmall(p, r.Star.Number);
  *p++ = '\t';
  p = Put(p, r.GregorianFestivalText);
  *p++ = '\t';
  p = Put(p, r.LunarFestivalText);
  *p++ = '\t';
  p = Put(p, r.Cell.Text);
  *p++ = '\t';
  p = PutColour(p, r.Cell.TextColour);
  *p++ = '\t';
  *p++ = r.Cell.Bold ? '1' : '0';
  *p++ = '\t';
  p = PutColour(p, r.Cell.DayNumberColour);
  *p++ = '\t';
  p = Put(p, r.Cell.Tooltip);
  *p++ = '\n';
  return p;
}

}  // namespace

int RunDump(engine::DayNumber from, engine::DayNumber to, const engine::DayOptions& options) {
  if (from > to) return 0;
  Output out;
  engine::DayRecordWalk walk(from, options);
  for (;; walk.Next()) {
    const engine::DayRecord& r = walk.Record();
    out.Commit(PutLine(out.Reserve(kLineRoom + r.GregorianFestivalText.size()), r));
    if (out.Failed()) return 1;
    if (r.Day == to) break;  // the last day of the year 9999 has no next day to walk to
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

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

char* Put(char* p, std::string_view text) {
  if (text.empty()) return p;  // an empty view may carry no pointer at all
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

char* PutNumber(char* p, long value) { return std::to_chars(p, p + 24, value).ptr; }

char* PutDigits(char* p, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return p + digits;
}

char* PutColour(char* p, engine::Rgb c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *p++ = '#';
  for (std::uint8_t v : {c.R, c.G, c.B}) {
    *p++ = kHex[v >> 4];
    *p++ = kHex[v & 15];
  }
  return p;
}

}  // namespace

int RunDump(engine::DayNumber from, engine::DayNumber to, const engine::DayOptions& options) {
  Output out;
  for (engine::DayNumber n = from; n <= to; ++n) {
    const engine::DayRecord r = engine::DayRecordOf(n, options);
    char* p = out.Reserve(kLineRoom + r.GregorianFestivalText.size());
    p = PutDigits(p, r.Date.Year, 4);
    *p++ = '-';
    p = PutDigits(p, r.Date.Month, 2);
    *p++ = '-';
    p = PutDigits(p, r.Date.Day, 2);
    *p++ = '\t';
    p = PutNumber(p, r.Day);
    *p++ = '\t';
    *p++ = static_cast<char>('0' + r.Weekday);
    *p++ = '\t';
    if (r.Lunar) {
      p = PutNumber(p, r.Lunar->LunarYear);
      *p++ = '\t';
      p = PutNumber(p, r.Lunar->LunarMonth);
      *p++ = '\t';
      p = PutNumber(p, r.Lunar->LunarDay);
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
      // columns 4 to 11 stay empty outside the lunar range
      p = Put(p, "\t\t\t\t\t\t\t\t");
    }
    p = PutNumber(p, r.ZodiacNumber);
    *p++ = '\t';
    p = Put(p, r.SolarTermName);
    *p++ = '\t';
    p = Put(p, r.Star.Name);
    *p++ = '\t';
    p = PutNumber(p, r.Star.Number);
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
    out.Commit(p);
    if (out.Failed()) return 1;
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

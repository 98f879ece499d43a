#include <string>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Output.h"
#include "engine/DayRecord.h"

namespace calvox::cli {
namespace {

void AppendNumber(std::string& to, long value) { to.append(std::to_string(value)); }

void AppendColour(std::string& to, engine::Rgb c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char text[7] = {'#', kHex[c.R >> 4], kHex[c.R & 15], kHex[c.G >> 4], kHex[c.G & 15], kHex[c.B >> 4], kHex[c.B & 15]};
  to.append(text, 7);
}

}  // namespace

int RunDump(engine::DayNumber from, engine::DayNumber to) {
  Output out;
  std::string line;
  line.reserve(512);
  for (engine::DayNumber n = from; n <= to; ++n) {
    const engine::DayRecord r = engine::DayRecordOf(n);
    line.clear();
    AppendIsoDate(line, r.Date);
    line += '\t';
    AppendNumber(line, r.Day);
    line += '\t';
    AppendNumber(line, r.Weekday);
    line += '\t';
    if (r.Lunar) {
      AppendNumber(line, r.Lunar->LunarYear);
      line += '\t';
      AppendNumber(line, r.Lunar->LunarMonth);
      line += '\t';
      AppendNumber(line, r.Lunar->LunarDay);
      line += '\t';
      line += r.Lunar->LunarYearText;
      line += '\t';
      line += r.Lunar->LunarMonthDayText;
      line += '\t';
      line += r.Lunar->MonthGanzhiText;
      line += '\t';
      line += r.Lunar->DayGanzhiText;
      line += '\t';
      line += r.Nayin;
      line += '\t';
    } else {
      line.append(8, '\t');
    }
    AppendNumber(line, r.ZodiacNumber);
    line += '\t';
    line += r.SolarTermName;
    line += '\t';
    line += r.Star.Name;
    line += '\t';
    AppendNumber(line, r.Star.Number);
    line += '\t';
    line += r.GregorianFestivalText;
    line += '\t';
    line += r.LunarFestivalText;
    line += '\t';
    line += r.Cell.Text;
    line += '\t';
    AppendColour(line, r.Cell.TextColour);
    line += '\t';
    line += r.Cell.Bold ? '1' : '0';
    line += '\t';
    AppendColour(line, r.Cell.DayNumberColour);
    line += '\t';
    line += r.Cell.Tooltip;
    line += '\n';
    out << line;
    if (out.Failed()) return 1;
  }
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

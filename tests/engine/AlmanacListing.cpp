// Lists the almanac of every day 1900..2101 and every phase of the Moon's table, for the
// independent check in check_almanac.py. Lines:
//   P <quarter 0..3> <YYYY-MM-DD HH:MM>          every principal phase, Beijing time
//   D <YYYY-MM-DD> <fu or -> <jiu or -> <mei or -> <week>
#include <cstdio>

#include "engine/Almanac.h"

using namespace calvox::engine;

namespace {
void PrintDate(DayNumber n) {
  const CivilDate d = CivilDateOf(n);
  std::printf("%04d-%02d-%02d", d.Year, d.Month, d.Day);
}
}  // namespace

int main() {
  ForEachMoonPhase(FirstMoonPhaseDay(), LastMoonPhaseDay(), [](const MoonPhaseMoment& m) {
    std::printf("P %d ", static_cast<int>(m.Quarter));
    PrintDate(m.Day());
    const auto minute = m.Minute - static_cast<std::int64_t>(m.Day()) * 1440;
    std::printf(" %02d:%02d\n", static_cast<int>(minute / 60), static_cast<int>(minute % 60));
  });
  for (DayNumber n = DayNumberOf(1900, 1, 1); n <= DayNumberOf(2101, 12, 31); ++n) {
    const AlmanacDay a = AlmanacOf(n);
    std::printf("D ");
    PrintDate(n);
    const auto orDash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    std::printf(" %s %s %s %d\n", orDash(a.FuText()).c_str(), orDash(a.JiuText()).c_str(),
                orDash(std::string(a.Mei)).c_str(), a.Week);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

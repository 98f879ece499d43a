#include "engine/LunarConversion.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// Every lunar month of the table in calendar order, with the day it begins. Built once at
// compile time from the year codes, it gives the same results as walking the codes from
// 1900 month by month, in constant time.
struct MonthEntry {
  DayNumber Start = 0;
  std::int16_t Year = 0;
  std::int8_t Month = 0;   // leap month negated
  std::int8_t Length = 0;  // 29 or 30
};

constexpr std::size_t kMonthCount = [] {
  std::size_t count = 0;
  for (auto code : LunarYearCodes) count += static_cast<std::size_t>(MonthCountOf(code));
  return count;
}();

// kMonths[kMonthCount] is a sentinel: the first day the table cannot convert.
constexpr auto kMonths = [] {
  std::array<MonthEntry, kMonthCount + 1> months{};
  DayNumber start = kFirstLunarDay;
  std::size_t j = 0;
  for (std::size_t i = 0; i < LunarYearCodes.size(); ++i) {
    const auto code = LunarYearCodes[i];
    const int count = MonthCountOf(code);
    const int leap = LeapMonthOf(code);
    for (int q = 1; q <= count; ++q) {
      int month = q;
      if (count == 13) month = q <= leap ? q : (q == leap + 1 ? -leap : q - 1);
      const int length = MonthLengthOf(code, q);
      months[j++] = {start, static_cast<std::int16_t>(kFirstLunarYear + static_cast<int>(i)),
                     static_cast<std::int8_t>(month), static_cast<std::int8_t>(length)};
      start += length;
    }
  }
  months[j] = {start, 0, 0, 0};
  return months;
}();

static_assert(kMonths[kMonthCount].Start == kLastConvertibleDay + 1);
static_assert(kMonths[8].Month == -8 && kMonths[8].Start == DayNumberOf(1900, 9, 24));

// Mean synodic month in 1e-4 days: a first guess of the month index, off by at most one or two.
constexpr std::int64_t kMeanMonth = 295306;

constexpr int FloorMod(int a, int m) noexcept { return ((a % m) + m) % m; }

void Append(std::string& to, std::string_view part) { to.append(part.data(), part.size()); }

}  // namespace

std::optional<LunarNumbers> LunarNumbersOf(DayNumber n) noexcept {
  if (n < kFirstLunarDay || n > kLastConvertibleDay) return std::nullopt;
  auto j = static_cast<std::size_t>(static_cast<std::int64_t>(n - kFirstLunarDay) * 10000 / kMeanMonth);
  if (j >= kMonthCount) j = kMonthCount - 1;
  while (kMonths[j].Start > n) --j;
  while (kMonths[j + 1].Start <= n) ++j;
  const MonthEntry& m = kMonths[j];
  return LunarNumbers{m.Year, m.Month, n - m.Start + 1};
}

std::optional<LunarDate> ConvertToLunar(DayNumber n) {
  const auto numbers = LunarNumbersOf(n);
  if (!numbers) return std::nullopt;
  LunarDate r;
  r.LunarYear = numbers->LunarYear;
  r.LunarMonth = numbers->LunarMonth;
  r.LunarDay = numbers->LunarDay;

  const int yearPair = FloorMod(r.LunarYear - 4, 60);  // [0, 59]
  Append(r.LunarYearText, HeavenlyStems[static_cast<std::size_t>(yearPair % 10)]);
  Append(r.LunarYearText, EarthlyBranches[static_cast<std::size_t>(yearPair % 12)]);
  r.LunarYearText += '(';
  Append(r.LunarYearText, ZodiacAnimals[static_cast<std::size_t>(yearPair % 12)]);
  r.LunarYearText += ')';
  Append(r.LunarYearText, "年");

  const int month = r.LunarMonth < 0 ? -r.LunarMonth : r.LunarMonth;  // [1, 12]
  if (r.LunarMonth < 1) Append(r.LunarMonthDayText, "闰");
  Append(r.LunarMonthDayText, LunarMonthNames[static_cast<std::size_t>(month)]);
  Append(r.LunarMonthDayText, "月");
  Append(r.LunarMonthDayText, LunarDayNames[static_cast<std::size_t>(r.LunarDay)]);

  // A leap month repeats the pair of the month it follows. The pair's year is the Gregorian
  // one, less one for the eleventh and twelfth months that reach into January and February.
  const CivilDate g = CivilDateOf(n);
  const int pairYear = g.Month >= month ? g.Year : g.Year - 1;
  const int monthPair = FloorMod((pairYear - 1888) * 12 + month - 1, 60);  // 1888's first month is 甲寅
  Append(r.MonthGanzhiText, HeavenlyStems[static_cast<std::size_t>(monthPair % 10)]);
  Append(r.MonthGanzhiText, EarthlyBranches[static_cast<std::size_t>((monthPair + 2) % 12)]);
  Append(r.MonthGanzhiText, "月");

  const int dayPair = FloorMod(n + 4028, 60);  // day -4028 (1888-12-19) is 甲子
  Append(r.DayGanzhiText, HeavenlyStems[static_cast<std::size_t>(dayPair % 10)]);
  Append(r.DayGanzhiText, EarthlyBranches[static_cast<std::size_t>(dayPair % 12)]);
  Append(r.DayGanzhiText, "日");
  return r;
}

void ConvertToLunar(CalendarState& state) {
  auto r = ConvertToLunar(state.QueryDate);
  if (!r) r.emplace();
  state.LunarYear = r->LunarYear;
  state.LunarMonth = r->LunarMonth;
  state.LunarDay = r->LunarDay;
  state.LunarYearText = std::move(r->LunarYearText);
  state.LunarMonthDayText = std::move(r->LunarMonthDayText);
  state.MonthGanzhiText = std::move(r->MonthGanzhiText);
  state.DayGanzhiText = std::move(r->DayGanzhiText);
}

}  // namespace calvox::engine

#include "engine/Festivals.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// ---- Gregorian festivals ----

template <typename Rows>
constexpr bool SortedByMonth(const Rows& rows) {
  for (std::size_t r = 1; r < rows.size(); ++r)
    if (rows[r].Month < rows[r - 1].Month) return false;
  return true;
}

// The festivals that fall on the n-th weekday of a month. The day is read from the weekday
// of the month's 1st (1 = Sunday .. 7 = Saturday); slot 0 is unused.
// PeaceDay: the International Day of Peace was the opening day of the General Assembly's
// session, the third Tuesday of September, until resolution 55/282 fixed it on 21 September
// from 2002.
enum class Rule : std::uint8_t { None, SecondSundayOfMay, ThirdSunday, PeaceDay, FirstMonday, FourthThursday };

constexpr int kPeaceDayFixedFrom = 2002;
constexpr int kPeaceDayFixedDay = 21;

constexpr std::array<std::array<std::uint8_t, 8>, 6> kRuleDays{{
    {},
    {0, 8, 14, 13, 12, 11, 10, 9},
    {0, 15, 21, 20, 19, 18, 17, 16},
    {0, 17, 16, 15, 21, 20, 19, 18},
    {0, 2, 1, 7, 6, 5, 4, 3},
    {0, 26, 25, 24, 23, 22, 28, 27},
}};

// The grid's form of a festival. Rank is the festival's place in the grid's checking order,
// where of two on one day the later wins; 0: the grid shows no festival for it.
struct CellForm {
  std::string_view Text;
  Rgb DayNumberColour;
  std::uint8_t Rank = 0;
};

struct FestivalRow {
  std::uint8_t Month;
  std::uint8_t Day;  // 0 for a weekday rule
  Rule DayRule;
  std::int16_t FromYear;  // inclusive; 0 for every year
  std::string_view Name;  // the panel's name
  CellForm Cell;
};

// Every festival, in the order the panel lists the names of one day.
constexpr std::array<FestivalRow, 63> kFestivals{{
    {1, 1, Rule::None, 0, "元旦", {"元旦", kRed, 1}},
    {2, 2, Rule::None, 1997, "世界湿地日", {}},
    {2, 14, Rule::None, 0, "情人节", {"情人节", kBlue, 2}},
    {3, 3, Rule::None, 2000, "全国爱耳日", {}},
    {3, 8, Rule::None, 1910, "三八妇女节", {"妇女节", kRed, 3}},
    {3, 12, Rule::None, 1979, "植树节", {"植树节", kBlue, 4}},
    {3, 14, Rule::None, 0, "国际警察日", {}},
    {3, 15, Rule::None, 1983, "消费者权益日", {"消费日", kBlue, 5}},
    {3, 21, Rule::None, 0, "世界森林日", {}},
    {3, 22, Rule::None, 1993, "世界水日", {}},
    {3, 23, Rule::None, 1961, "世界气象日", {"气象日", kBlue, 6}},
    {3, 24, Rule::None, 0, "世界防治结核病日", {}},
    {4, 1, Rule::None, 0, "愚人节", {"愚人节", kBlue, 7}},
    {4, 7, Rule::None, 0, "世界卫生日", {}},
    {4, 22, Rule::None, 1970, "世界地球日", {"地球日", kBlue, 8}},
    {5, 1, Rule::None, 1938, "五一国际劳动节", {"劳动节", kRed, 9}},
    {5, 4, Rule::None, 1950, "五四青年节", {"青年节", kBlue, 10}},
    {5, 8, Rule::None, 1863, "世界红十字日", {}},
    {5, 12, Rule::None, 0, "国际护士节", {}},
    {5, 15, Rule::None, 0, "国际家庭日", {}},
    {5, 17, Rule::None, 1969, "世界电信日", {"电信日", kBlue, 11}},
    {5, 18, Rule::None, 0, "国际博物馆日", {}},
    {5, 20, Rule::None, 0, "全国学生营养日", {}},
    {5, 22, Rule::None, 2001, "国际生物多样性日", {}},
    {5, 31, Rule::None, 0, "世界无烟日", {}},
    {5, 0, Rule::SecondSundayOfMay, 1914, "母亲节", {"母亲节", kBlue, 12}},
    {5, 0, Rule::ThirdSunday, 1990, "全国助残日", {"助残日", kBlue, 13}},
    {6, 1, Rule::None, 1950, "国际儿童节", {"儿童节", kRed, 14}},
    {6, 5, Rule::None, 1973, "世界环境日", {"环境日", kBlue, 15}},
    {6, 6, Rule::None, 0, "全国爱眼日", {}},
    {6, 0, Rule::ThirdSunday, 1934, "父亲节", {"父亲节", kBlue, 16}},
    {6, 17, Rule::None, 1995, "防治荒漠化和干旱日", {}},
    {6, 23, Rule::None, 0, "国际奥林匹克日", {}},
    {6, 25, Rule::None, 1991, "全国土地日", {}},
    {6, 26, Rule::None, 0, "国际反毒品日", {}},
    {7, 1, Rule::None, 1921, "中国共产党建党日", {"建党日", kRed, 17}},
    {7, 1, Rule::None, 1997, "香港回归纪念日", {}},
    {7, 11, Rule::None, 1988, "世界人口日", {"人口日", kBlue, 18}},
    {8, 1, Rule::None, 1927, "建军节", {"建军节", kRed, 19}},
    {9, 8, Rule::None, 0, "国际扫盲日", {}},
    {9, 10, Rule::None, 1985, "教师节", {"教师节", kBlue, 20}},
    {9, 16, Rule::None, 1987, "国际臭氧层保护日", {}},
    {9, 0, Rule::PeaceDay, 1981, "国际和平日", {"和平日", kBlue, 21}},
    {9, 20, Rule::None, 1989, "全国爱牙日", {}},
    {9, 27, Rule::None, 0, "世界旅游日", {}},
    {10, 1, Rule::None, 1949, "国庆节", {"国庆节", kRed, 23}},
    {10, 4, Rule::None, 0, "世界动物日", {}},
    {10, 0, Rule::FirstMonday, 1986, "世界人居(住房)日", {"住房日", kBlue, 22}},
    {10, 8, Rule::None, 0, "全国高血压日", {}},
    {10, 9, Rule::None, 1984, "世界邮政日", {"邮政日", kBlue, 24}},
    {10, 10, Rule::None, 0, "世界精神卫生日", {}},
    {10, 15, Rule::None, 1984, "国际盲人节", {}},
    {10, 16, Rule::None, 1981, "世界粮食日", {}},
    {10, 17, Rule::None, 1993, "世界消除贫困日", {}},
    {10, 22, Rule::None, 1991, "世界传统医药日", {}},
    {10, 24, Rule::None, 1947, "联合国日", {}},
    {11, 8, Rule::None, 0, "中国记者日", {}},
    {11, 9, Rule::None, 0, "消防宣传日", {}},
    {11, 12, Rule::None, 0, "孙中山诞辰纪念日", {}},
    {11, 0, Rule::FourthThursday, 0, "感恩节", {"感恩节", kBlue, 25}},
    {12, 20, Rule::None, 1999, "澳门回归纪念日", {}},
    {12, 25, Rule::None, 0, "圣诞节", {"圣诞节", kBlue, 26}},
    {12, 26, Rule::None, 0, "毛泽东诞辰纪念日", {}},
}};

template <typename Rows>
constexpr bool EveryRowIsFilled(const Rows& rows) {
  for (const auto& row : rows)
    if (row.Month < 1 || row.Month > 12 || (row.Day == 0) != (row.DayRule != Rule::None)) return false;
  return true;
}

// The ranks of the festivals with a cell text are 1..26, each once.
constexpr bool CellRanksAreAnOrder(const auto& rows) {
  std::array<int, 27> seen{};
  int cells = 0;
  for (const auto& row : rows) {
    if (row.Cell.Text.empty() != (row.Cell.Rank == 0) || static_cast<std::size_t>(row.Cell.Rank) >= seen.size())
      return false;
    if (row.Cell.Rank != 0) {
      ++seen[row.Cell.Rank];
      ++cells;
    }
  }
  for (std::size_t r = 1; r < seen.size(); ++r)
    if (seen[r] != 1) return false;
  return cells == 26;
}

static_assert(SortedByMonth(kFestivals) && EveryRowIsFilled(kFestivals) && CellRanksAreAnOrder(kFestivals));

// The days a row can fall on: its date, or each of the seven days its weekday rule can give.
template <typename F>
constexpr void ForEachPossibleDay(const FestivalRow& row, F f) {
  if (row.DayRule == Rule::None) {
    f(row.Day);
    return;
  }
  for (std::size_t w = 1; w <= 7; ++w) f(kRuleDays[static_cast<std::size_t>(row.DayRule)][w]);
}

// The rows that can fall on each day of the year in some year, so that a day looks at its
// own few rows and not at its month's: kDayRows lists them day by day in table order,
// kRowsOfDay[month][day] is the day's slice of it.
constexpr std::size_t kDayRowCount = [] {
  std::size_t count = 0;
  for (const auto& row : kFestivals) ForEachPossibleDay(row, [&](std::size_t) { ++count; });
  return count;
}();

struct RowSlice {
  std::uint8_t First = 0;
  std::uint8_t Count = 0;
};

struct FestivalDayIndex {
  std::array<std::uint8_t, kDayRowCount> Rows{};
  std::array<std::array<RowSlice, 32>, 13> OfDay{};
};

constexpr FestivalDayIndex kFestivalDayIndex = [] {
  FestivalDayIndex index;
  std::size_t next = 0;
  for (std::size_t m = 1; m <= 12; ++m)
    for (std::size_t d = 1; d <= 31; ++d) {
      index.OfDay[m][d].First = static_cast<std::uint8_t>(next);
      for (std::size_t r = 0; r < kFestivals.size(); ++r) {
        if (kFestivals[r].Month != m) continue;
        bool possible = false;
        ForEachPossibleDay(kFestivals[r], [&](std::size_t day) { possible = possible || day == d; });
        if (possible) index.Rows[next++] = static_cast<std::uint8_t>(r);
      }
      index.OfDay[m][d].Count = static_cast<std::uint8_t>(next - index.OfDay[m][d].First);
    }
  return index;
}();

static_assert(kFestivals.size() < 256 && kDayRowCount < 256, "row numbers and slices fit a byte");
// Every possible day of every row is listed once (a weekday rule never gives a day twice).
static_assert(kFestivalDayIndex.OfDay[12][31].First + kFestivalDayIndex.OfDay[12][31].Count == kDayRowCount);
static_assert(kFestivalDayIndex.OfDay[7][1].Count == 2 && kFestivalDayIndex.OfDay[1][2].Count == 0);

// The fixed day is one of the third Tuesday's, so the day index above lists the row for it.
static_assert(kRuleDays[static_cast<std::size_t>(Rule::PeaceDay)][4] == kPeaceDayFixedDay);

int RuleDay(Rule rule, int year, int month) noexcept {
  if (rule == Rule::PeaceDay && year >= kPeaceDayFixedFrom) return kPeaceDayFixedDay;
  const int w = WeekdayOf(DayNumberOf(year, month, 1));  // [1, 7]
  return kRuleDays[static_cast<std::size_t>(rule)][static_cast<std::size_t>(w)];
}

// Whether a row listed for the day falls on it in `year`.
bool Matches(const FestivalRow& row, int year, int month, int day) noexcept {
  if (row.FromYear != 0 && year < row.FromYear) return false;
  if (row.DayRule == Rule::None) return true;
  return RuleDay(row.DayRule, year, month) == day;
}

// Calls f(row) for every festival of the day, in table order.
template <typename F>
void ForEachGregorianFestival(int year, int month, int day, F f) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return;
  const RowSlice slice = kFestivalDayIndex.OfDay[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
  for (std::size_t i = slice.First; i < slice.First + slice.Count; ++i) {
    const FestivalRow& row = kFestivals[kFestivalDayIndex.Rows[i]];
    if (Matches(row, year, month, day)) f(row);
  }
}

// ---- star signs ----

struct StarSignRow {
  std::uint16_t From;  // month × 100 + day, inclusive
  std::uint16_t To;
  std::string_view Name;
};

constexpr std::array<StarSignRow, 12> kStarSigns{{
    {321, 420, "牡羊座"},
    {421, 520, "金牛座"},
    {521, 621, "双子座"},
    {622, 722, "巨蟹座"},
    {723, 822, "狮子座"},
    {823, 922, "处女座"},
    {923, 1022, "天秤座"},
    {1023, 1121, "天蝎座"},
    {1122, 1221, "射手座"},
    {1222, 119, "摩羯座"},
    {120, 219, "水瓶座"},
    {220, 320, "双鱼座"},
}};

// [month][day] → the sign's number
constexpr auto kStarSignByDay = [] {
  std::array<std::array<std::uint8_t, 32>, 13> signs{};
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) {
      const int md = m * 100 + d;
      for (std::size_t i = 0; i < kStarSigns.size(); ++i) {
        const auto& s = kStarSigns[i];
        if (s.From <= s.To ? (md >= s.From && md <= s.To) : (md >= s.From || md <= s.To))
          signs[static_cast<std::size_t>(m)][static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(i + 1);
      }
    }
  return signs;
}();
constexpr bool EveryDayHasOneSign() {
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) {
      int signs = 0;
      for (const auto& s : kStarSigns) {
        const int md = m * 100 + d;
        signs += s.From <= s.To ? (md >= s.From && md <= s.To) : (md >= s.From || md <= s.To);
      }
      if (signs != 1) return false;
    }
  return true;
}
static_assert(EveryDayHasOneSign(), "the twelve signs cover every day of the year exactly once");
static_assert(kStarSignByDay[1][19] == 10 && kStarSignByDay[1][20] == 11 && kStarSignByDay[12][22] == 10);

// ---- lunar festivals ----

struct LunarFestivalRow {
  std::uint8_t Month;  // 1..12, never a leap month
  std::uint8_t Day;    // 1..30; 0: New Year's Eve, the last day of 腊月 (its 29th or 30th)
  LunarFestival Festival;
};

// The panel's checking order; the keys are distinct, so at most one row applies to a day.
constexpr std::array<LunarFestivalRow, 19> kLunarFestivals{{
    {1, 1, {"春节（大年初一）", LunarCellFestival{"春节", kRed, true}}},
    {1, 2, {"祭财神(大年初二)", {}}},
    {1, 3, {"大年初三", {}}},
    {1, 5, {"破五、开市", {}}},
    {1, 7, {"人日", {}}},
    {1, 8, {"顺星(祭星)", {}}},
    {1, 15, {"元宵节", LunarCellFestival{"元宵节", kRed, false}}},
    {2, 2, {"龙抬头", LunarCellFestival{"龙抬头", kRed, false}}},
    {5, 5, {"端午节", LunarCellFestival{"端午节", kRed, false}}},
    {6, 6, {"龙晒衣", LunarCellFestival{"龙晒衣", kRed, false}}},
    {7, 7, {"七夕节", LunarCellFestival{"七夕节", kRed, false}}},
    {7, 15, {"中元节", LunarCellFestival{"中元节", kBlack, false}}},
    {8, 15, {"中秋节", LunarCellFestival{"中秋节", kRed, false}}},
    {9, 9, {"重阳节", LunarCellFestival{"重阳节", kRed, false}}},
    {10, 1, {"祭祖日", {}}},
    {12, 8, {"腊八节", LunarCellFestival{"腊八节", kRed, false}}},
    {12, 24, {"扫房日", {}}},
    {12, 23, {"小年(祭灶)", LunarCellFestival{"小年", kRed, false}}},
    {12, 0, {"除夕", LunarCellFestival{"除夕", kRed, false}}},
}};

// [month 1..12][day 1..30] → the row of the day, or -1; New Year's Eve is not in it.
constexpr auto kLunarFestivalByDay = [] {
  std::array<std::array<std::int8_t, 31>, 13> index{};
  for (auto& month : index) month.fill(-1);
  for (std::size_t r = 0; r < kLunarFestivals.size(); ++r)
    if (kLunarFestivals[r].Day != 0)
      index[kLunarFestivals[r].Month][kLunarFestivals[r].Day] = static_cast<std::int8_t>(r);
  return index;
}();

constexpr std::size_t kNewYearsEveRow = 18;
static_assert(kLunarFestivals[kNewYearsEveRow].Day == 0 && kLunarFestivals[kNewYearsEveRow].Month == 12);
static_assert(kLunarFestivalByDay[1][1] == 0 && kLunarFestivalByDay[12][29] == -1 && kLunarFestivalByDay[12][30] == -1);
static_assert(
    [] {
      for (const auto& row : kLunarFestivals)
        if (row.Month < 1 || row.Month > 12 || row.Day > 28 || row.Festival.PanelName.empty()) return false;
      return true;
    }(),
    "every row is a day of an ordinary month that no New Year's Eve can be");

// The numbers of a month-day text (正月初一 → 1, 1); empty for anything else, a leap month too.
std::optional<LunarYmd> MonthDayOf(std::string_view text) noexcept {
  constexpr std::string_view kMonth = "月";
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto month = LunarMonthNames[m];
    if (!text.starts_with(month) || text.substr(month.size(), kMonth.size()) != kMonth) continue;
    const auto dayText = text.substr(month.size() + kMonth.size());
    for (std::size_t d = 1; d <= 30; ++d)
      if (LunarDayNames[d] == dayText) return LunarYmd{0, LunarMonthNumber{static_cast<int>(m)}, static_cast<int>(d)};
  }
  return std::nullopt;
}

constexpr std::string_view kNewYearsDay = "正月初一";

}  // namespace

std::vector<std::string_view> GregorianFestivalNamesOf(int year, int month, int day) {
  std::vector<std::string_view> names;
  ForEachGregorianFestival(year, month, day, [&](const FestivalRow& row) { names.push_back(row.Name); });
  return names;
}

std::string LookUpGregorianFestivals(int year, int month, int day) {
  std::string text;
  ForEachGregorianFestival(year, month, day,
                           [&](const FestivalRow& row) { text.append(kGregorianFestivalMarker).append(row.Name); });
  return text;
}

namespace {

// Of the cell forms of a day's rows, the one the grid shows.
struct CellChoice {
  const FestivalRow* Row = nullptr;
  void Consider(const FestivalRow& row) noexcept {
    if (row.Cell.Rank != 0 && (Row == nullptr || row.Cell.Rank > Row->Cell.Rank)) Row = &row;
  }
  std::optional<GregorianCellFestival> Festival() const noexcept {
    if (Row == nullptr) return std::nullopt;
    return GregorianCellFestival{Row->Cell.Text, Row->Cell.DayNumberColour};
  }
};

}  // namespace

std::optional<GregorianCellFestival> LookUpGregorianCellFestival(int year, int month, int day) noexcept {
  CellChoice cell;
  ForEachGregorianFestival(year, month, day, [&](const FestivalRow& row) { cell.Consider(row); });
  return cell.Festival();
}

std::optional<GregorianCellFestival> detail::LookUpGregorianFestivals(int year, int month, int day,
                                                                      std::vector<std::string_view>& names) {
  names.clear();
  CellChoice cell;
  ForEachGregorianFestival(year, month, day, [&](const FestivalRow& row) {
    names.push_back(row.Name);
    cell.Consider(row);
  });
  return cell.Festival();
}

StarSign LookUpStarSign(int month, int day) noexcept {
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  const int sign = kStarSignByDay[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
  return {kStarSigns[static_cast<std::size_t>(sign - 1)].Name, sign};
}

bool IsNewYearsEve(const LunarYmd& day) noexcept {
  if (day.Month != LunarMonthNumber{12} || day.Day < 29) return false;
  if (day.Day == 30) return true;
  // The 29th is the last day of a 29-day 腊月, and then the year's last unless a leap 腊月
  // follows.
  const auto month = LunarMonthOf(day.Year, day.Month);
  return IsNewYearsEve(day, month && month->Length == 29 && !LunarMonthOf(day.Year, LunarMonthNumber{12, true}));
}

bool IsNewYearsEve(DayNumber n) noexcept {
  const auto day = LunarDateOf(n);
  return day && IsNewYearsEve(*day);
}

const LunarFestival* LunarFestivalOf(const LunarYmd& day, bool newYearsEve) noexcept {
  if (newYearsEve) return &kLunarFestivals[kNewYearsEveRow].Festival;
  if (!day.ok() || day.Month.leap()) return nullptr;
  const int row = kLunarFestivalByDay[static_cast<std::size_t>(day.Month.number())][static_cast<std::size_t>(day.Day)];
  return row < 0 ? nullptr : &kLunarFestivals[static_cast<std::size_t>(row)].Festival;
}

std::string_view LookUpLunarFestival(const LunarYmd& day, bool nextDayIsNewYear) noexcept {
  const LunarFestival* f = LunarFestivalOf(day, IsNewYearsEve(day, nextDayIsNewYear));
  return f != nullptr ? f->PanelName : std::string_view{};
}

std::optional<LunarCellFestival> LookUpLunarCellFestival(const LunarYmd& day, bool nextDayIsNewYear) noexcept {
  const LunarFestival* f = LunarFestivalOf(day, IsNewYearsEve(day, nextDayIsNewYear));
  return f != nullptr ? f->Cell : std::nullopt;
}

std::string_view LookUpLunarFestival(std::string_view monthDayText, std::string_view nextDayMonthDayText) noexcept {
  const auto day = MonthDayOf(monthDayText);
  return day ? LookUpLunarFestival(*day, nextDayMonthDayText == kNewYearsDay) : std::string_view{};
}

std::optional<LunarCellFestival> LookUpLunarCellFestival(std::string_view monthDayText,
                                                         std::string_view nextDayMonthDayText) noexcept {
  const auto day = MonthDayOf(monthDayText);
  return day ? LookUpLunarCellFestival(*day, nextDayMonthDayText == kNewYearsDay) : std::nullopt;
}

std::string LunarFestivalTextOf(DayNumber n) {
  const auto day = LunarDateOf(n);
  if (!day) return {};
  const LunarFestival* f = LunarFestivalOf(*day, IsNewYearsEve(*day));
  if (f == nullptr) return {};
  return std::string(kLunarFestivalMarker).append(f->PanelName);
}

}  // namespace calvox::engine

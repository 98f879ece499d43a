#include "engine/Festivals.h"

#include <array>
#include <cstddef>

#include "engine/LunarConversion.h"
#include "engine/Tables.h"

namespace calvox::engine {
namespace {

// ---- Gregorian festivals ----

// Rows of a month in a table sorted by month: [begin[m], begin[m + 1]).
template <typename Rows>
constexpr auto MonthRanges(const Rows& rows) {
  std::array<std::uint8_t, 14> begin{};
  for (std::size_t m = 1; m <= 13; ++m) {
    std::size_t r = 0;
    while (r < rows.size() && rows[r].Month < m) ++r;
    begin[m] = static_cast<std::uint8_t>(r);
  }
  return begin;
}

template <typename Rows>
constexpr bool SortedByMonth(const Rows& rows) {
  for (std::size_t r = 1; r < rows.size(); ++r)
    if (rows[r].Month < rows[r - 1].Month) return false;
  return true;
}


// The festivals that fall on the n-th weekday of a month. The day is read from the weekday
// of the month's 1st (1 = Sunday .. 7 = Saturday); slot 0 is unused.
enum class Rule : std::uint8_t { None, SecondSundayOfMay, ThirdSunday, ThirdTuesday, FirstMonday, FourthThursday };

constexpr std::array<std::array<std::uint8_t, 8>, 6> kRuleDays{{
    {},
    {0, 8, 14, 13, 12, 11, 10, 9},
    {0, 15, 21, 20, 19, 18, 17, 16},
    {0, 17, 16, 15, 21, 20, 19, 18},
    {0, 2, 1, 7, 6, 5, 4, 3},
    {0, 26, 25, 24, 23, 22, 28, 27},
}};

struct FestivalRow {
  std::uint8_t Month;
  std::uint8_t Day;  // 0 for a weekday rule
  Rule DayRule;
  std::int16_t FromYear;  // inclusive; 0 for every year
  std::string_view Name;
};

// The full list, in the order the panel lists names of one day.
constexpr std::array<FestivalRow, 63> kFestivals{{
    {1, 1, Rule::None, 0, "元旦"},
    {2, 2, Rule::None, 1997, "世界湿地日"},
    {2, 14, Rule::None, 0, "情人节"},
    {3, 3, Rule::None, 2000, "全国爱耳日"},
    {3, 8, Rule::None, 1910, "三八妇女节"},
    {3, 12, Rule::None, 1979, "植树节"},
    {3, 14, Rule::None, 0, "国际警察日"},
    {3, 15, Rule::None, 1983, "消费者权益日"},
    {3, 21, Rule::None, 0, "世界森林日"},
    {3, 22, Rule::None, 1993, "世界水日"},
    {3, 23, Rule::None, 1961, "世界气象日"},
    {3, 24, Rule::None, 0, "世界防治结核病日"},
    {4, 1, Rule::None, 0, "愚人节"},
    {4, 7, Rule::None, 0, "世界卫生日"},
    {4, 22, Rule::None, 1970, "世界地球日"},
    {5, 1, Rule::None, 1938, "五一国际劳动节"},
    {5, 4, Rule::None, 1950, "五四青年节"},
    {5, 8, Rule::None, 1863, "世界红十字日"},
    {5, 12, Rule::None, 0, "国际护士节"},
    {5, 15, Rule::None, 0, "国际家庭日"},
    {5, 17, Rule::None, 1969, "世界电信日"},
    {5, 18, Rule::None, 0, "国际博物馆日"},
    {5, 20, Rule::None, 0, "全国学生营养日"},
    {5, 22, Rule::None, 2001, "国际生物多样性日"},
    {5, 31, Rule::None, 0, "世界无烟日"},
    {5, 0, Rule::SecondSundayOfMay, 1914, "母亲节"},
    {5, 0, Rule::ThirdSunday, 1990, "全国助残日"},
    {6, 1, Rule::None, 1950, "国际儿童节"},
    {6, 5, Rule::None, 1973, "世界环境日"},
    {6, 6, Rule::None, 0, "全国爱眼日"},
    {6, 0, Rule::ThirdSunday, 1934, "父亲节"},
    {6, 17, Rule::None, 1995, "防治荒漠化和干旱日"},
    {6, 23, Rule::None, 0, "国际奥林匹克日"},
    {6, 25, Rule::None, 1991, "全国土地日"},
    {6, 26, Rule::None, 0, "国际反毒品日"},
    {7, 1, Rule::None, 1921, "中国共产党建党日"},
    {7, 1, Rule::None, 1997, "香港回归纪念日"},
    {7, 11, Rule::None, 1988, "世界人口日"},
    {8, 1, Rule::None, 1927, "建军节"},
    {9, 8, Rule::None, 0, "国际扫盲日"},
    {9, 10, Rule::None, 1985, "教师节"},
    {9, 16, Rule::None, 1987, "国际臭氧层保护日"},
    {9, 0, Rule::ThirdTuesday, 1981, "国际和平日"},
    {9, 20, Rule::None, 1989, "全国爱牙日"},
    {9, 27, Rule::None, 0, "世界旅游日"},
    {10, 1, Rule::None, 1949, "国庆节"},
    {10, 4, Rule::None, 0, "世界动物日"},
    {10, 0, Rule::FirstMonday, 1986, "世界人居(住房)日"},
    {10, 8, Rule::None, 0, "全国高血压日"},
    {10, 9, Rule::None, 1984, "世界邮政日"},
    {10, 10, Rule::None, 0, "世界精神卫生日"},
    {10, 15, Rule::None, 1984, "国际盲人节"},
    {10, 16, Rule::None, 1981, "世界粮食日"},
    {10, 17, Rule::None, 1993, "世界消除贫困日"},
    {10, 22, Rule::None, 1991, "世界传统医药日"},
    {10, 24, Rule::None, 1947, "联合国日"},
    {11, 8, Rule::None, 0, "中国记者日"},
    {11, 9, Rule::None, 0, "消防宣传日"},
    {11, 12, Rule::None, 0, "孙中山诞辰纪念日"},
    {11, 0, Rule::FourthThursday, 0, "感恩节"},
    {12, 20, Rule::None, 1999, "澳门回归纪念日"},
    {12, 25, Rule::None, 0, "圣诞节"},
    {12, 26, Rule::None, 0, "毛泽东诞辰纪念日"},
}};

template <typename Rows>
constexpr bool EveryRowIsFilled(const Rows& rows) {
  for (const auto& row : rows)
    if (row.Month < 1 || row.Month > 12 || (row.Day == 0) != (row.DayRule != Rule::None)) return false;
  return true;
}

static_assert(SortedByMonth(kFestivals) && EveryRowIsFilled(kFestivals));
constexpr auto kFestivalMonths = MonthRanges(kFestivals);

struct CellFestivalRow {
  std::uint8_t Month;
  std::uint8_t Day;
  Rule DayRule;
  std::int16_t FromYear;
  std::string_view Text;
  Rgb DayNumberColour;
};

// The 26 festivals a grid cell shows, short names, in checking order.
constexpr std::array<CellFestivalRow, 26> kCellFestivals{{
    {1, 1, Rule::None, 0, "元旦", kRed},
    {2, 14, Rule::None, 0, "情人节", kBlue},
    {3, 8, Rule::None, 1910, "妇女节", kRed},
    {3, 12, Rule::None, 1979, "植树节", kBlue},
    {3, 15, Rule::None, 1983, "消费日", kBlue},
    {3, 23, Rule::None, 1961, "气象日", kBlue},
    {4, 1, Rule::None, 0, "愚人节", kBlue},
    {4, 22, Rule::None, 1970, "地球日", kBlue},
    {5, 1, Rule::None, 1938, "劳动节", kRed},
    {5, 4, Rule::None, 1950, "青年节", kBlue},
    {5, 17, Rule::None, 1969, "电信日", kBlue},
    {5, 0, Rule::SecondSundayOfMay, 1914, "母亲节", kBlue},
    {5, 0, Rule::ThirdSunday, 1990, "助残日", kBlue},
    {6, 1, Rule::None, 1950, "儿童节", kRed},
    {6, 5, Rule::None, 1973, "环境日", kBlue},
    {6, 0, Rule::ThirdSunday, 1934, "父亲节", kBlue},
    {7, 1, Rule::None, 1921, "建党日", kRed},
    {7, 11, Rule::None, 1988, "人口日", kBlue},
    {8, 1, Rule::None, 1927, "建军节", kRed},
    {9, 10, Rule::None, 1985, "教师节", kBlue},
    {9, 0, Rule::ThirdTuesday, 1981, "和平日", kBlue},
    {10, 0, Rule::FirstMonday, 1986, "住房日", kBlue},
    {10, 1, Rule::None, 1949, "国庆节", kRed},
    {10, 9, Rule::None, 1984, "邮政日", kBlue},
    {11, 0, Rule::FourthThursday, 0, "感恩节", kBlue},
    {12, 25, Rule::None, 0, "圣诞节", kBlue},
}};

static_assert(SortedByMonth(kCellFestivals) && EveryRowIsFilled(kCellFestivals));
constexpr auto kCellFestivalMonths = MonthRanges(kCellFestivals);

// [month][day]: whether any row of a table can fall on that day in some year, so that most
// days skip the table at once.
template <typename Rows>
constexpr auto PossibleDays(const Rows& rows) {
  std::array<std::array<bool, 32>, 13> possible{};
  for (const auto& row : rows) {
    if (row.DayRule == Rule::None) {
      possible[row.Month][row.Day] = true;
      continue;
    }
    for (std::size_t w = 1; w <= 7; ++w) possible[row.Month][kRuleDays[static_cast<std::size_t>(row.DayRule)][w]] = true;
  }
  return possible;
}
constexpr auto kFestivalDays = PossibleDays(kFestivals);
constexpr auto kCellFestivalDays = PossibleDays(kCellFestivals);

int RuleDay(Rule rule, int year, int month) noexcept {
  const int w = WeekdayOf(DayNumberOf(year, month, 1));  // [1, 7]
  return kRuleDays[static_cast<std::size_t>(rule)][static_cast<std::size_t>(w)];
}

template <typename Row>
bool Matches(const Row& row, int year, int month, int day) noexcept {
  if (row.Month != month || (row.FromYear != 0 && year < row.FromYear)) return false;
  if (row.DayRule == Rule::None) return row.Day == day;
  return RuleDay(row.DayRule, year, month) == day;
}

// ---- star signs ----

struct StarSignRow {
  std::uint16_t From;  // month × 100 + day, inclusive
  std::uint16_t To;
  std::string_view Name;
};

constexpr std::array<StarSignRow, 12> kStarSigns{{
    {321, 420, "牡羊座"}, {421, 520, "金牛座"}, {521, 621, "双子座"}, {622, 722, "巨蟹座"},
    {723, 822, "狮子座"}, {823, 922, "处女座"}, {923, 1022, "天秤座"}, {1023, 1121, "天蝎座"},
    {1122, 1221, "射手座"}, {1222, 119, "摩羯座"}, {120, 219, "水瓶座"}, {220, 320, "双鱼座"},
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
  std::string_view Key;
  std::string_view PanelName;
};

// The panel's list, in its checking order. 腊月廿九 counts only before a 正月初一.
constexpr std::array<LunarFestivalRow, 20> kLunarFestivals{{
    {"正月初一", "春节（大年初一）"},
    {"正月初二", "祭财神(大年初二)"},
    {"正月初三", "大年初三"},
    {"正月初五", "破五、开市"},
    {"正月初七", "人日"},
    {"正月初八", "顺星(祭星)"},
    {"正月十五", "元宵节"},
    {"二月初二", "龙抬头"},
    {"五月初五", "端午节"},
    {"六月初六", "龙晒衣"},
    {"七月初七", "七夕节"},
    {"七月十五", "中元节"},
    {"八月十五", "中秋节"},
    {"九月初九", "重阳节"},
    {"十月初一", "祭祖日"},
    {"腊月初八", "腊八节"},
    {"腊月廿四", "扫房日"},
    {"腊月廿三", "小年(祭灶)"},
    {"腊月廿九", "除夕"},
    {"腊月三十", "除夕"},
}};

struct LunarCellRow {
  std::string_view Key;
  LunarCellFestival Festival;
};

// The grid's list, in its checking order; the 腊月廿九 rule comes last.
constexpr std::array<LunarCellRow, 13> kLunarCellFestivals{{
    {"正月初一", {"春节", kRed, true}},
    {"正月十五", {"元宵节", kRed, false}},
    {"二月初二", {"龙抬头", kRed, false}},
    {"五月初五", {"端午节", kRed, false}},
    {"六月初六", {"龙晒衣", kRed, false}},
    {"七月初七", {"七夕节", kRed, false}},
    {"七月十五", {"中元节", kBlack, false}},
    {"八月十五", {"中秋节", kRed, false}},
    {"九月初九", {"重阳节", kRed, false}},
    {"腊月初八", {"腊八节", kRed, false}},
    {"腊月廿三", {"小年", kRed, false}},
    {"腊月三十", {"除夕", kRed, false}},
    {"腊月廿九", {"除夕", kRed, false}},
}};

// Whether a key is the month-day text of month m, day d (m, d > 0).
constexpr bool KeyIs(std::string_view key, std::size_t m, std::size_t d) {
  const auto month = LunarMonthNames[m];
  const auto day = LunarDayNames[d];
  constexpr std::string_view kMonth = "月";
  return key.size() == month.size() + kMonth.size() + day.size() && key.substr(0, month.size()) == month &&
         key.substr(month.size(), kMonth.size()) == kMonth && key.substr(month.size() + kMonth.size()) == day;
}

// [month 1..12][day 1..30] → the row of a table whose key is that day's text, or -1.
template <typename Rows>
constexpr auto RowsByDay(const Rows& rows) {
  std::array<std::array<std::int8_t, 31>, 13> index{};
  for (auto& month : index) month.fill(-1);
  for (std::size_t m = 1; m <= 12; ++m)
    for (std::size_t d = 1; d <= 30; ++d)
      for (std::size_t r = 0; r < rows.size(); ++r)
        if (KeyIs(rows[r].Key, m, d)) index[m][d] = static_cast<std::int8_t>(r);
  return index;
}

constexpr auto kLunarFestivalByDay = RowsByDay(kLunarFestivals);
constexpr auto kLunarCellFestivalByDay = RowsByDay(kLunarCellFestivals);
static_assert(kLunarFestivalByDay[1][1] == 0 && kLunarFestivalByDay[12][30] == 19);
static_assert(kLunarCellFestivalByDay[12][29] == 12 && kLunarCellFestivalByDay[1][2] == -1);

constexpr std::string_view kTwentyNinthOfLastMonth = "腊月廿九";
constexpr std::string_view kNewYearsDay = "正月初一";

}  // namespace

std::string LookUpGregorianFestivals(int year, int month, int day) {
  std::string text;
  if (month < 1 || month > 12 || day < 1 || day > 31 || !kFestivalDays[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)])
    return text;
  for (std::size_t r = kFestivalMonths[static_cast<std::size_t>(month)]; r < kFestivalMonths[static_cast<std::size_t>(month) + 1]; ++r) {
    const auto& row = kFestivals[r];
    if (!Matches(row, year, month, day)) continue;
    text += " ☆";
    text.append(row.Name.data(), row.Name.size());
  }
  return text;
}

std::vector<std::string_view> GregorianFestivalNamesOf(int year, int month, int day) {
  std::vector<std::string_view> names;
  for (const auto& row : kFestivals)
    if (Matches(row, year, month, day)) names.push_back(row.Name);
  return names;
}

std::optional<GregorianCellFestival> LookUpGregorianCellFestival(int year, int month, int day) noexcept {
  std::optional<GregorianCellFestival> result;
  if (month < 1 || month > 12 || day < 1 || day > 31 ||
      !kCellFestivalDays[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)])
    return result;
  for (std::size_t r = kCellFestivalMonths[static_cast<std::size_t>(month)]; r < kCellFestivalMonths[static_cast<std::size_t>(month) + 1]; ++r) {
    const auto& row = kCellFestivals[r];
    if (Matches(row, year, month, day)) result = GregorianCellFestival{row.Text, row.DayNumberColour};
  }
  return result;
}

StarSign LookUpStarSign(int month, int day) noexcept {
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  const int sign = kStarSignByDay[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
  return {kStarSigns[static_cast<std::size_t>(sign - 1)].Name, sign};
}

std::string_view LookUpLunarFestival(std::string_view monthDayText, std::string_view nextDayMonthDayText) noexcept {
  if (monthDayText == kTwentyNinthOfLastMonth && nextDayMonthDayText != kNewYearsDay) return {};
  for (const auto& row : kLunarFestivals)
    if (row.Key == monthDayText) return row.PanelName;
  return {};
}

std::optional<LunarCellFestival> LookUpLunarCellFestival(std::string_view monthDayText,
                                                         std::string_view nextDayMonthDayText) noexcept {
  if (monthDayText == kTwentyNinthOfLastMonth && nextDayMonthDayText != kNewYearsDay) return std::nullopt;
  for (const auto& row : kLunarCellFestivals)
    if (row.Key == monthDayText) return row.Festival;
  return std::nullopt;
}

std::string_view LookUpLunarFestival(const LunarNumbers& day, bool nextDayIsNewYear) noexcept {
  if (day.LunarMonth < 1 || day.LunarMonth > 12 || day.LunarDay < 1 || day.LunarDay > 30) return {};
  if (day.LunarMonth == 12 && day.LunarDay == 29 && !nextDayIsNewYear) return {};
  const int row = kLunarFestivalByDay[static_cast<std::size_t>(day.LunarMonth)][static_cast<std::size_t>(day.LunarDay)];
  return row < 0 ? std::string_view{} : kLunarFestivals[static_cast<std::size_t>(row)].PanelName;
}

std::optional<LunarCellFestival> LookUpLunarCellFestival(const LunarNumbers& day, bool nextDayIsNewYear) noexcept {
  if (day.LunarMonth < 1 || day.LunarMonth > 12 || day.LunarDay < 1 || day.LunarDay > 30) return std::nullopt;
  if (day.LunarMonth == 12 && day.LunarDay == 29 && !nextDayIsNewYear) return std::nullopt;
  const int row = kLunarCellFestivalByDay[static_cast<std::size_t>(day.LunarMonth)][static_cast<std::size_t>(day.LunarDay)];
  if (row < 0) return std::nullopt;
  return kLunarCellFestivals[static_cast<std::size_t>(row)].Festival;
}

bool IsNewYearsEve(DayNumber n) noexcept {
  if (!IsInLunarRange(n)) return false;
  const auto today = LunarNumbersOf(n);
  if (today->LunarMonth != 12) return false;
  if (today->LunarDay == 30) return true;
  if (today->LunarDay != 29) return false;
  const auto next = LunarNumbersOf(n + 1);  // 2050-01-23 still converts
  return next && next->LunarMonth == 1 && next->LunarDay == 1;
}

std::string LunarFestivalTextOf(DayNumber n) {
  const CivilDate g = CivilDateOf(n);
  if (!IsInLunarRange(g.Year, g.Month, g.Day)) return {};
  const auto today = ConvertToLunar(n);
  std::string next;
  if (today->LunarMonthDayText == kTwentyNinthOfLastMonth) {
    if (auto tomorrow = ConvertToLunar(n + 1)) next = std::move(tomorrow->LunarMonthDayText);
  }
  const auto name = LookUpLunarFestival(today->LunarMonthDayText, next);
  if (name.empty()) return {};
  std::string text = " ★";
  text.append(name.data(), name.size());
  return text;
}

}  // namespace calvox::engine

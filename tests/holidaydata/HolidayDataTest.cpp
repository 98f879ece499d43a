// The shipped holiday files against what the law and the notices fix: the statutory days of
// each festival (the lunar ones and 清明 from the engine), the weekdays of the make-up working
// days, and a table of days the notices name.
//
// The files are read here with a reader of their own, so that a fault in the program's loader
// cannot hide a fault in the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ChosenSolarTerms.h"
#include "engine/DayNumber.h"
#include "engine/LunarConversion.h"
#include "engine/SolarTerms.h"

namespace calvox::engine {
namespace {

constexpr int kFirstYear = 2007;
constexpr int kLastYear = 2026;
constexpr int kQingmingTerm = 6;  // index in SolarTermNames

struct Period {
  DayNumber From = 0;
  DayNumber To = 0;
  std::string Name;
  int Line = 0;
};

struct WorkingDay {
  DayNumber Day = 0;
  std::string Name;
  int Line = 0;
};

struct YearFile {
  int Year = 0;
  std::map<std::string, std::vector<std::string>> Headers;
  std::vector<Period> Periods;
  std::vector<WorkingDay> WorkingDays;
  std::vector<std::string> Faults;  // "line N: what"
};

std::string Iso(DayNumber n) {
  const CivilDate d = CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

std::optional<DayNumber> ParseIso(const std::string& s) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  std::istringstream in(s);
  if (s.size() != 10 || !(in >> y >> dash1 >> m >> dash2 >> d) || dash1 != '-' || dash2 != '-') return std::nullopt;
  if (!IsValidDate(y, m, d)) return std::nullopt;
  return DayNumberOf(y, m, d);
}

std::string PathOf(int year) { return std::string(CALVOX_HOLIDAY_DATA_DIR) + "/" + std::to_string(year) + ".txt"; }

YearFile Read(int year) {
  YearFile file;
  file.Year = year;
  std::ifstream in(PathOf(year), std::ios::binary);
  if (!in) {
    file.Faults.push_back("cannot be read");
    return file;
  }
  std::string line;
  int number = 0;
  auto fault = [&](const std::string& what) { file.Faults.push_back("line " + std::to_string(number) + ": " + what); };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') fault("carriage return");
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "休" || w[0] == "班") {
      const std::size_t dates = w[0] == "休" ? 2 : 1;
      if (w.size() != dates + 2) {
        fault("wrong number of words");
        continue;
      }
      std::vector<DayNumber> days;
      for (std::size_t i = 1; i <= dates; ++i) {
        const auto day = ParseIso(w[i]);
        if (!day)
          fault("not a date: " + w[i]);
        else
          days.push_back(*day);
      }
      if (days.size() != dates) continue;
      if (dates == 2)
        file.Periods.push_back({days[0], days[1], w.back(), number});
      else
        file.WorkingDays.push_back({days[0], w.back(), number});
      continue;
    }
    const auto colon = line.find(": ");
    if (colon == std::string::npos) {
      fault("neither a header nor an entry");
      continue;
    }
    file.Headers[line.substr(0, colon)].push_back(line.substr(colon + 2));
  }
  return file;
}

const std::vector<YearFile>& AllFiles() {
  static const std::vector<YearFile> files = [] {
    std::vector<YearFile> all;
    for (int year = kFirstYear; year <= kLastYear; ++year) all.push_back(Read(year));
    return all;
  }();
  return files;
}

// The day of a lunar date in the lunar year that begins in Gregorian `year`.
DayNumber LunarDay(int year, int month, int day) {
  for (DayNumber n = DayNumberOf(year, 1, 15); n <= DayNumberOf(year, 12, 31); ++n) {
    const auto lunar = LunarDateOf(n);
    if (lunar && lunar->Year == year && lunar->Month == LunarMonthNumber{month} && lunar->Day == day) return n;
  }
  ADD_FAILURE() << "no lunar " << year << "-" << month << "-" << day;
  return 0;
}

// The statutory days (法定节假日) of one year, by festival, as the 全国年节及纪念日放假办法 in
// force that year gives them: 2007 under the 1999 text, 2008–2024 under the 2007 text (the
// Spring Festival from 除夕 to 初二 until the 2013 revision moved it to 初一–初三 from 2014),
// 2025 on under the 2024 text.
std::map<std::string, std::vector<DayNumber>> StatutoryDays(int year) {
  const DayNumber newYear = LunarDay(year, 1, 1);
  std::map<std::string, std::vector<DayNumber>> days;
  days["元旦"] = {DayNumberOf(year, 1, 1)};
  if (year >= 2025)
    days["春节"] = {newYear - 1, newYear, newYear + 1, newYear + 2};
  else if (year >= 2008 && year <= 2013)
    days["春节"] = {newYear - 1, newYear, newYear + 1};
  else
    days["春节"] = {newYear, newYear + 1, newYear + 2};
  if (year == 2007)
    days["劳动节"] = {DayNumberOf(year, 5, 1), DayNumberOf(year, 5, 2), DayNumberOf(year, 5, 3)};
  else if (year >= 2025)
    days["劳动节"] = {DayNumberOf(year, 5, 1), DayNumberOf(year, 5, 2)};
  else
    days["劳动节"] = {DayNumberOf(year, 5, 1)};
  if (year >= 2008) {
    days["清明节"] = {SolarTermDay(year, kQingmingTerm, SolarTermMode::Formula)};
    days["端午节"] = {LunarDay(year, 5, 5)};
    days["中秋节"] = {LunarDay(year, 8, 15)};
  }
  days["国庆节"] = {DayNumberOf(year, 10, 1), DayNumberOf(year, 10, 2), DayNumberOf(year, 10, 3)};
  return days;
}

// The period names under which a festival's statutory days may lie.
bool Covers(const std::string& periodName, const std::string& festival) {
  if (periodName == festival) return true;
  return periodName == "中秋节、国庆节" && (festival == "中秋节" || festival == "国庆节");
}

const Period* PeriodHolding(const YearFile& file, DayNumber day) {
  for (const auto& p : file.Periods)
    if (p.From <= day && day <= p.To) return &p;
  return nullptr;
}

class EveryYear : public ::testing::TestWithParam<int> {
 protected:
  const YearFile& File() const { return AllFiles()[static_cast<std::size_t>(GetParam() - kFirstYear)]; }
};

TEST_P(EveryYear, ReadsWithoutFaultAndNamesItsNotice) {
  const YearFile& file = File();
  const int year = GetParam();
  for (const auto& f : file.Faults) ADD_FAILURE() << PathOf(year) << " " << f;
  for (const char* key : {"title", "published", "source"}) {
    const auto it = file.Headers.find(key);
    ASSERT_TRUE(it != file.Headers.end()) << year << " has no " << key;
    EXPECT_EQ(it->second.size(), 1u) << year << " " << key;
  }
  for (const auto& [key, values] : file.Headers)
    EXPECT_TRUE(key == "title" || key == "published" || key == "source" || key == "amendment" || key == "onetime")
        << year << " " << key;

  EXPECT_EQ(file.Headers.at("title")[0], "国务院办公厅关于" + std::to_string(year) + "年部分节假日安排的通知");
  // Each notice came out in the autumn or December before its year, before its first day.
  const auto published = ParseIso(file.Headers.at("published")[0]);
  ASSERT_TRUE(published) << year << " published";
  EXPECT_EQ(CivilDateOf(*published).Year, year - 1) << year;
  for (const auto& p : file.Periods) EXPECT_LT(*published, p.From) << year << " line " << p.Line;
  for (const auto& w : file.WorkingDays) EXPECT_LT(*published, w.Day) << year << " line " << w.Line;
  const std::string& source = file.Headers.at("source")[0];
  EXPECT_TRUE(source.starts_with("https://www.gov.cn/") || source.starts_with("http://www.gov.cn/")) << source;
  EXPECT_EQ(source.find(' '), std::string::npos) << source;
}

TEST_P(EveryYear, DatesLieInTheFilesRangeAndNoDayIsNamedTwice) {
  const YearFile& file = File();
  const int year = GetParam();
  const DayNumber first = DayNumberOf(year - 1, 12, 1), last = DayNumberOf(year, 12, 31);
  std::map<DayNumber, int> named;  // day -> line
  auto claim = [&](DayNumber d, int line) {
    EXPECT_GE(d, first) << year << " line " << line << " " << Iso(d);
    EXPECT_LE(d, last) << year << " line " << line << " " << Iso(d);
    const auto [it, fresh] = named.emplace(d, line);
    EXPECT_TRUE(fresh) << year << " " << Iso(d) << " on lines " << it->second << " and " << line;
  };
  for (const auto& p : file.Periods) {
    EXPECT_LE(p.From, p.To) << year << " line " << p.Line;
    for (DayNumber d = p.From; d <= p.To; ++d) claim(d, p.Line);
  }
  for (const auto& w : file.WorkingDays) claim(w.Day, w.Line);
}

TEST_P(EveryYear, EveryMakeUpWorkingDayIsASaturdayOrSunday) {
  for (const auto& w : File().WorkingDays) {
    const int weekday = WeekdayOf(w.Day);  // 1 = Sunday, 7 = Saturday
    EXPECT_TRUE(weekday == 1 || weekday == 7) << GetParam() << " line " << w.Line << " " << Iso(w.Day) << " is "
                                              << WeekdayNames[static_cast<std::size_t>(weekday)];
  }
}

// The first word of each "onetime:" line: the holidays given once by a notice of their own.
std::set<std::string> OneTimeNames(const YearFile& file) {
  std::set<std::string> names;
  if (const auto it = file.Headers.find("onetime"); it != file.Headers.end())
    for (const auto& value : it->second) names.insert(value.substr(0, value.find(' ')));
  return names;
}

TEST_P(EveryYear, NamesAreFestivalsAndEachWorkingDayBelongsToAPeriodOfItsFile) {
  const YearFile& file = File();
  std::set<std::string> names{"元旦", "春节", "清明节", "劳动节", "端午节", "中秋节", "国庆节", "中秋节、国庆节"};
  names.merge(OneTimeNames(file));
  for (const auto& p : file.Periods) EXPECT_TRUE(names.contains(p.Name)) << GetParam() << " line " << p.Line;
  for (const auto& w : file.WorkingDays) {
    EXPECT_TRUE(
        std::any_of(file.Periods.begin(), file.Periods.end(), [&](const Period& p) { return p.Name == w.Name; }))
        << GetParam() << " line " << w.Line << " " << w.Name;
  }
}

TEST_P(EveryYear, EveryPeriodHoldsItsFestivalsStatutoryDays) {
  const int year = GetParam();
  const YearFile& file = File();
  const auto statutory = StatutoryDays(year);
  std::size_t count = 0;
  for (const auto& [festival, days] : statutory) {
    for (DayNumber d : days) {
      ++count;
      const Period* p = PeriodHolding(file, d);
      ASSERT_NE(p, nullptr) << year << " " << festival << " " << Iso(d) << " is not a day off";
      EXPECT_TRUE(Covers(p->Name, festival))
          << year << " " << festival << " " << Iso(d) << " lies in " << p->Name << " (line " << p->Line << ")";
    }
  }
  // The law's figure for the year: 10 days in 2007, 11 from 2008, 13 from 2025. It counts a
  // festival's day, not a date: the Mid-Autumn Festival on October 1 (2020) or 3 (2009) is one
  // of the eleven days although National Day holds that date too.
  const std::size_t figure = year == 2007 ? 10 : year >= 2025 ? 13 : 11;
  EXPECT_EQ(count, figure) << year;

  // And no period without a statutory day of its own festival, but for a holiday given once.
  const auto oneTime = OneTimeNames(file);
  for (const auto& p : file.Periods) {
    if (oneTime.contains(p.Name)) continue;
    bool holds = false;
    for (const auto& [festival, days] : statutory)
      for (DayNumber d : days) holds = holds || (Covers(p.Name, festival) && p.From <= d && d <= p.To);
    EXPECT_TRUE(holds) << year << " line " << p.Line << " " << p.Name << " " << Iso(p.From) << ".." << Iso(p.To);
  }
}

INSTANTIATE_TEST_SUITE_P(HolidayData, EveryYear, ::testing::Range(kFirstYear, kLastYear + 1),
                         [](const auto& row) { return "Y" + std::to_string(row.param); });

// 清明 of the files is the day of the program's solar term; the notices that name the day
// (2008 "4月4日（清明节）", 2009 "4月4日（星期六、农历清明当日）") agree with the formula.
TEST(HolidayData, QingmingOfTheNoticesIsTheFormulasTermDay) {
  EXPECT_EQ(SolarTermDay(2008, kQingmingTerm, SolarTermMode::Formula), DayNumberOf(2008, 4, 4));
  EXPECT_EQ(SolarTermDay(2009, kQingmingTerm, SolarTermMode::Formula), DayNumberOf(2009, 4, 4));
  EXPECT_EQ(SolarTermDay(2023, kQingmingTerm, SolarTermMode::Formula), DayNumberOf(2023, 4, 5));  // "4月5日放假，共1天"
}

// A December day belongs to one notice only.
TEST(HolidayData, NoDayIsNamedByTwoYearsFiles) {
  std::map<DayNumber, int> owner;
  for (const auto& file : AllFiles()) {
    auto claim = [&](DayNumber d) {
      const auto [it, fresh] = owner.emplace(d, file.Year);
      EXPECT_TRUE(fresh) << Iso(d) << " in " << it->second << " and " << file.Year;
    };
    for (const auto& p : file.Periods)
      for (DayNumber d = p.From; d <= p.To; ++d) claim(d);
    for (const auto& w : file.WorkingDays) claim(w.Day);
  }
}

enum class Kind { Off, Working, Ordinary };

const char* NameOf(Kind k) { return k == Kind::Off ? "休" : k == Kind::Working ? "班" : "ordinary"; }

struct KnownDay {
  int FileYear;
  int Y, M, D;
  Kind Expected;
  const char* Name;  // the festival, for days off and working days
};

// Days the notices name, at the places where the arrangements are easy to get wrong.
constexpr KnownDay kKnownDays[] = {
    {2026, 2026, 2, 14, Kind::Working, "春节"},  // a Saturday
    {2026, 2026, 2, 15, Kind::Off, "春节"},
    {2026, 2026, 2, 23, Kind::Off, "春节"},
    {2026, 2026, 2, 24, Kind::Ordinary, ""},
    {2025, 2025, 1, 26, Kind::Working, "春节"},
    {2025, 2025, 1, 28, Kind::Off, "春节"},  // 除夕, a statutory day from 2025
    {2020, 2020, 1, 24, Kind::Off, "春节"},
    {2020, 2020, 1, 31, Kind::Off, "春节"},  // the extension of January 26/27
    {2020, 2020, 2, 1, Kind::Off, "春节"},   // no longer a working day after the extension
    {2020, 2020, 2, 2, Kind::Off, "春节"},
    {2020, 2020, 2, 3, Kind::Ordinary, ""},
    {2019, 2018, 12, 29, Kind::Working, "元旦"},
    {2019, 2018, 12, 30, Kind::Off, "元旦"},
    {2019, 2019, 4, 28, Kind::Working, "劳动节"},  // the May Day change of March 2019
    {2019, 2019, 5, 4, Kind::Off, "劳动节"},
    {2019, 2019, 5, 5, Kind::Working, "劳动节"},
    {2013, 2013, 4, 7, Kind::Working, "清明节"},
    {2013, 2013, 10, 12, Kind::Working, "国庆节"},
    {2008, 2007, 12, 29, Kind::Working, "元旦"},  // the 2008 notice, published in December 2007
    {2008, 2007, 12, 30, Kind::Off, "元旦"},
    {2008, 2007, 12, 31, Kind::Off, "元旦"},
    {2008, 2008, 1, 1, Kind::Off, "元旦"},
    {2007, 2006, 12, 30, Kind::Working, "元旦"},
    {2007, 2007, 5, 7, Kind::Off, "劳动节"},
    {2015, 2015, 9, 3, Kind::Off, "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},  // its own notice
    {2015, 2015, 9, 5, Kind::Off, "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},
    {2015, 2015, 9, 6, Kind::Working, "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},
};

TEST(HolidayData, KnownDaysOfTheNotices) {
  for (const auto& k : kKnownDays) {
    const YearFile& file = AllFiles()[static_cast<std::size_t>(k.FileYear - kFirstYear)];
    const DayNumber day = DayNumberOf(k.Y, k.M, k.D);
    const Period* period = PeriodHolding(file, day);
    const auto working = std::find_if(file.WorkingDays.begin(), file.WorkingDays.end(),
                                      [&](const WorkingDay& w) { return w.Day == day; });
    const Kind found = period ? Kind::Off : working != file.WorkingDays.end() ? Kind::Working : Kind::Ordinary;
    EXPECT_STREQ(NameOf(found), NameOf(k.Expected)) << k.FileYear << ".txt " << Iso(day);
    if (found == Kind::Off && k.Expected == Kind::Off) {
      EXPECT_EQ(period->Name, k.Name) << Iso(day);
    }
    if (found == Kind::Working && k.Expected == Kind::Working) {
      EXPECT_EQ(working->Name, k.Name) << Iso(day);
    }
  }
}

TEST(HolidayData, TheAmendedYearsNameTheirAmendments) {
  const auto amendments = [](int year) {
    const auto& headers = AllFiles()[static_cast<std::size_t>(year - kFirstYear)].Headers;
    const auto it = headers.find("amendment");
    return it == headers.end() ? std::vector<std::string>{} : it->second;
  };
  const auto a2020 = amendments(2020);
  ASSERT_EQ(a2020.size(), 1u);
  EXPECT_TRUE(a2020[0].starts_with("国务院办公厅关于延长2020年春节假期的通知 2020-01-")) << a2020[0];
  const auto a2019 = amendments(2019);
  ASSERT_EQ(a2019.size(), 1u);
  EXPECT_TRUE(a2019[0].starts_with("国务院办公厅关于调整2019年劳动节假期安排的通知 2019-03-")) << a2019[0];
}

}  // namespace
}  // namespace calvox::engine

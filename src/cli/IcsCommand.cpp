#include <libical/ical.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "calvox/Version.h"
#include "cli/Commands.h"
#include "cli/DatesCommand.h"
#include "cli/IcsCalendar.h"
#include "cli/IcsText.h"
#include "cli/Output.h"
#include "engine/Almanac.h"
#include "engine/DayRecord.h"
#include "engine/Festivals.h"
#include "holidays/HolidayCalendar.h"
#include "sheet/DaySheet.h"

namespace calvox::cli {
namespace {

constexpr std::string_view kLunarFestival = "农历节日";
constexpr std::string_view kGregorianFestival = "公历节日";
constexpr std::string_view kSolarTerm = "节气";
constexpr std::string_view kHoliday = "法定节假日";
constexpr std::string_view kWorkingDay = "调休上班";
constexpr std::string_view kMoonPhase = "月相";
constexpr std::string_view kSanfu = "三伏";
constexpr std::string_view kShujiu = "数九";
const std::string kRangeNotice = std::string(engine::kLunarRangeText).append("，本日无农历日期。");

// A stable short key for a name, so that one festival on one day keeps its UID in every
// export, whatever else the year holds.
std::string NameKey(std::string_view name) {
  std::uint32_t hash = 2166136261U;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 16777619U;
  std::string text(8, '0');
  for (int k = 7; k >= 0; --k, hash >>= 4) text[static_cast<std::size_t>(k)] = "0123456789abcdef"[hash & 15];
  return text;
}

std::string Compact(const engine::CivilDate& d) { return IcsDate(d); }

class EventWriter {
 public:
  explicit EventWriter(Output& out) : out_(out), stamp_(IcsUtcStamp(std::time(nullptr))) {}

  void Write(const engine::DayRecord& day, std::string_view uidKind, std::string_view category, std::string_view name) {
    Write(day.Day, day.Day, uidKind, category, name, name, DescriptionOf(day));
  }

  // A solar term's UID names its Gregorian year rather than its day: each term comes once
  // a year, and the formula and the sky can put it on neighbouring days, which must stay one
  // event for a calendar that imports both.
  void WriteTerm(const engine::DayRecord& day) {
    const std::string uid =
        std::to_string(engine::CivilDateOf(day.Day).Year) + "-term-" + NameKey(day.SolarTermName) + "@calvox";
    WriteEvent(day.Day, day.Day, uid, kSolarTerm, day.SolarTermName, DescriptionOf(day));
  }

  // A counted period of the almanac (初伏, 三九): its UID names the year it is counted in and
  // the period, so the event keeps it whichever day it starts on.
  void WritePeriod(int year, engine::DayNumber first, engine::DayNumber last, std::string_view category,
                   std::string_view name, const std::string& description) {
    const std::string uid = std::to_string(year) + "-almanac-" + NameKey(name) + "@calvox";
    WriteEvent(first, last, uid, category, name, description);
  }

  // An all-day event over the days first..last, both included.
  void Write(engine::DayNumber first, engine::DayNumber last, std::string_view uidKind, std::string_view category,
             std::string_view uidName, std::string_view summary, const std::string& description) {
    const std::string uid =
        Compact(engine::CivilDateOf(first)) + "-" + std::string(uidKind) + "-" + NameKey(uidName) + "@calvox";
    WriteEvent(first, last, uid, category, summary, description);
  }

 private:
  static std::string DescriptionOf(const engine::DayRecord& day) {
    return day.Lunar ? sheet::LunarDescriptionOf(day.Lunar) : kRangeNotice;
  }

  // The event as text straight into the output: libical's components cost thirteen times
  // the dump of the same days, for lines this plain.
  void WriteEvent(engine::DayNumber first, engine::DayNumber last, const std::string& uid, std::string_view category,
                  std::string_view summary, const std::string& description) {
    event_.clear();
    AppendIcsEvent(event_, {uid, first, last, summary, category, description, std::nullopt, {}}, stamp_);
    out_ << event_;
  }

  Output& out_;
  const std::string stamp_;
  std::string event_;  // kept from event to event, so that a run allocates once
};

using sheet::LongDateText;

// The periods and working days of the arrangements that touch the years from..to: one
// event per period of days off (a period running over New Year's Day in full), one per
// working day. A December day named by two notices is written once, for the later one.
void WriteHolidays(EventWriter& events, int fromYear, int toYear, IcsContent::Holidays which) {
  const bool daysOff = which != IcsContent::Holidays::WorkingDays;
  const bool workingDays = which != IcsContent::Holidays::DaysOff;
  holidays::HolidayCalendar calendar;
  const engine::DayNumber first = engine::DayNumberOf(fromYear, 1, 1);
  const engine::DayNumber last = engine::DayNumberOf(toYear, 12, 31);
  std::set<std::tuple<engine::DayNumber, engine::DayNumber, holidays::Festival>> written;
  for (int year = fromYear; year <= toYear + 1; ++year) {
    const holidays::Arrangement* a = calendar.ArrangementOf(year);
    if (a == nullptr) continue;
    // A one-time holiday was given by a notice of its own; its events name that one.
    auto titleOf = [a](const auto& entry) -> const std::string& {
      for (const auto& h : a->OneTime)
        if (entry.Name == holidays::Festival::OneTime && h.Name == entry.OwnName) return h.Title;
      return a->Title;
    };
    for (const auto& p : a->Periods) {
      if (!daysOff) break;
      if (p.To < first || p.From > last) continue;
      const auto mark = calendar.MarkOf(p.From);
      const int length = p.To - p.From + 1;
      if (!mark || mark->Kind != holidays::DayKind::Off || mark->Name != p.Name || mark->OwnName != p.OwnName ||
          mark->PeriodLength != length)
        continue;
      if (!written.emplace(p.From, p.To, p.Name).second) continue;
      const std::string name(holidays::DisplayNameOf(p));
      std::string description = name + "：" + LongDateText(p.From);
      if (p.To != p.From) description += "至" + LongDateText(p.To);
      description += "放假，共" + std::to_string(length) + "天。" + titleOf(p);
      events.Write(p.From, p.To, "holiday", kHoliday, name, name + " 放假", description);
    }
    for (const auto& w : a->WorkingDays) {
      if (!workingDays) break;
      if (w.Day < first || w.Day > last) continue;
      const auto mark = calendar.MarkOf(w.Day);
      if (!mark || mark->Kind != holidays::DayKind::Working || mark->Name != w.Name || mark->OwnName != w.OwnName)
        continue;
      if (!written.emplace(w.Day, w.Day, w.Name).second) continue;
      const std::string name(holidays::DisplayNameOf(w));
      events.Write(w.Day, w.Day, "workday", kHoliday, name, kWorkingDay,
                   name + "调休上班：" + LongDateText(w.Day) + "上班。" + titleOf(w));
    }
  }
}

std::string PeriodDescription(std::string_view name, engine::DayNumber first, engine::DayNumber last) {
  return std::string(name) + "：" + LongDateText(first) + "至" + sheet::ShortDateText(engine::CivilDateOf(last)) +
         "，共" + std::to_string(last - first + 1) + "天";
}

// The almanac of the years from..to: 初伏, 中伏 and 末伏 of each summer, the nine 九 counted
// from each year's 冬至, and every principal phase of the Moon on its day with its moment.
void WriteAlmanac(EventWriter& events, int fromYear, int toYear) {
  for (int year = fromYear; year <= toYear; ++year) {
    const engine::SanfuOfYear fu = engine::SanfuOf(year);
    const engine::DayNumber starts[] = {fu.Chufu, fu.Zhongfu, fu.Mofu, fu.Mofu + 10};
    for (std::size_t k = 0; k < engine::kFuNames.size(); ++k)
      events.WritePeriod(year, starts[k], starts[k + 1] - 1, kSanfu, engine::kFuNames[k],
                         PeriodDescription(engine::kFuNames[k], starts[k], starts[k + 1] - 1));
    // The count that begins on this year's 冬至 and reaches into the next year.
    const engine::DayNumber yijiu = engine::ShujiuStartOf(year);
    for (std::size_t k = 0; k < engine::kJiuNames.size(); ++k) {
      const engine::DayNumber start = yijiu + 9 * static_cast<int>(k);
      events.WritePeriod(year, start, start + 8, kShujiu, engine::kJiuNames[k],
                         PeriodDescription(engine::kJiuNames[k], start, start + 8));
    }
  }
  engine::ForEachMoonPhase(engine::DayNumberOf(fromYear, 1, 1), engine::DayNumberOf(toYear, 12, 31),
                           [&events](const engine::MoonPhaseMoment& m) {
                             engine::AlmanacDay day;
                             day.Moon = engine::MoonPhaseOfDay{m.Quarter, true, m.Minute};
                             const std::string name(day.Moon->Name());
                             events.Write(m.Day(), m.Day(), "moon", kMoonPhase, name, day.MoonText(),
                                          name + "：" + LongDateText(m.Day()) + " " + day.PhaseTime() + "（北京时间）");
                           });
}

// The events of the day's festivals and solar term.
void WriteDayEvents(EventWriter& events, const engine::DayRecord& day) {
  if (!day.LunarFestivalName.empty()) events.Write(day, "lunar", kLunarFestival, day.LunarFestivalName);
  for (const auto festival : day.GregorianFestivalNames) events.Write(day, "gregorian", kGregorianFestival, festival);
  if (!day.SolarTermName.empty()) events.WriteTerm(day);
}

}  // namespace

void WriteIcsEventsOf(Output& out, const sheet::DaySheet& sheet) {
  EventWriter events(out);
  WriteDayEvents(events, sheet.Record);
}

int RunIcs(int fromYear, int toYear, IcsContent content, const engine::DayOptions& options) {
  using Main = IcsContent::Main;
  // The 纪念日 are read before anything is written, so that a store that cannot be read
  // leaves no half file.
  std::vector<dates::PersonalDate> personalDates;
  if (content.What == Main::PersonalDates) {
    try {
      personalDates = ReadAllDates();
    } catch (const dates::StoreError& e) {
      return Complain(e.what(), 1);
    }
  }
  const bool withHolidays = content.HolidayEvents != IcsContent::Holidays::None;
  const char* name = content.What == Main::PersonalDates
                         ? (withHolidays ? "Calvox 纪念日与法定节假日" : "Calvox 纪念日")
                     : content.What == Main::Nothing ? "Calvox 法定节假日"
                                                     : "Calvox 万年历";
  Output out;
  const auto frame = CalendarFrameNamed(name);
  if (!frame) return 1;
  out << frame->Head;

  EventWriter events(out);
  if (content.What == Main::Calendar) {
    const engine::DayNumber last = engine::DayNumberOf(toYear, 12, 31);
    // Day by day as the dump walks, each record stepped on from the day before.
    for (engine::DayRecordWalk walk(engine::DayNumberOf(fromYear, 1, 1), options);; walk.Next()) {
      const engine::DayRecord& day = walk.Record();
      WriteDayEvents(events, day);
      if (out.Failed()) return 1;
      if (day.Day == last) break;
    }
  }
  if (content.What == Main::PersonalDates) WriteIcsDates(out, personalDates, fromYear, toYear);
  if (withHolidays) WriteHolidays(events, fromYear, toYear, content.HolidayEvents);
  if (content.Almanac) WriteAlmanac(events, fromYear, toYear);
  out << frame->Tail;
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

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
#include "cli/Output.h"
#include "engine/DayRecord.h"
#include "engine/Festivals.h"
#include "holidays/HolidayCalendar.h"

namespace calvox::cli {
namespace {

constexpr std::string_view kLunarFestival = "农历节日";
constexpr std::string_view kGregorianFestival = "公历节日";
constexpr std::string_view kSolarTerm = "节气";
constexpr std::string_view kHoliday = "法定节假日";
constexpr std::string_view kWorkingDay = "调休上班";
const std::string kRangeNotice = std::string(engine::kLunarRangeText).append("，本日无农历日期。");

// A stable short key for a name, so that one festival on one day keeps its UID in every
// export, whatever else the year holds.
std::string NameKey(std::string_view name) {
  std::uint32_t hash = 2166136261U;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 16777619U;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

std::string Compact(const engine::CivilDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.Year, d.Month, d.Day);
  return text;
}

class EventWriter {
 public:
  explicit EventWriter(Output& out) : out_(out), stamp_(icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone())) {}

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

  // An all-day event over the days first..last, both included.
  void Write(engine::DayNumber first, engine::DayNumber last, std::string_view uidKind, std::string_view category,
             std::string_view uidName, std::string_view summary, const std::string& description) {
    const std::string uid =
        Compact(engine::CivilDateOf(first)) + "-" + std::string(uidKind) + "-" + NameKey(uidName) + "@calvox";
    WriteEvent(first, last, uid, category, summary, description);
  }

 private:
  static std::string DescriptionOf(const engine::DayRecord& day) {
    if (!day.Lunar) return kRangeNotice;
    return std::string("农历:").append(day.Lunar->LunarYearText).append(day.Lunar->LunarMonthDayText);
  }

  void WriteEvent(engine::DayNumber first, engine::DayNumber last, const std::string& uid, std::string_view category,
             std::string_view summary, const std::string& description) {
    Component event{icalcomponent_new_vevent()};
    const engine::CivilDate date = engine::CivilDateOf(first);
    icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp_));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(DateOf(date)));
    icalcomponent_add_property(event.get(), icalproperty_new_dtend(DateOf(engine::CivilDateOf(last + 1))));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(std::string(summary).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_categories(std::string(category).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_description(description.c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    out_ << Serialised(event.get());
  }

  Output& out_;
  icaltimetype stamp_;
};

std::string LongDate(engine::DayNumber n) {
  const engine::CivilDate d = engine::CivilDateOf(n);
  return std::to_string(d.Year) + "年" + std::to_string(d.Month) + "月" + std::to_string(d.Day) + "日";
}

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
      if (!mark || mark->Kind != holidays::DayKind::Off || mark->Name != p.Name || mark->OwnName != p.OwnName || mark->PeriodLength != length) continue;
      if (!written.emplace(p.From, p.To, p.Name).second) continue;
      const std::string name(holidays::DisplayNameOf(p));
      std::string description = name + "：" + LongDate(p.From);
      if (p.To != p.From) description += "至" + LongDate(p.To);
      description += "放假，共" + std::to_string(length) + "天。" + titleOf(p);
      events.Write(p.From, p.To, "holiday", kHoliday, name, name + " 放假", description);
    }
    for (const auto& w : a->WorkingDays) {
      if (!workingDays) break;
      if (w.Day < first || w.Day > last) continue;
      const auto mark = calendar.MarkOf(w.Day);
      if (!mark || mark->Kind != holidays::DayKind::Working || mark->Name != w.Name || mark->OwnName != w.OwnName) continue;
      if (!written.emplace(w.Day, w.Day, w.Name).second) continue;
      const std::string name(holidays::DisplayNameOf(w));
      events.Write(w.Day, w.Day, "workday", kHoliday, name, kWorkingDay,
                   name + "调休上班：" + LongDate(w.Day) + "上班。" + titleOf(w));
    }
  }
}

}  // namespace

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
  const char* name = content.What == Main::PersonalDates ? (withHolidays ? "Calvox 纪念日与法定节假日" : "Calvox 纪念日")
                     : content.What == Main::Nothing     ? "Calvox 法定节假日"
                                                         : "Calvox 万年历";
  Output out;
  const auto frame = CalendarFrameNamed(name);
  if (!frame) return 1;
  out << frame->Head;

  EventWriter events(out);
  if (content.What == Main::Calendar) {
    const engine::DayNumber last = engine::DayNumberOf(toYear, 12, 31);
    for (engine::DayNumber n = engine::DayNumberOf(fromYear, 1, 1); n <= last; ++n) {
      const engine::DayRecord day = engine::DayRecordOf(n, options);
      if (!day.LunarFestivalName.empty()) events.Write(day, "lunar", kLunarFestival, day.LunarFestivalName);
      for (const auto festival : day.GregorianFestivalNames)
        events.Write(day, "gregorian", kGregorianFestival, festival);
      if (!day.SolarTermName.empty()) events.WriteTerm(day);
      if (out.Failed()) return 1;
    }
  }
  if (content.What == Main::PersonalDates) WriteIcsDates(out, personalDates, fromYear, toYear);
  if (withHolidays) WriteHolidays(events, fromYear, toYear, content.HolidayEvents);
  out << frame->Tail;
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli

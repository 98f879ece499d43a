#include "cli/DatesCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <vector>

#include "cli/DateArguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/SyncSetting.h"
#include "dates/CalendarFolder.h"
#include "dates/Occurrence.h"
#include "engine/LunarConversion.h"

namespace calvox::cli {
namespace {

using dates::CalendarKind;
using dates::PersonalDate;
using engine::DayNumber;

constexpr std::string_view kOutOfRange = "超出农历查询界限";
constexpr int kMaxUpcomingDays = 3660;

struct BadInput {
  std::string Message;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Whole decimal digits, at most `maxDigits`.
std::optional<long> Number(std::string_view text, std::size_t maxDigits = 6) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// M-D or MM-DD.
std::pair<int, int> MonthDay(std::string_view text, std::string_view option) {
  const auto dash = text.find('-');
  const auto month = dash == std::string_view::npos ? std::nullopt : Number(text.substr(0, dash), 2);
  const auto day = dash == std::string_view::npos ? std::nullopt : Number(text.substr(dash + 1), 2);
  if (!month || !day) throw BadInput{"malformed " + std::string(option) + " " + Quoted(text) + ", expected MM-DD"};
  return {static_cast<int>(*month), static_cast<int>(*day)};
}

std::string Count(const PersonalDate& d, int year) { return dates::CountText(d, year); }

// 今天, 明天, 还有12天
std::string DaysUntilText(long days) {
  if (days == 0) return "今天";
  if (days == 1) return "明天";
  return "还有" + std::to_string(days) + "天";
}

// The lunar text of a day (八月十五), or the range notice outside the lunar table.
std::string LunarTextOf(DayNumber n) {
  const auto lunar = engine::LunarDateTextsOf(n);
  return lunar ? std::string(lunar->LunarMonthDayText) : std::string(kOutOfRange);
}

nlohmann::ordered_json JsonOf(const PersonalDate& d) {
  nlohmann::ordered_json j;
  j["id"] = d.Id;
  j["name"] = d.Name;
  j["kind"] = dates::NameOf(d.DateKind);
  j["calendar"] = d.Calendar == CalendarKind::Lunar ? "lunar" : "solar";
  j["month"] = d.Month;
  j["day"] = d.Day;
  j["leap"] = d.Leap;
  j["firstYear"] = d.FirstYear ? nlohmann::ordered_json(*d.FirstYear) : nlohmann::ordered_json();
  j["remindDaysBefore"] = d.RemindDaysBefore ? nlohmann::ordered_json(*d.RemindDaysBefore) : nlohmann::ordered_json();
  j["dateText"] = dates::DateText(d);
  j["note"] = d.Note;
  return j;
}

int Finish(Output& out) { return out.Flush() ? 0 : 1; }

int List(bool json) {
  const DayNumber today = Today();
  const std::vector<PersonalDate> dates = ReadAllDates();
  Output out;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const PersonalDate& d : dates) {
    const auto next = dates::NextOccurrence(d, today);
    if (json) {
      auto j = JsonOf(d);
      if (next) {
        j["next"] = {{"date", IsoDate(next->Day)}, {"daysUntil", next->Day - today}, {"count", Count(d, next->Year)}};
      } else {
        j["next"] = nullptr;
      }
      all.push_back(std::move(j));
      continue;
    }
    out << std::to_string(d.Id) << '\t' << Escaped(d.Name) << '\t' << dates::NameOf(d.DateKind) << '\t'
        << dates::DateText(d) << '\t' << (d.FirstYear ? std::to_string(*d.FirstYear) : std::string()) << '\t'
        << dates::ReminderText(d.RemindDaysBefore) << '\t';
    if (next) {
      out << IsoDate(next->Day) << '\t' << DaysUntilText(next->Day - today) << '\t' << Count(d, next->Year);
    } else {
      out << kOutOfRange << "\t\t";
    }
    out << '\t' << Escaped(d.Note) << '\n';
  }
  if (json) out << all.dump(2) << '\n';
  return Finish(out);
}

struct Upcoming {
  DayNumber Day;
  const PersonalDate* Date;
  int Year;
};

// Up to this many days the candidates are looked up by their dates, beyond it all are read.
constexpr int kLookUpDays = 62;

int ListUpcoming(int days, bool json) {
  const DayNumber today = Today();
  std::vector<PersonalDate> all;
  if (days <= kLookUpDays) {
    std::vector<dates::DateKey> keys;
    for (DayNumber n = today; n <= today + days; ++n)
      for (const auto& key : dates::KeysOn(n)) keys.push_back(key);
    all = ReadDatesWith(keys);
  } else {
    all = ReadAllDates();
  }
  std::vector<Upcoming> found;
  for (const PersonalDate& d : all)
    for (const auto& o : dates::OccurrencesBetween(d, today, today + days)) found.push_back({o.Day, &d, o.Year});
  std::stable_sort(found.begin(), found.end(), [](const Upcoming& a, const Upcoming& b) { return a.Day < b.Day; });

  Output out;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Upcoming& u : found) {
    const int weekday = engine::WeekdayOf(u.Day);
    const std::string_view weekdayName = engine::WeekdayNames[static_cast<std::size_t>(weekday)];
    if (json) {
      nlohmann::ordered_json j;
      j["date"] = IsoDate(u.Day);
      j["weekday"] = weekday;
      j["weekdayName"] = weekdayName;
      j["id"] = u.Date->Id;
      j["name"] = u.Date->Name;
      j["kind"] = dates::NameOf(u.Date->DateKind);
      j["dateText"] = dates::DateText(*u.Date);
      j["lunarText"] = LunarTextOf(u.Day);
      j["daysUntil"] = u.Day - today;
      j["count"] = Count(*u.Date, u.Year);
      list.push_back(std::move(j));
      continue;
    }
    out << IsoDate(u.Day) << '\t' << weekdayName << '\t' << Escaped(u.Date->Name) << '\t' << LunarTextOf(u.Day) << '\t'
        << DaysUntilText(u.Day - today) << '\t' << Count(*u.Date, u.Year) << '\n';
  }
  if (json) out << list.dump(2) << '\n';
  return Finish(out);
}

}  // namespace

int Complain(std::string_view message, int status) {
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  std::cerr << "calvox: " << Escaped(message) << std::endl;
  return status;
}

std::unique_ptr<dates::Store> OpenDatesStore(dates::Store::Check check) {
  auto store = dates::Store::Open(dates::DefaultDatabasePath(), check);
  if (!store->SetAsideNotice().empty()) Complain(store->SetAsideNotice(), 0);
  return store;
}

std::vector<PersonalDate> ReadAllDates() {
  try {
    return OpenDatesStore(dates::Store::Check::Header)->All();
  } catch (const dates::StoreDamaged&) {
    return OpenDatesStore(dates::Store::Check::Full)->All();
  }
}

std::vector<PersonalDate> ReadDatesWith(const std::vector<dates::DateKey>& keys) {
  try {
    return OpenDatesStore(dates::Store::Check::Header)->WithDates(keys);
  } catch (const dates::StoreDamaged&) {
    return OpenDatesStore(dates::Store::Check::Full)->WithDates(keys);
  }
}

int SyncConfiguredVdir(const Layout& layout) {
  const auto folder = ConfiguredVdir();
  if (!folder) return 0;
  auto* exportTo =
      reinterpret_cast<dates::VdirEntry*>(ModuleEntry(layout, "ics", "the iCalendar writer", dates::kVdirEntryName));
  if (exportTo == nullptr) return 1;
  return exportTo(folder->c_str(), dates::kDefaultVdirYears, true, nullptr, 0);
}

DatesCommand::DatesCommand(CLI::App& parent, const Layout& layout) : layout_(layout) {
  dates_ = parent.add_subcommand("dates", kDatesSummary);
  dates_->require_subcommand(1);
  dates_->footer(
      "list columns: id, name, kind, date, first year, reminder, next day, days until, age or count, note.\n"
      "upcoming columns: date, weekday, name, lunar date, days until, age or count.\n"
      "The database is $XDG_DATA_HOME/calvox/calvox.db (~/.local/share/calvox/calvox.db).");

  list_ = dates_->add_subcommand("list", "Every 纪念日 with its next day");
  list_->add_flag("--json", json_, "Write JSON");

  add_ = dates_->add_subcommand("add", "Add a 纪念日; prints its id");
  add_->add_option("NAME", name_, "1 to 40 characters")->required();
  auto* lunar = add_->add_option("--lunar", lunar_, "A lunar date M-D, day 1..30");
  auto* solar = add_->add_option("--solar", solar_, "A Gregorian date MM-DD");
  lunar->excludes(solar);
  add_->add_flag("--leap", leap_, "The lunar month is a leap month (闰)")->needs(lunar);
  add_->add_option("--kind", kind_, "生日, 纪念日, 忌日 or 其他 (default 生日)");
  add_->add_option("--year", year_, "The first year (a lunar year for a lunar date), for the age or the count");
  add_->add_option("--remind", remind_, "Days before: 0 (the day itself, the default), 1, 3, 7, or none");
  add_->add_option("--note", note_, "Up to 200 characters");

  remove_ = dates_->add_subcommand("remove", "Remove a 纪念日");
  remove_->add_option("ID", id_, "Its id, as list shows it")->required();

  upcoming_ = dates_->add_subcommand("upcoming", "The 纪念日 of the coming days, by date");
  upcoming_->add_option("--days", days_, "How many days after today (default 30)");
  upcoming_->add_flag("--json", json_, "Write JSON");

  export_ = dates_->add_subcommand(
      "export", "Bring a calendar folder (vdir) up to date: one .ics file per occurrence, for vdirsyncer and CalDAV");
  export_->add_option("--vdir", vdir_, "The folder (default: [Sync] Vdir= of Calvox.ini)")->type_name("DIR");
  export_->add_option("--years", years_, "How many years from this one (default 20)")->type_name("N");
}

bool DatesCommand::Parsed() const { return dates_->parsed(); }

int DatesCommand::Run() {
  try {
    // Everything the user typed is checked before the database is opened.
    PersonalDate date;
    std::int64_t id = 0;
    int days = 30;
    if (add_->parsed()) {
      date.Name = name_;
      if (lunar_.empty() && solar_.empty()) throw BadInput{"a date is needed: --lunar M-D or --solar MM-DD"};
      date.Calendar = lunar_.empty() ? CalendarKind::Solar : CalendarKind::Lunar;
      std::tie(date.Month, date.Day) =
          MonthDay(lunar_.empty() ? solar_ : lunar_, lunar_.empty() ? "--solar" : "--lunar");
      date.Leap = leap_;
      const auto kind = dates::KindNamed(kind_);
      if (!kind) throw BadInput{"unknown kind " + Quoted(kind_) + " (生日, 纪念日, 忌日 or 其他)"};
      date.DateKind = *kind;
      if (!year_.empty()) {
        const auto year = Number(year_, 4);
        if (!year) throw BadInput{"malformed year " + Quoted(year_) + ", expected YYYY"};
        date.FirstYear = static_cast<int>(*year);
      }
      if (remind_ == "none" || remind_ == "不提醒") {
        date.RemindDaysBefore.reset();
      } else if (!remind_.empty()) {
        const auto n = Number(remind_, 2);
        if (!n || !dates::IsReminderChoice(static_cast<int>(*n)))
          throw BadInput{"--remind takes 0, 1, 3, 7 or none, not " + Quoted(remind_)};
        date.RemindDaysBefore = static_cast<int>(*n);
      }
      date.Note = note_;
      if (auto error = dates::ValidationError(date)) throw BadInput{*error};
    } else if (remove_->parsed()) {
      const auto n = Number(id_, 18);
      if (!n || *n == 0) throw BadInput{"malformed id " + Quoted(id_)};
      id = *n;
    } else if (export_->parsed()) {
      if (!years_.empty()) {
        const auto n = Number(years_, 3);
        if (!n || *n < 1 || *n > kMaxVdirYears)
          throw BadInput{"--years takes 1.." + std::to_string(kMaxVdirYears) + ", not " + Quoted(years_)};
        days = static_cast<int>(*n);
      } else {
        days = dates::kDefaultVdirYears;
      }
      if (vdir_.empty()) {
        const auto configured = ConfiguredVdir();
        if (!configured)
          throw BadInput{"no calendar folder: give --vdir DIR, or set Vdir= in [Sync] of " + SettingsPath()};
        vdir_ = *configured;
      }
    } else if (upcoming_->parsed() && !days_.empty()) {
      const auto n = Number(days_, 5);
      if (!n || *n > kMaxUpcomingDays)
        throw BadInput{"--days takes 0.." + std::to_string(kMaxUpcomingDays) + ", not " + Quoted(days_)};
      days = static_cast<int>(*n);
    }

    if (list_->parsed()) return List(json_);
    if (upcoming_->parsed()) return ListUpcoming(days, json_);
    if (export_->parsed()) {
      auto* exportTo = reinterpret_cast<dates::VdirEntry*>(
          ModuleEntry(layout_, "ics", "the iCalendar writer", dates::kVdirEntryName));
      return exportTo == nullptr ? 2 : exportTo(vdir_.c_str(), days, false, nullptr, 0);
    }
    if (!add_->parsed() && !remove_->parsed()) return 2;
    // A change opens the store as readers do; damage met on the way is set aside by the full
    // check and the change goes into the new file. The store is closed before the folder of
    // events is brought up to date.
    const auto change = [&](dates::Store& store) {
      if (add_->parsed()) {
        date.Id = store.Add(date);
        return;
      }
      if (!store.Remove(id)) throw BadInput{"there is no 纪念日 with id " + std::to_string(id)};
    };
    try {
      change(*OpenDatesStore(dates::Store::Check::Header));
    } catch (const dates::StoreDamaged&) {
      change(*OpenDatesStore(dates::Store::Check::Full));
    }
    Output out;
    if (add_->parsed()) {
      out << "added " << std::to_string(date.Id) << ": " << Escaped(date.Name) << " (" << dates::DateText(date)
          << ")\n";
    } else {
      out << "removed " << std::to_string(id) << '\n';
    }
    const int status = Finish(out);
    return std::max(status, SyncConfiguredVdir(layout_));
  } catch (const BadInput& e) {
    return Complain(e.Message, 2);
  } catch (const dates::StoreError& e) {
    return Complain(e.what(), 1);
  }
  return 2;
}

}  // namespace calvox::cli

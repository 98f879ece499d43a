#include "sheet/DaySheet.h"

#include "engine/Tables.h"
#include "holidays/HolidayTexts.h"

namespace calvox::sheet {

std::string LongDateText(const engine::CivilDate& d) { return std::to_string(d.Year) + "年" + ShortDateText(d); }

std::string LongDateText(engine::DayNumber n) { return LongDateText(engine::CivilDateOf(n)); }

std::string ShortDateText(const engine::CivilDate& d) {
  return std::to_string(d.Month) + "月" + std::to_string(d.Day) + "日";
}

std::string LunarDescriptionOf(const std::optional<engine::LunarDateTexts>& lunar) {
  if (!lunar) return {};
  return std::string(kLunarPrefix).append(lunar->LunarYearText).append(lunar->LunarMonthDayText);
}

namespace {
std::string DateLineOf(const engine::CivilDate& date) { return std::string(kDatePrefix).append(LongDateText(date)); }
}  // namespace

DayHeading DayHeadingOf(engine::DayNumber n) {
  const int weekday = engine::WeekdayOf(n);
  return {DateLineOf(engine::CivilDateOf(n)), engine::WeekdayNames[static_cast<std::size_t>(weekday)],
          engine::WeekdayColourOf(weekday)};
}

HolidayPart HolidayPartOf(holidays::HolidayCalendar& calendar, engine::DayNumber n) {
  HolidayPart part;
  part.Mark = calendar.MarkOf(n);
  if (part.Mark) {
    part.Line = holidays::HolidayLineOf(*part.Mark);
  } else if (!calendar.HasArrangementFor(n)) {
    const int year = engine::CivilDateOf(n).Year;
    part.Notice = holidays::MissingArrangementNotice(year);
    const auto first = calendar.FirstYearOfData();
    part.BeforeCollectedYears = first && year < *first;
  }
  return part;
}

DaySheet DaySheetOf(engine::DayNumber n, const engine::DayOptions& options, const DaySources& sources) {
  DaySheet s;
  s.Record = engine::DayRecordOf(n, options);
  const engine::DayRecord& r = s.Record;
  s.Almanac = engine::AlmanacOf(n);
  if (sources.Holidays != nullptr) s.Holiday = HolidayPartOf(*sources.Holidays, n);
  if (sources.Dates != nullptr) s.DateItems = sources.Dates->ItemsOn(n);

  s.LongDate = LongDateText(r.Date);
  s.DateLine = DateLineOf(r.Date);
  // Outside the lunar range the stem-branches by the 节 are still there.
  if (!r.YearText.empty()) s.GanzhiLine = r.GanzhiLine();
  if (r.ZodiacNumber >= 1 && r.ZodiacNumber <= 12)
    s.ZodiacAnimal = engine::ZodiacAnimals[static_cast<std::size_t>(r.ZodiacNumber - 1)];
  s.ZodiacTooltip = r.ZodiacTooltip();
  s.StarSignTooltip = r.StarSignTooltip();
  s.SolarTermCaption = r.SolarTermCaption();
  s.SolarTermTooltip = r.SolarTermTooltip();
  s.FestivalLine = r.FestivalLine();
  s.FestivalNames = r.LunarFestivalName;
  for (const auto name : r.GregorianFestivalNames)
    s.FestivalNames.append(s.FestivalNames.empty() ? "" : " ").append(name);
  s.LunarDescription = LunarDescriptionOf(r.Lunar);
  s.AlmanacLine = s.Almanac.Line();
  s.DatesLine = DatesLineOf(s.DateItems);
  return s;
}

}  // namespace calvox::sheet

#include "sheet/MonthSheet.h"

#include "engine/Almanac.h"
#include "engine/DayRecord.h"
#include "engine/MonthGrid.h"
#include "holidays/HolidayTexts.h"

namespace calvox::sheet {

std::string CellTooltipOf(std::string_view annotationTooltip, const engine::AlmanacDay& almanac) {
  std::string text(annotationTooltip);
  if (!text.empty()) text += '\n';
  if (almanac.Moon && almanac.Moon->OnPhase)
    text.append(almanac.Moon->Name()).append(" ").append(almanac.PhaseTime()).append("\n");
  return text.append(almanac.WeekText());
}

std::string CellTooltipOf(const MonthCell& cell) {
  return CellTooltipOf(cell.Annotation.Tooltip, engine::AlmanacOf(cell.Day));
}

MonthSheet MonthSheetOf(engine::DayNumber monthStart, const engine::DayOptions& options,
                        holidays::HolidayCalendar* holidays) {
  MonthSheet m;
  m.Start = monthStart;
  const engine::CivilDate first = engine::CivilDateOf(monthStart);
  m.Days = engine::DaysInMonth(first.Month, first.Year).value_or(engine::kShortestMonthLength);
  m.InLunarRange = true;
  // Each record steps on from the day before: one walk gives every cell its annotation and
  // its term.
  engine::DayRecordWalk walk(monthStart, options);
  for (int i = 0; i < kMonthCells; ++i) {
    if (i > 0) walk.Next();
    const engine::DayRecord& r = walk.Record();
    MonthCell& cell = m.Cells[static_cast<std::size_t>(i)];
    const bool inMonth = i < m.Days;
    cell.Day = r.Day;
    cell.Weekday = r.Weekday;
    cell.Annotation = r.Cell;
    cell.SolarTermName = r.SolarTermName;
    if (!r.SolarTermName.empty()) {
      m.Terms.push_back({r.SolarTermName, r.Day, inMonth});
      engine::AppendSolarTermListLine(m.TermList, r.SolarTermName, r.Date);
    }
    if (!inMonth) continue;
    m.InLunarRange = m.InLunarRange && r.InLunarRange();
    if (holidays != nullptr) {
      cell.Mark = holidays->MarkOf(r.Day);
      m.Marked = m.Marked || cell.Mark.has_value();
    }
  }
  if (holidays != nullptr && !holidays->HasArrangementFor(monthStart))
    m.HolidayNotice = holidays::MissingArrangementNotice(first.Year);
  return m;
}

}  // namespace calvox::sheet

#include "view/AccessibleMonth.h"

#include <QStringList>

#include "engine/DayRecord.h"
#include "view/MonthModel.h"
#include "holidays/HolidayTexts.h"
#include "view/MainLayout.h"
#include "view/HolidayMarks.h"
#include "view/MonthView.h"
#include "view/PersonalDates.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

constexpr int kCellCount = layout::kCellCount;  // lblnumber(i + 31) is the annotation of cell i

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

AccessibleMonth::AccessibleMonth(MonthView& view, const MonthModel& model, const DayCells& cells,
                                 std::span<platform::Label* const, 7> headers, QWidget& grid, const HolidayMarks& marks,
                                 const PersonalDates& dates)
    : view_(view), model_(model), cells_(cells), headers_(headers), grid_(grid), marks_(marks), dates_(dates) {
  platform::SetAccessibleGrid(&grid_, this, Cells(), Headers());
  // A cell is its day number and the line under it; the reader hears both in the cell's name.
  for (int i = 0; i < kCellCount; ++i) platform::SetAccessibleKind(&cells_.Note(i), platform::AccessibleKind::Ignored);
}

AccessibleMonth::~AccessibleMonth() { platform::SetAccessibleGrid(&grid_, nullptr, Cells(), Headers()); }

QList<QWidget*> AccessibleMonth::Cells() const {
  QList<QWidget*> cells;
  for (int i = 0; i < kCellCount; ++i) cells.append(&cells_.Number(i));
  return cells;
}

QList<QWidget*> AccessibleMonth::Headers() const {
  QList<QWidget*> headers;
  for (platform::Label* header : headers_) headers.append(header);
  return headers;
}

int AccessibleMonth::IndexOf(const QWidget* cell) const {
  // the day numbers stand for their cells; the lines under them are left out
  if (!cells_.IsNumber(cell)) return -1;
  const int i = *cells_.CellOf(cell);
  return i < model_.DaysShown() ? i : -1;
}

QString AccessibleMonth::Name() const {
  const engine::YearMonth shown = model_.Shown();
  return QStringLiteral("%1年%2月").arg(shown.Year).arg(shown.Month);
}

int AccessibleMonth::RowCount() const { return model_.RowsShown(); }

QWidget* AccessibleMonth::HeaderAt(int column) const { return column >= 0 && column < 7 ? headers_[column] : nullptr; }

QWidget* AccessibleMonth::CellAt(int row, int column) const {
  const auto index = model_.IndexAt({column, row});
  return index ? &cells_.Number(*index) : nullptr;
}

bool AccessibleMonth::PlaceOf(const QWidget* cell, int* row, int* column) const {
  const int i = IndexOf(cell);
  if (i < 0) return false;
  const engine::GridCell place = *model_.CellOf(i);
  if (row) *row = place.Row;
  if (column) *column = place.Column;
  return true;
}

QString AccessibleMonth::NameOfDay(int index) const {
  const engine::DayNumber day = model_.MonthStart() + index;
  const engine::DayRecord record = engine::DayRecordOf(day, view_.DayOptions());
  QStringList parts;
  parts << QStringLiteral("%1月%2日 %3").arg(record.Date.Month).arg(record.Date.Day).arg(ToQString(record.WeekdayName));
  if (record.InLunarRange()) parts << QStringLiteral("农历") + ToQString(record.LunarText);
  if (!record.SolarTermName.empty()) parts << ToQString(record.SolarTermName);
  if (!record.LunarFestivalName.empty()) parts << ToQString(record.LunarFestivalName);
  for (std::string_view festival : record.GregorianFestivalNames) parts << ToQString(festival);
  if (marks_.Shown()) {
    if (const auto kind = marks_.BadgeOf(index)) parts << ToQString(holidays::BadgeTextOf(*kind));
  }
  const QString dates = dates_.PanelLineOf(day);
  if (!dates.isEmpty()) parts << dates;
  return parts.join(QStringLiteral("，"));
}

QString AccessibleMonth::CellName(const QWidget* cell) const {
  const int i = IndexOf(cell);
  return i < 0 ? QString() : NameOfDay(i);
}

QRect AccessibleMonth::CellRect(const QWidget* cell) const {
  if (!cells_.IsNumber(cell)) return {};
  const int i = *cells_.CellOf(cell);
  return GlobalRect(&cells_.Number(i)) | GlobalRect(&cells_.Note(i));
}

const QWidget* AccessibleMonth::SelectedCell() const {
  const auto index = model_.SelectedIndex();
  return index ? &cells_.Number(*index) : nullptr;
}

void AccessibleMonth::SelectCell(QWidget* cell) {
  const int i = IndexOf(cell);
  if (i >= 0) view_.SelectDay(i);
}

}  // namespace calvox::view

#include "view/AccessibleMonth.h"

#include <QStringList>

#include "engine/DayRecord.h"
#include "view/MonthModel.h"
#include "holidays/HolidayTexts.h"
#include "view/MainLayout.h"
#include "view/QtText.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

constexpr int kCellCount = layout::kCellCount;  // lblnumber(i + 31) is the annotation of cell i

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

AccessibleMonth::AccessibleMonth(frmMain& form, const MonthModel& model) : form_(form), model_(model) {
  QList<QWidget*> cells;
  for (int i = 0; i < kCellCount; ++i) cells.append(form_.lblnumber[i]);
  QList<QWidget*> headers;
  for (platform::Label* header : form_.Label2) headers.append(header);
  platform::SetAccessibleGrid(form_.Picture1, this, cells, headers);
  // A cell is its day number and the line under it; the reader hears both in the cell's name.
  for (int i = kCellCount; i < 2 * kCellCount; ++i)
    platform::SetAccessibleKind(form_.lblnumber[i], platform::AccessibleKind::Ignored);
}

AccessibleMonth::~AccessibleMonth() {
  QList<QWidget*> cells;
  for (int i = 0; i < kCellCount; ++i) cells.append(form_.lblnumber[i]);
  QList<QWidget*> headers;
  for (platform::Label* header : form_.Label2) headers.append(header);
  platform::SetAccessibleGrid(form_.Picture1, nullptr, cells, headers);
}

int AccessibleMonth::IndexOf(const QWidget* cell) const {
  // the day numbers stand for their cells; the lines under them are left out
  if (!form_.cells.IsNumber(cell)) return -1;
  const int i = *form_.cells.CellOf(cell);
  return i < model_.DaysShown() ? i : -1;
}

QString AccessibleMonth::Name() const {
  const engine::YearMonth shown = model_.Shown();
  return QStringLiteral("%1年%2月").arg(shown.Year).arg(shown.Month);
}

int AccessibleMonth::RowCount() const { return model_.RowsShown(); }

QWidget* AccessibleMonth::HeaderAt(int column) const {
  return column >= 0 && column < 7 ? form_.Label2[column] : nullptr;
}

QWidget* AccessibleMonth::CellAt(int row, int column) const {
  const auto index = model_.IndexAt({column, row});
  return index ? form_.lblnumber[*index] : nullptr;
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
  const engine::DayRecord record = engine::DayRecordOf(day, form_.monthView->DayOptions());
  QStringList parts;
  parts << QStringLiteral("%1月%2日 %3").arg(record.Date.Month).arg(record.Date.Day).arg(ToQString(record.WeekdayName));
  if (record.InLunarRange()) parts << QStringLiteral("农历") + ToQString(record.LunarText);
  if (!record.SolarTermName.empty()) parts << ToQString(record.SolarTermName);
  if (!record.LunarFestivalName.empty()) parts << ToQString(record.LunarFestivalName);
  for (std::string_view festival : record.GregorianFestivalNames) parts << ToQString(festival);
  if (form_.holidayMarks->Shown()) {
    if (const auto kind = form_.holidayMarks->BadgeOf(index)) parts << ToQString(holidays::BadgeTextOf(*kind));
  }
  const QString dates = form_.personalDates->PanelLineOf(day);
  if (!dates.isEmpty()) parts << dates;
  return parts.join(QStringLiteral("，"));
}

QString AccessibleMonth::CellName(const QWidget* cell) const {
  const int i = IndexOf(cell);
  return i < 0 ? QString() : NameOfDay(i);
}

QRect AccessibleMonth::CellRect(const QWidget* cell) const {
  if (!form_.cells.IsNumber(cell)) return {};
  const int i = *form_.cells.CellOf(cell);
  return GlobalRect(&form_.cells.Number(i)) | GlobalRect(&form_.cells.Note(i));
}

const QWidget* AccessibleMonth::SelectedCell() const {
  const auto index = model_.SelectedIndex();
  return index ? form_.lblnumber[*index] : nullptr;
}

void AccessibleMonth::SelectCell(QWidget* cell) {
  const int i = IndexOf(cell);
  if (i >= 0) form_.monthView->SelectDay(i);
}

}  // namespace calvox::view

#include "view/MonthView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include "engine/CellAnnotation.h"
#include "engine/Colours.h"
#include "engine/DayRecord.h"
#include "engine/DayNumber.h"
#include "engine/MonthGrid.h"
#include "platform/Accessibility.h"
#include "view/AccessibleMonth.h"
#include "view/DateTexts.h"
#include "view/DayMenu.h"
#include "view/KeyboardFocus.h"
#include "view/MainLayout.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

using engine::CivilDate;
using engine::DayNumber;

// Grid geometry, in twips.
constexpr int kFirstColumnLeft = layout::kGridLeft;
constexpr int kColumnStep = layout::kGridColumnStep;
constexpr int kRowStep = layout::kGridRowStep;
constexpr int kCellCount = layout::kCellCount;
constexpr int kAnnotationBase = layout::kCellCount;  // lblnumber(i + 31) is the annotation of cell i
// annotation label below its day number
constexpr int kAnnotationOffset = layout::PlaceOf("lblnumber", kAnnotationBase).top - layout::PlaceOf("lblnumber", 0).top;

// Label5's two places in the panel: below the solar-term line, or in it when no term falls.
constexpr int kFestivalLineTop = layout::kFestivalLineTop;
constexpr int kSolarTermLineTop = layout::kSolarTermLineTop;

const QString kSelectedCaption = QStringLiteral("所选日期信息");
const QString kTodayCaption = QStringLiteral("今天(本机日期)信息");
const QString kTodayNotice = QStringLiteral("提示:本程序中的“今天”为本地计算机时间，请确保设置准确。");
const QString kClockPrefix = QStringLiteral("现在(本机时间)是：");
const QString kTodayTooltipPrefix = QStringLiteral("今天是:");
const QString kDatePrefix = QStringLiteral("公元:");

using engine::kFirstListYear;
using engine::kLastListYear;
using palette::ToQColor;

const QString kRangeNotice = ToQString(engine::kRangeNotice);

constexpr QColor kWhite = ToQColor(engine::kWhite);
constexpr QColor kBlack = ToQColor(engine::kBlack);
constexpr QColor kHighlight = ToQColor(engine::kHighlight);
constexpr QColor kTodayLink = ToQColor(palette::kTodayLink);
constexpr QColor kTodayLinkHover = ToQColor(palette::kTodayLinkHover);

QColor WeekdayColourOf(DayNumber d) { return ToQColor(engine::WeekdayColourOf(engine::WeekdayOf(d))); }

}  // namespace

MonthView::MonthView(frmMain& form, const platform::Clock& clock) : form_(form), clock_(clock) {
  for (int i = 0; i < 2 * kCellCount; ++i) {
    connect(form_.lblnumber[i], &platform::Label::Click, this, [this, i] { SelectDay(i); });
  }
  connect(form_.cboyear, &platform::ComboBox::Click, this, &MonthView::cboyear_Click);
  connect(form_.cbomonth, &platform::ComboBox::Click, this, &MonthView::cbomonth_Click);
  connect(form_.Timer9, &QTimer::timeout, this, &MonthView::Timer9_Timer);
  connect(form_.Timer4, &QTimer::timeout, this, &MonthView::Timer4_Timer);
  connect(form_.Timer1, &QTimer::timeout, this, &MonthView::Timer1_Timer);
  connect(form_.Label10, &platform::Label::Click, this, &MonthView::GoToToday);
  connect(form_.Label10, &platform::Label::MouseMove, this, &MonthView::Label10_MouseMove);
  connect(form_.Label9, &platform::Label::MouseMove, this, &MonthView::Label9_MouseMove);
  // The header strip over the grid is the grid's one label without a tooltip of its own.
  form_.Label7->SetToolTipText(KeyboardHelpText());
  form_.installEventFilter(this);
  accessible_ = std::make_unique<AccessibleMonth>(form_);
  keyboardFocus_ = new KeyboardFocus(form_);
}

MonthView::~MonthView() = default;

// ---- today ----

CivilDate MonthView::Today() const {
  const QDate today = clock_.Now().date();
  return {today.year(), today.month(), today.day()};
}

void MonthView::WriteClockLine() { form_.LbBL->SetCaption(kClockPrefix + GeneralDateTimeText(clock_.Now())); }

void MonthView::WriteTodayDateLine(const CivilDate& today) {
  form_.lbldate->SetCaption(kDatePrefix + LongDateText(today.Year, today.Month, today.Day));
}

void MonthView::WriteTodayWeekdayLine(const CivilDate& today) {
  // The weekday line alone of SetPanelHeader, for the start-up and the return to today.
  const DayNumber day = engine::DayNumberOf(today.Year, today.Month, today.Day);
  const int weekday = engine::WeekdayOf(day);
  form_.lblday->SetForeColor(WeekdayColourOf(day));
  form_.lblday->SetCaption(ToQString(engine::WeekdayNames[static_cast<std::size_t>(weekday)]));
}

// Today becomes the selected date and its month is laid out: the part that the start-up
// and "今天" share, before each goes on with the lists.
CivilDate MonthView::SelectTodayAndLayOut() {
  const CivilDate today = Today();
  auto& cal = form_.cal;
  cal.SelYear = static_cast<std::int16_t>(today.Year);
  cal.SelMonth = static_cast<std::int16_t>(today.Month);
  cal.SelDay = static_cast<std::int16_t>(today.Day);
  cal.SelDate = engine::DayNumberOf(today.Year, today.Month, today.Day);
  form_.Timer4->start();

  cal.MonthStart = engine::DayNumberOf(today.Year, today.Month, 1);
  LayOutMonthGrid();
  WriteTodayDateLine(today);
  cal.GridSelDay = static_cast<std::int16_t>(today.Day);
  return today;
}

void MonthView::LoadToday() {
  const CivilDate today = SelectTodayAndLayOut();

  FillMonthList();
  FillYearList();
  SelectTodayInLists();
  // The start-up's own pass over the year list is behind us, also when today's year
  // has no entry and the list was never set: the user's first choice counts.
  yearListArmed_ = true;
  KeepTodaySelected(today);

  form_.Frame1->SetCaption(kTodayCaption);
  form_.Label6->SetCaption(kTodayNotice);
}

void MonthView::GoToToday() {
  // The stem-branch line too: a today outside the lunar range would keep the last
  // selected day's pairs on show.
  form_.Frame1->SetVisible(false);
  form_.Label3->SetVisible(false);
  form_.Label14->SetVisible(false);
  form_.Label4->SetVisible(false);
  form_.Label11->SetVisible(false);
  form_.Image2[0]->SetVisible(false);

  const CivilDate today = SelectTodayAndLayOut();
  SelectTodayInLists();
  KeepTodaySelected(today);

  form_.Frame1->SetCaption(kTodayCaption);
  form_.Label6->SetCaption(kTodayNotice);
}

// Setting the lists year first passes through the old month of today's year, and the
// list handlers select a day there (one less when that month lacks it). Whatever they
// did on the way, today is the one selected day and the panel describes it.
void MonthView::KeepTodaySelected(const CivilDate& today) {
  auto& cal = form_.cal;
  for (int i = 0; i < 2 * kCellCount; ++i) form_.lblnumber[i]->SetBackColor(kWhite);
  form_.lblnumber[today.Day - 1]->SetBackColor(kHighlight);
  form_.lblnumber[today.Day - 1 + kAnnotationBase]->SetBackColor(kHighlight);
  cal.SelYear = static_cast<std::int16_t>(today.Year);
  cal.SelMonth = static_cast<std::int16_t>(today.Month);
  cal.SelDay = static_cast<std::int16_t>(today.Day);
  cal.SelDate = engine::DayNumberOf(today.Year, today.Month, today.Day);
  cal.GridSelDay = static_cast<std::int16_t>(today.Day);
  form_.Timer4->start();
  WriteTodayDateLine(today);
  WriteTodayWeekdayLine(today);
  platform::NotifyGridSelection(form_.Picture1);
  keyboardFocus_->Update();
}

void MonthView::Label10_MouseMove() {
  form_.Label10->SetForeColor(kTodayLinkHover);
  const CivilDate today = Today();
  form_.Label10->SetToolTipText(kTodayTooltipPrefix + LongDateText(today.Year, today.Month, today.Day));
}

void MonthView::Label9_MouseMove() { form_.Label10->SetForeColor(kTodayLink); }

// ---- lists ----

void MonthView::FillMonthList() {
  for (int m = 1; m <= 12; ++m) form_.cbomonth->AddItem(QString::number(m));
}

void MonthView::FillYearList() {
  // The blank in front is how a positive number turns into text on the form toolkit.
  for (int y = kFirstListYear; y <= kLastListYear; ++y) form_.cboyear->AddItem(QLatin1Char(' ') + QString::number(y));
}

int MonthView::ListMonth() const { return form_.cbomonth->ListIndex() + 1; }

int MonthView::ListYear() const {
  if (form_.cboyear->ListIndex() < 0) return 0;
  return form_.cboyear->Text().remove(QLatin1Char(' ')).toInt();
}

void MonthView::SelectTodayInLists() {
  const CivilDate today = Today();
  // A clock outside the list's years: the year list has no entry for today and shows
  // none, the month list shows today's month, and the grid today's month of that year.
  const bool listed = engine::IsListYear(today.Year);
  form_.cboyear->SetListIndex(listed ? today.Year - kFirstListYear : -1);
  form_.cbomonth->SetListIndex(today.Month - 1);
  RefreshDayCells();
  const int cell = today.Day - 1;
  form_.lblnumber[cell]->SetBackColor(kHighlight);
  form_.lblnumber[cell + kAnnotationBase]->SetBackColor(kHighlight);
  form_.cal.GridSelDay = static_cast<std::int16_t>(today.Day);
}

void MonthView::cboyear_Click() {
  form_.Label6->SetCaption(kRangeNotice);
  // The first selection of a run comes from start-up before a month is chosen.
  if (yearListArmed_) {
    ShowSelectedMonth();
  } else {
    yearListArmed_ = true;
  }
}

// ---- grid ----

void MonthView::LayOutMonthGrid() {
  form_.Frame1->SetCaption(kSelectedCaption);
  form_.Label12->SetCaption(QString());
  form_.Label12->SetToolTipText(QString());
  form_.Label5->SetTop(kFestivalLineTop);
  form_.Label13->SetCaption(QString());

  form_.Label2[0]->SetLeft(kFirstColumnLeft);
  for (int i = 1; i < 7; ++i) form_.Label2[i]->SetLeft(form_.Label2[i - 1]->Left() + kColumnStep);

  // A day number starts in its weekday's colour, which the annotation pass keeps or
  // covers with a festival's.
  const DayNumber monthStart = form_.cal.MonthStart;
  for (int i = 0; i < kCellCount; ++i) {
    platform::Label* day = form_.lblnumber[i];
    platform::Label* note = form_.lblnumber[i + kAnnotationBase];
    day->SetBackColor(kWhite);
    day->SetForeColor(WeekdayColourOf(monthStart + i));
    note->SetBackColor(kWhite);
    note->SetForeColor(kBlack);
    note->SetFontBold(false);
    note->SetCaption(QString());
    note->SetToolTipText(QString());
    day->SetToolTipText(QString());
  }

  form_.Timer9->start();

  // Each day under its weekday's header, a row per week; the first cell's top never moves.
  platform::Label* first = form_.lblnumber[0];
  first->SetLeft(form_.Label2[engine::GridCellOf(monthStart, 0).Column]->Left());
  form_.lblnumber[kAnnotationBase]->SetLeft(first->Left());
  for (int i = 1; i < kCellCount; ++i) {
    const engine::GridCell cell = engine::GridCellOf(monthStart, i);
    const int left = form_.Label2[cell.Column]->Left();
    const int top = first->Top() + cell.Row * kRowStep;
    form_.lblnumber[i]->Move(left, top);
    form_.lblnumber[i + kAnnotationBase]->Move(left, top + kAnnotationOffset);
  }
  const CivilDate shown = engine::CivilDateOf(monthStart);
  const int days = engine::DaysInMonth(shown.Month, shown.Year).value_or(0);
  form_.holidayMarks->MarkMonth(monthStart, days);
  form_.personalDates->MarkMonth(monthStart, days);
  keyboardFocus_->Update();
}

void MonthView::ShowDayCells(int count) {
  // The cells of the days every month has stay shown.
  for (int i = engine::kShortestMonthLength; i < kCellCount; ++i) {
    form_.lblnumber[i]->SetVisible(false);
    form_.lblnumber[i + kAnnotationBase]->SetVisible(false);
  }
  for (int i = engine::kShortestMonthLength; i < count && i < kCellCount; ++i) {
    form_.lblnumber[i]->SetVisible(true);
    form_.lblnumber[i + kAnnotationBase]->SetVisible(true);
  }
}

void MonthView::RefreshDayCells() {
  const CivilDate shown = ShownMonth();
  if (const auto days = engine::DaysInMonth(shown.Month, shown.Year)) ShowDayCells(*days);
}

CivilDate MonthView::ShownMonth() const { return engine::CivilDateOf(form_.cal.MonthStart); }

void MonthView::ShowSelectedMonth() {
  // Every step runs even when an earlier one had nothing to work on.
  form_.Label6->SetCaption(kRangeNotice);
  // A list without a selection (the year list while today lies beyond its years) keeps
  // the shown month's year or month, so the grid is always the month the lists name.
  const CivilDate shown = ShownMonth();
  const int month = form_.cbomonth->ListIndex() >= 0 ? ListMonth() : shown.Month;
  const int year = form_.cboyear->ListIndex() >= 0 ? ListYear() : shown.Year;
  form_.cal.MonthStart = engine::DayNumberOf(year, month, 1);
  LayOutMonthGrid();
  RefreshDayCells();
  SelectDay(form_.cal.GridSelDay - 1);
}

void MonthView::SelectDay(int index) {
  auto& cal = form_.cal;
  form_.Frame1->SetCaption(kSelectedCaption);
  form_.Label6->SetCaption(kRangeNotice);
  if (index > 30) index -= kAnnotationBase;

  form_.Frame1->SetVisible(false);
  form_.Label3->SetVisible(false);
  form_.Label14->SetVisible(false);
  form_.Label4->SetVisible(false);
  form_.Label11->SetVisible(false);
  form_.Image2[0]->SetVisible(false);
  form_.Label12->SetCaption(QString());
  form_.Label12->SetToolTipText(QString());
  form_.Label5->SetTop(kFestivalLineTop);

  if (index < 0 || index >= kCellCount) {
    keyboardFocus_->Update();
    return;
  }
  for (int i = 0; i < 2 * kCellCount; ++i) form_.lblnumber[i]->SetBackColor(kWhite);
  form_.lblnumber[index]->SetBackColor(kHighlight);
  form_.lblnumber[index + kAnnotationBase]->SetBackColor(kHighlight);

  // Moving the focus off the lists needs a shown window; during start-up it does not
  // exist yet and the load sequence sets the rest of the selection itself.
  if (!form_.Picture1->SetFocus()) return;

  cal.GridSelDay = static_cast<std::int16_t>(index + 1);
  // The day of the month on show, which is the month the lists name whenever they name one.
  const CivilDate shown = ShownMonth();
  const int m = shown.Month;
  const int y = shown.Year;
  const int d = index + 1;
  if (!engine::IsValidDate(y, m, d)) {
    // The day the previous month had and this one lacks: the next month change tries one
    // day less, and the panel stays hidden until a day is really selected.
    cal.GridSelDay = static_cast<std::int16_t>(cal.GridSelDay - 1);
    keyboardFocus_->Update();
    return;
  }
  cal.SelDate = engine::DayNumberOf(y, m, d);
  cal.SelYear = static_cast<std::int16_t>(y);
  cal.SelMonth = static_cast<std::int16_t>(m);
  cal.SelDay = static_cast<std::int16_t>(d);
  form_.Timer4->start();
  SetPanelHeader(y, m, d);
  platform::NotifyGridSelection(form_.Picture1);
  keyboardFocus_->Update();
}

void MonthView::SetPanelHeader(int year, int month, int day) {
  WriteTodayWeekdayLine({year, month, day});
  form_.lbldate->SetCaption(kDatePrefix + LongDateText(year, month, day));
}

// ---- annotation ----

void MonthView::Timer9_Timer() {
  form_.Timer9->stop();
  AnnotateMonthGrid();
}

void MonthView::AnnotateMonthGrid() {
  const DayNumber start = form_.cal.MonthStart;
  for (int i = 0; i < kCellCount; ++i) {
    const DayNumber d = start + i;
    const engine::CellAnnotation cell = engine::CellAnnotationOf(d, dayOptions_);
    platform::Label* day = form_.lblnumber[i];
    platform::Label* note = form_.lblnumber[i + kAnnotationBase];
    note->SetCaption(ToQString(cell.Text));
    note->SetForeColor(ToQColor(cell.TextColour));
    note->SetFontBold(cell.Bold);
    day->SetForeColor(ToQColor(cell.DayNumberColour));
    // The day's 纪念日 are added when the tooltip shows: naming them for every cell of every
    // month passed costs more than the rest of the pass with a large store.
    QString tooltip = ToQString(cell.Tooltip);
    if (!tooltip.isEmpty()) tooltip += QLatin1Char('\n');
    tooltip += AlmanacLine::CellTooltipOf(engine::AlmanacOf(d));
    day->SetToolTipText(tooltip);
    note->SetToolTipText(tooltip);
  }
  form_.Label13->SetCaption(ToQString(engine::SolarTermListOf(start, dayOptions_.SolarTerms)));
}

// ---- detail panel ----

void MonthView::Timer4_Timer() {
  form_.Timer4->stop();
  ShowDayDetails();
}

void MonthView::ShowDayDetails() {
  const engine::DayRecord details = engine::DayRecordOf(form_.cal.SelDate, dayOptions_);
  // Outside the lunar range the stem-branches by the 节 still apply; a hidden label keeps no
  // other day's texts.
  const bool ganzhi = !details.YearText.empty();
  form_.Label4->SetCaption(ToQString(details.LunarText));
  form_.Label4->SetToolTipText(ToQString(details.LunarTooltip()));
  form_.Label3->SetCaption(ToQString(details.YearText));
  form_.Label14->SetCaption(ganzhi ? ToQString(details.GanzhiLine()) : QString());
  form_.Label3->SetToolTipText(ToQString(details.GanzhiTooltip));
  form_.Label14->SetToolTipText(ToQString(details.GanzhiTooltip));
  form_.Image2[0]->SetToolTipText(QString());
  if (details.ZodiacNumber >= 1 && details.ZodiacNumber <= 12) {
    form_.Image2[0]->SetPicture(form_.Image2[details.ZodiacNumber]->Picture());
    form_.Image2[0]->SetToolTipText(ToQString(details.ZodiacTooltip()));
  }
  form_.Label3->SetVisible(ganzhi);
  form_.Label14->SetVisible(ganzhi);
  form_.Image2[0]->SetVisible(ganzhi);
  form_.Label4->SetVisible(details.InLunarRange);
  form_.Label11->SetVisible(details.InLunarRange);
  ShowGregorianFestivals();
}

void MonthView::ShowGregorianFestivals() {
  const DayNumber selected = form_.cal.SelDate;
  const engine::DayRecord details = engine::DayRecordOf(selected, dayOptions_);

  if (details.Star.Number >= 1 && details.Star.Number <= 12) {
    form_.Image1[0]->SetPicture(form_.Image1[details.Star.Number]->Picture());
  }
  form_.Image1[0]->SetToolTipText(ToQString(details.StarSignTooltip()));
  if (!details.SolarTermName.empty()) {
    form_.Label12->SetCaption(ToQString(details.SolarTermCaption()));
    form_.Label12->SetToolTipText(ToQString(details.SolarTermTooltip()));
  }
  form_.Label8->SetCaption(ToQString(details.Star.Name));
  form_.Label5->SetCaption(ToQString(details.LunarFestivalText) + ToQString(details.GregorianFestivalText));
  if (details.SolarTermName.empty()) form_.Label5->SetTop(kSolarTermLineTop);
  form_.holidayMarks->ShowDay(selected);
  form_.almanacLine->ShowDay(selected);
  form_.personalDates->ShowDay(selected);
  form_.Frame1->SetVisible(true);
}

// ---- preferences ----

void MonthView::SetDayOptions(const engine::DayOptions& options) {
  if (options == dayOptions_) return;
  dayOptions_ = options;
  if (!form_.Timer9->isActive()) AnnotateMonthGrid();
  // The panel as the selection's own pass leaves it: a term line that no longer applies goes.
  if (!form_.Timer4->isActive() && form_.Frame1->Visible()) {
    form_.Label12->SetCaption(QString());
    form_.Label12->SetToolTipText(QString());
    form_.Label5->SetTop(kFestivalLineTop);
    ShowDayDetails();
  }
}

// ---- keyboard ----

QString MonthView::KeyboardHelpText() {
  return QStringLiteral(
      "<b>键盘</b>（先点一个日期）<table>"
      "<tr><td>← →</td><td>前一天、后一天</td></tr>"
      "<tr><td>↑ ↓</td><td>上一周、下一周</td></tr>"
      "<tr><td>PageUp PageDown&nbsp;</td><td>上个月、下个月</td></tr>"
      "<tr><td>Home</td><td>今天</td></tr>"
      "<tr><td>菜单键 Shift+F10</td><td>所选日期的菜单</td></tr>"
      "<tr><td>Esc</td><td>最小化</td></tr></table>");
}

bool MonthView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_ && event->type() == QEvent::KeyPress) {
    if (HandleKey(static_cast<const QKeyEvent&>(*event))) {
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool MonthView::HandleKey(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (event.key()) {
    case Qt::Key_Left: MoveSelectionBy(-1); return true;
    case Qt::Key_Right: MoveSelectionBy(1); return true;
    case Qt::Key_Up: MoveSelectionBy(-7); return true;
    case Qt::Key_Down: MoveSelectionBy(7); return true;
    case Qt::Key_PageUp: MoveMonthBy(-1); return true;
    case Qt::Key_PageDown: MoveMonthBy(1); return true;
    case Qt::Key_Home: GoToToday(); return true;
    case Qt::Key_Escape: form_.showMinimized(); return true;
    case Qt::Key_Menu: OpenSelectedDayMenu(); return true;
    case Qt::Key_F10:
      if (!(event.modifiers() & Qt::ShiftModifier)) return false;
      OpenSelectedDayMenu();
      return true;
    default: return false;
  }
}

void MonthView::OpenSelectedDayMenu() {
  const CivilDate shown = ShownMonth();
  const int days = engine::DaysInMonth(shown.Month, shown.Year).value_or(0);
  const DayNumber index = form_.cal.SelDate - form_.cal.MonthStart;
  if (index < 0 || index >= days) return;  // the month on show lacks the selected day
  // Under the cell's annotation, so the menu leaves the day it belongs to in sight.
  const platform::Label* note = form_.lblnumber[index + kAnnotationBase];
  form_.dayMenu->Open(index, note->mapToGlobal(QPoint(0, note->height())));
}

void MonthView::MoveMonthBy(int months) {
  const int year = ListYear();
  const auto target = engine::MonthMovedBy({year, ListMonth()}, months);
  if (!target) return;
  // The year goes first: its intermediate month is December or January, which has every
  // day number, so the detour never changes the day that the month change keeps.
  if (target->Year != year) form_.cboyear->SetListIndex(target->Year - kFirstListYear);
  if (target->Month != ListMonth()) form_.cbomonth->SetListIndex(target->Month - 1);
}

void MonthView::MoveSelectionBy(int days) {
  const int year = ListYear();
  const int month = ListMonth();
  const auto moved = engine::DayMovedBy({year, month}, form_.cal.GridSelDay, days);
  if (!moved) return;
  const CivilDate target = *moved;
  if (target.Year != year || target.Month != month) {
    if (target.Year != year) form_.cboyear->SetListIndex(target.Year - kFirstListYear);
    if (target.Month != ListMonth()) form_.cbomonth->SetListIndex(target.Month - 1);
  }
  SelectDay(target.Day - 1);
}

}  // namespace calvox::view

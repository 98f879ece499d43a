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
#include "sheet/DaySheet.h"
#include "sheet/MonthSheet.h"
#include "view/AlmanacLine.h"
#include "view/DateTexts.h"
#include "view/HolidayMarks.h"
#include "view/PersonalDates.h"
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
constexpr int kAnnotationOffset =
    layout::PlaceOf("lblnumber", kAnnotationBase).top - layout::PlaceOf("lblnumber", 0).top;

// Label5's two places in the panel: below the solar-term line, or in it when no term falls.
constexpr int kFestivalLineTop = layout::kFestivalLineTop;
constexpr int kSolarTermLineTop = layout::kSolarTermLineTop;

const QString kSelectedCaption = QStringLiteral("所选日期信息");
const QString kTodayCaption = QStringLiteral("今天(本机日期)信息");
const QString kTodayNotice = QStringLiteral("提示:本程序中的“今天”为本地计算机时间，请确保设置准确。");
const QString kClockPrefix = QStringLiteral("现在(本机时间)是：");
const QString kTodayTooltipPrefix = QStringLiteral("今天是:");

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
    connect(form_.lblnumber()[i], &platform::Label::Click, this, [this, i] { SelectDay(i); });
  }
  connect(form_.cboyear(), &platform::ComboBox::Click, this, &MonthView::cboyear_Click);
  connect(form_.cbomonth(), &platform::ComboBox::Click, this, &MonthView::cbomonth_Click);
  connect(form_.Timer9(), &QTimer::timeout, this, &MonthView::Timer9_Timer);
  connect(form_.Timer4(), &QTimer::timeout, this, &MonthView::Timer4_Timer);
  connect(form_.Timer1(), &QTimer::timeout, this, &MonthView::Timer1_Timer);
  connect(form_.Label10(), &platform::Label::Click, this, &MonthView::GoToToday);
  connect(form_.Label10(), &platform::Label::MouseMove, this, &MonthView::Label10_MouseMove);
  connect(form_.Label9(), &platform::Label::MouseMove, this, &MonthView::Label9_MouseMove);
  // The header strip over the grid is the grid's one label without a tooltip of its own.
  form_.Label7()->SetToolTipText(KeyboardHelpText());
  form_.installEventFilter(this);
  accessible_ = std::make_unique<AccessibleMonth>(*this, model_, form_.cells(), form_.Label2(), *form_.Picture1(),
                                                  *form_.holidayMarks(), *form_.personalDates());
  keyboardFocus_ =
      new KeyboardFocus(form_, *form_.Picture1(), *form_.cboyear(), *form_.cbomonth(), form_.cells(), model_);
}

MonthView::~MonthView() = default;

// ---- the clock ----

CivilDate MonthView::Today() const {
  const QDate today = clock_.Now().date();
  return {today.year(), today.month(), today.day()};
}

void MonthView::WriteClockLine() { form_.LbBL()->SetCaption(kClockPrefix + GeneralDateTimeText(clock_.Now())); }

// ---- today ----

void MonthView::LoadToday() {
  ShowToday();
  FillMonthList();
  FillYearList();
  MirrorLists();
}

void MonthView::GoToToday() {
  const engine::YearMonth before = model_.Shown();
  ShowToday();
  // As a month chosen in the lists does, a change of month takes the focus off them.
  if (model_.Shown() != before) MoveFocusOffTheLists();
  MirrorLists();
}

void MonthView::ShowToday() {
  // Laid out and described anew even when today is already the shown, selected day: "今天"
  // reruns both passes.
  model_.ShowAndSelect(Today());
  LayOutMonthGrid();
  ShowSelection();
  form_.Frame1()->SetCaption(kTodayCaption);
  form_.Label6()->SetCaption(kTodayNotice);
}

void MonthView::Label10_MouseMove() {
  form_.Label10()->SetForeColor(kTodayLinkHover);
  const CivilDate today = Today();
  form_.Label10()->SetToolTipText(kTodayTooltipPrefix + ToQString(sheet::LongDateText(today)));
}

void MonthView::Label9_MouseMove() { form_.Label10()->SetForeColor(kTodayLink); }

// ---- lists ----

void MonthView::FillMonthList() {
  for (int m = 1; m <= 12; ++m) form_.cbomonth()->AddItem(QString::number(m));
}

void MonthView::FillYearList() {
  // The blank in front is how a positive number turns into text on the form toolkit.
  QStringList years;
  years.reserve(kLastListYear - kFirstListYear + 1);
  for (int y = kFirstListYear; y <= kLastListYear; ++y) years.append(QLatin1Char(' ') + QString::number(y));
  form_.cboyear()->AddItems(years);
}

void MonthView::MirrorLists() {
  // A clock outside the list's years: the year list has no entry for today and shows
  // none, the month list shows today's month, and the grid today's month of that year.
  const engine::YearMonth shown = model_.Shown();
  form_.cboyear()->SetListIndex(engine::IsListYear(shown.Year) ? shown.Year - kFirstListYear : -1);
  form_.cbomonth()->SetListIndex(shown.Month - 1);
}

// Each list changes its own part of the month on show; a list that only follows the model
// reports the month the model already shows, which changes nothing.
void MonthView::cboyear_Click() {
  if (form_.cboyear()->ListIndex() < 0) return;
  ChooseMonth({kFirstListYear + form_.cboyear()->ListIndex(), model_.Shown().Month});
}

void MonthView::cbomonth_Click() {
  if (form_.cbomonth()->ListIndex() < 0) return;
  ChooseMonth({model_.Shown().Year, form_.cbomonth()->ListIndex() + 1});
}

void MonthView::ChooseMonth(engine::YearMonth month) {
  if (!model_.ShowMonth(month)) return;
  LayOutMonthGrid();
  LeaveTodayMode();
  MoveFocusOffTheLists();
  ShowSelection();
  MirrorLists();
}

// ---- grid ----

void MonthView::LayOutMonthGrid() {
  form_.Frame1()->SetCaption(kSelectedCaption);
  ResetTermAndFestivalLines();
  form_.Label13()->SetCaption(QString());

  form_.Label2()[0]->SetLeft(kFirstColumnLeft);
  for (int i = 1; i < 7; ++i) form_.Label2()[i]->SetLeft(form_.Label2()[i - 1]->Left() + kColumnStep);

  // A day number starts in its weekday's colour, which the annotation pass keeps or
  // covers with a festival's.
  const DayNumber monthStart = model_.MonthStart();
  const int days = model_.DaysShown();
  for (int i = 0; i < kCellCount; ++i) {
    platform::Label* day = form_.lblnumber()[i];
    platform::Label* note = form_.lblnumber()[i + kAnnotationBase];
    day->SetBackColor(kWhite);
    day->SetForeColor(WeekdayColourOf(monthStart + i));
    note->SetBackColor(kWhite);
    note->SetForeColor(kBlack);
    note->SetFontBold(false);
    note->SetCaption(QString());
    note->SetToolTipText(QString());
    day->SetToolTipText(QString());
  }

  form_.Timer9()->start();

  // Each day under its weekday's header, a row per week; the first cell's top never moves.
  platform::Label* first = form_.lblnumber()[0];
  first->SetLeft(form_.Label2()[engine::GridCellOf(monthStart, 0).Column]->Left());
  form_.lblnumber()[kAnnotationBase]->SetLeft(first->Left());
  for (int i = 1; i < kCellCount; ++i) {
    const engine::GridCell cell = engine::GridCellOf(monthStart, i);
    const int left = form_.Label2()[cell.Column]->Left();
    const int top = first->Top() + cell.Row * kRowStep;
    form_.lblnumber()[i]->Move(left, top);
    form_.lblnumber()[i + kAnnotationBase]->Move(left, top + kAnnotationOffset);
  }
  // The cells of the days every month has stay shown.
  for (int i = engine::kShortestMonthLength; i < kCellCount; ++i) {
    form_.lblnumber()[i]->SetVisible(i < days);
    form_.lblnumber()[i + kAnnotationBase]->SetVisible(i < days);
  }
  form_.holidayMarks()->MarkMonth(monthStart, days);
  form_.personalDates()->MarkMonth(monthStart, days);
}

void MonthView::SelectDay(int index) {
  if (index >= kAnnotationBase) index -= kAnnotationBase;
  if (index < 0 || index >= model_.DaysShown()) return;
  LeaveTodayMode();
  MoveFocusOffTheLists();
  // A click on the selected day keeps it selected and its panel as it is; a screen reader
  // still hears where the click put the focus.
  if (model_.Select(index)) {
    ShowSelection();
  } else {
    platform::NotifyGridSelection(form_.Picture1());
    keyboardFocus_->Update();
  }
}

void MonthView::MoveFocusOffTheLists() {
  // Fails only while the window is hidden, when no list has the focus to lose.
  static_cast<void>(form_.Picture1()->SetFocus());
}

void MonthView::LeaveTodayMode() {
  form_.Frame1()->SetCaption(kSelectedCaption);
  form_.Label6()->SetCaption(kRangeNotice);
}

void MonthView::ShowSelection() {
  HidePanel();
  MarkSelectedCell();
  if (model_.SelectedIndex()) {
    form_.Timer4()->start();
    WritePanelHeader(model_.Selected());
    platform::NotifyGridSelection(form_.Picture1());
  }
  keyboardFocus_->Update();
}

void MonthView::HidePanel() {
  // The stem-branch line too: a day outside the lunar range would keep the last day's pairs.
  form_.Frame1()->SetVisible(false);
  form_.Label3()->SetVisible(false);
  form_.Label14()->SetVisible(false);
  form_.Label4()->SetVisible(false);
  form_.Label11()->SetVisible(false);
  form_.Image2()[0]->SetVisible(false);
  ResetTermAndFestivalLines();
}

// The detail pass writes the term line only on a term's day, and moves the festival line up
// into it on the other days.
void MonthView::ResetTermAndFestivalLines() {
  form_.Label12()->SetCaption(QString());
  form_.Label12()->SetToolTipText(QString());
  form_.Label5()->SetTop(kFestivalLineTop);
}

void MonthView::MarkSelectedCell() {
  const int marked = model_.MarkedIndex();
  for (int i = 0; i < kCellCount; ++i) {
    const QColor back = i == marked ? kHighlight : kWhite;
    form_.lblnumber()[i]->SetBackColor(back);
    form_.lblnumber()[i + kAnnotationBase]->SetBackColor(back);
  }
}

void MonthView::WritePanelHeader(DayNumber day) {
  const sheet::DayHeading heading = sheet::DayHeadingOf(day);
  form_.lblday()->SetForeColor(ToQColor(heading.WeekdayColour));
  form_.lblday()->SetCaption(ToQString(heading.WeekdayName));
  form_.lbldate()->SetCaption(ToQString(heading.DateLine));
}

// ---- annotation ----

void MonthView::Timer9_Timer() {
  form_.Timer9()->stop();
  AnnotateMonthGrid();
}

void MonthView::AnnotateMonthGrid() {
  const sheet::MonthSheet month = sheet::MonthSheetOf(model_.MonthStart(), dayOptions_);
  static_assert(sheet::kMonthCells == kCellCount);
  for (int i = 0; i < kCellCount; ++i) {
    const sheet::MonthCell& shown = month.Cells[static_cast<std::size_t>(i)];
    const engine::CellAnnotation& cell = shown.Annotation;
    platform::Label* day = form_.lblnumber()[i];
    platform::Label* note = form_.lblnumber()[i + kAnnotationBase];
    note->SetCaption(ToQString(cell.Text));
    note->SetForeColor(ToQColor(cell.TextColour));
    note->SetFontBold(cell.Bold);
    day->SetForeColor(ToQColor(cell.DayNumberColour));
    // The day's 纪念日 are added when the tooltip shows: naming them for every cell of every
    // month passed costs more than the rest of the pass with a large store.
    const QString tooltip = ToQString(sheet::CellTooltipOf(shown));
    day->SetToolTipText(tooltip);
    note->SetToolTipText(tooltip);
  }
  form_.Label13()->SetCaption(ToQString(month.TermList));
}

// ---- detail panel ----

void MonthView::Timer4_Timer() {
  form_.Timer4()->stop();
  ShowDayDetails();
}

void MonthView::ShowDayDetails() {
  // The holiday part only while the marks are shown, with the marks' own arrangements.
  const sheet::DaySources sources{form_.holidayMarks()->Shown() ? &form_.holidayMarks()->Calendar() : nullptr,
                                  &form_.personalDates()->Dates()};
  ShowSheet(sheet::DaySheetOf(model_.Selected(), dayOptions_, sources));
}

void MonthView::ShowSheet(const sheet::DaySheet& sheet) {
  const engine::DayRecord& details = sheet.Record;
  // Outside the lunar range the stem-branches by the 节 still apply; a hidden label keeps no
  // other day's texts.
  const bool ganzhi = !details.YearText.empty();
  form_.Label4()->SetCaption(ToQString(details.LunarText));
  form_.Label4()->SetToolTipText(ToQString(details.LunarTooltip()));
  form_.Label3()->SetCaption(ToQString(details.YearText));
  form_.Label14()->SetCaption(ToQString(sheet.GanzhiLine));
  form_.Label3()->SetToolTipText(ToQString(details.GanzhiTooltip));
  form_.Label14()->SetToolTipText(ToQString(details.GanzhiTooltip));
  form_.Image2()[0]->SetToolTipText(QString());
  if (details.ZodiacNumber >= 1 && details.ZodiacNumber <= 12) {
    form_.Image2()[0]->SetPicture(form_.Image2()[details.ZodiacNumber]->Picture());
    form_.Image2()[0]->SetToolTipText(ToQString(sheet.ZodiacTooltip));
  }
  form_.Label3()->SetVisible(ganzhi);
  form_.Label14()->SetVisible(ganzhi);
  form_.Image2()[0]->SetVisible(ganzhi);
  form_.Label4()->SetVisible(details.InLunarRange());
  form_.Label11()->SetVisible(details.InLunarRange());

  if (details.Star.Number >= 1 && details.Star.Number <= 12) {
    form_.Image1()[0]->SetPicture(form_.Image1()[details.Star.Number]->Picture());
  }
  form_.Image1()[0]->SetToolTipText(ToQString(sheet.StarSignTooltip));
  if (!details.SolarTermName.empty()) {
    form_.Label12()->SetCaption(ToQString(sheet.SolarTermCaption));
    form_.Label12()->SetToolTipText(ToQString(sheet.SolarTermTooltip));
  }
  form_.Label8()->SetCaption(ToQString(details.Star.Name));
  form_.Label5()->SetCaption(ToQString(sheet.FestivalLine));
  if (details.SolarTermName.empty()) form_.Label5()->SetTop(kSolarTermLineTop);
  form_.holidayMarks()->ShowDay(sheet);
  form_.almanacLine()->ShowDay(sheet);
  form_.personalDates()->ShowDay(sheet);
  form_.Frame1()->SetVisible(true);
}

// ---- preferences ----

void MonthView::SetDayOptions(const engine::DayOptions& options) {
  if (options == dayOptions_) return;
  dayOptions_ = options;
  if (!form_.Timer9()->isActive()) AnnotateMonthGrid();
  // The panel as the selection's own pass leaves it: a term line that no longer applies goes.
  if (!form_.Timer4()->isActive() && form_.Frame1()->Visible()) {
    ResetTermAndFestivalLines();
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
  const auto index = model_.SelectedIndex();
  if (!index) return;  // the month on show lacks the selected day
  // Under the cell's annotation, so the menu leaves the day it belongs to in sight.
  const platform::Label* note = form_.lblnumber()[*index + kAnnotationBase];
  form_.dayMenu()->Open(*index, note->mapToGlobal(QPoint(0, note->height())));
}

void MonthView::MoveMonthBy(int months) {
  if (const auto target = engine::MonthMovedBy(model_.Shown(), months)) ChooseMonth(*target);
}

void MonthView::MoveSelectionBy(int days) {
  const auto target = engine::DayMovedBy(model_.Shown(), model_.KeptDay(), days);
  if (!target) return;
  ChooseMonth({target->Year, target->Month});
  SelectDay(target->Day - 1);
}

}  // namespace calvox::view

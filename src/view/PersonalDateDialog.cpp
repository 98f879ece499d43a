/*
 * Edits one entry as a set of widgets, while the chosen month and day of each calendar live in
 * their own fields and not only in the lists. A change of calendar, month or, for a lunar date,
 * first year rebuilds the lists from those fields: FillMonths, then TakeChosenMonth, then
 * FillDays, which ends in Validate. Validate builds the entry with Result, the same call that
 * gives the caller the outcome, and switches OK by it. While a list is being rebuilt, filling_
 * mutes the lists' own handlers.
 */
#include "view/PersonalDateDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/LunarConversion.h"
#include "engine/MonthGrid.h"
#include "engine/Tables.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

using dates::CalendarKind;
using dates::PersonalDate;

QString LunarMonthName(engine::LunarMonthNumber month) {
  return (month.leap() ? QStringLiteral("闰") : QString()) +
         ToQString(engine::LunarMonthNames[static_cast<std::size_t>(month.number())]) + QStringLiteral("月");
}

// 四月 and 闰四月 both carry the number 4, so the leap flag goes into a second role of the same item.
// The item just added is the last one, hence count() - 1.
void AddLunarMonth(QComboBox* list, const QString& text, engine::LunarMonthNumber month) {
  list->addItem(text, month.number());
  list->setItemData(list->count() - 1, month.leap(), PersonalDateDialog::kLeapMonthRole);
}

engine::LunarMonthNumber LunarMonthAt(const QComboBox* list, int index) {
  return engine::LunarMonthNumber{list->itemData(index).toInt(),
                                  list->itemData(index, PersonalDateDialog::kLeapMonthRole).toBool()};
}

// findData compares a single role and would stop at the plain month, so number and leap flag are
// compared together here. The result is -1 when the month is not offered, which FillMonths relies
// on for its fallback.
int IndexOfLunarMonth(const QComboBox* list, engine::LunarMonthNumber month) {
  for (int i = 0; i < list->count(); ++i)
    if (LunarMonthAt(list, i) == month) return i;
  return -1;
}

// The lunar years, in the calendar's range, whose leap month is `month`.
std::vector<int> YearsWithLeap(int month) {
  std::vector<int> years;
  for (int y = engine::kFirstLunarYear; y <= engine::kLastLunarYear; ++y)
    if (engine::LeapMonthIn(y) == month) years.push_back(y);
  return years;
}

// "闰四月（2001、2020、2039…）": a leap month offered for any year, with the three of its
// years nearest `year`, so that a birthday in it can be told from the plain month; "…"
// where it has more.
QString LeapMonthWithYears(int month, const std::vector<int>& years, int year) {
  constexpr std::size_t kShown = 3;
  std::size_t first = 0;
  // Slides a window of three along the ascending years while the year about to enter is nearer
  // than the one about to leave. With years 1990, 2000, 2010, 2020, 2030 and `year` 2018: 2020 (2
  // away) replaces 1990 (28), 2030 (12) replaces 2000 (18), and 2010, 2020, 2030 are shown. A tie
  // keeps the earlier year, and a list of three or fewer never moves.
  while (first + kShown < years.size() && std::abs(years[first + kShown] - year) < std::abs(years[first] - year))
    ++first;
  QStringList shown;
  for (std::size_t i = first; i < std::min(years.size(), first + kShown); ++i) shown << QString::number(years[i]);
  return LunarMonthName(engine::LunarMonthNumber{month, true}) + QStringLiteral("（") +
         shown.join(QStringLiteral("、")) + (years.size() > kShown ? QStringLiteral("…") : QString()) +
         QStringLiteral("）");
}

// The reminder choices in the list's order; no value is 不提醒.
const std::optional<int> kReminders[] = {std::nullopt, 0, 1, 3, 7};

}  // namespace

PersonalDate PersonalDateDialog::Prefilled(engine::DayNumber day) {
  PersonalDate d;
  d.DateKind = dates::Kind::Birthday;
  // Zero means on the day itself; no reminder would be an empty optional.
  d.RemindDaysBefore = 0;
  if (const auto lunar = engine::LunarDateOf(day)) {
    d.Calendar = CalendarKind::Lunar;
    d.Month = lunar->Month.number();
    d.Leap = lunar->Month.leap();
    d.Day = lunar->Day;
  } else {
    const auto g = engine::CivilDateOf(day);
    d.Calendar = CalendarKind::Solar;
    d.Month = g.Month;
    d.Day = g.Day;
  }
  return d;
}

PersonalDateDialog::PersonalDateDialog(QWidget* parent, const PersonalDate& initial, engine::DayNumber day,
                                       const QString& title)
    : QDialog(parent), initial_(initial) {
  setWindowTitle(title);
  setObjectName(QStringLiteral("PersonalDateDialog"));
  setMinimumWidth(340);

  // Both calendars start from the day; the entry's own date then takes its calendar's place.
  const engine::CivilDate g = engine::CivilDateOf(day);
  solarMonth_ = g.Month;
  solarDay_ = g.Day;
  // Outside the lunar range the fields keep their defaults, 正月初一 and reference year 0. With 0 the
  // window of LeapMonthWithYears stays on the earliest years.
  if (const auto lunar = engine::LunarDateOf(day)) {
    lunarMonth_ = lunar->Month;
    lunarDay_ = lunar->Day;
    referenceLunarYear_ = lunar->Year;
  }
  if (initial.Calendar == CalendarKind::Lunar) {
    lunarMonth_ = engine::LunarMonthNumber{initial.Month, initial.Leap};
    lunarDay_ = initial.Day;
  } else {
    solarMonth_ = initial.Month;
    solarDay_ = initial.Day;
  }

  name_ = new QLineEdit(ToQString(initial.Name), this);
  name_->setObjectName(QStringLiteral("name"));
  name_->setMaxLength(dates::kMaxNameLength);
  name_->setPlaceholderText(QStringLiteral("例如：妈妈生日"));

  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("kind"));
  for (auto name : dates::KindNames) kind_->addItem(ToQString(name));
  // The list index stands for the enum value, and Result casts it back, so KindNames must keep the
  // order of dates::Kind.
  kind_->setCurrentIndex(static_cast<int>(initial.DateKind));

  lunar_ = new QRadioButton(QStringLiteral("农历"), this);
  lunar_->setObjectName(QStringLiteral("lunar"));
  solar_ = new QRadioButton(QStringLiteral("公历"), this);
  solar_->setObjectName(QStringLiteral("solar"));
  (initial.Calendar == CalendarKind::Lunar ? lunar_ : solar_)->setChecked(true);
  auto* calendars = new QHBoxLayout;
  calendars->addWidget(lunar_);
  calendars->addWidget(solar_);
  calendars->addStretch();

  month_ = new QComboBox(this);
  month_->setObjectName(QStringLiteral("month"));
  day_ = new QComboBox(this);
  day_->setObjectName(QStringLiteral("day"));
  auto* date = new QHBoxLayout;
  date->addWidget(month_);
  date->addWidget(day_);
  date->addStretch();

  firstYear_ = new QSpinBox(this);
  firstYear_->setObjectName(QStringLiteral("firstYear"));
  // The minimum, 0, is the value for which the spin box shows its special text, and Result turns
  // it into no first year. Raising the minimum would make the year compulsory.
  firstYear_->setRange(0, dates::kFirstYearMax);
  firstYear_->setSpecialValueText(QStringLiteral("不填"));
  firstYear_->setValue(initial.FirstYear.value_or(0));
  firstYear_->setToolTip(QStringLiteral("出生或开始的年份（农历日期填农历年），用来计算岁数或周年"));

  remind_ = new QComboBox(this);
  remind_->setObjectName(QStringLiteral("remind"));
  for (const auto& r : kReminders) remind_->addItem(ToQString(dates::ReminderText(r)));
  // The list index is also the index into kReminders, here and in Result, so both must keep one
  // order. An entry without a reminder matches the leading nullopt.
  for (int i = 0; i < static_cast<int>(std::size(kReminders)); ++i)
    if (kReminders[i] == initial.RemindDaysBefore) remind_->setCurrentIndex(i);

  note_ = new QLineEdit(ToQString(initial.Note), this);
  note_->setObjectName(QStringLiteral("note"));
  note_->setMaxLength(dates::kMaxNoteLength);

  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("hint"));
  QPalette hintPalette = hint_->palette();
  hintPalette.setColor(QPalette::WindowText, palette::ToQColor(palette::kDialogHint));
  hint_->setPalette(hintPalette);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  // accept checks nothing itself: only the OK button disabled by Validate keeps an incomplete
  // entry from being accepted.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("名称："), name_);
  form->addRow(QStringLiteral("类别："), kind_);
  form->addRow(QStringLiteral("历法："), calendars);
  form->addRow(QStringLiteral("日期："), date);
  form->addRow(QStringLiteral("起始年："), firstYear_);
  form->addRow(QStringLiteral("提醒："), remind_);
  form->addRow(QStringLiteral("备注："), note_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint_);
  layout->addWidget(buttons_);

  // Comes after all the widgets exist, because the chain ends in Validate, which reads nearly
  // every one of them and writes to the hint and the OK button.
  FillMonths();
  // The two radio buttons exclude each other, so lunar_ toggles once for a switch in either
  // direction and solar_ needs no handler.
  connect(lunar_, &QRadioButton::toggled, this, [this] { FillMonths(); });
  connect(month_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    TakeChosenMonth();
    FillDays();
  });
  connect(day_, &QComboBox::currentIndexChanged, this, [this] {
    // Clearing a list also reports an index change. Without this guard the stored day would become
    // 0, the toInt() of no data, before FillDays could select it again.
    if (filling_) return;
    (LunarChosen() ? lunarDay_ : solarDay_) = day_->currentData().toInt();
    Validate();
  });
  connect(firstYear_, &QSpinBox::valueChanged, this, [this] {
    // Another first year can change which leap month is offered. The Gregorian lists do not depend
    // on the year, but whether 2月29日 exists in it does, so Validate is needed in that case too.
    if (LunarChosen()) FillMonths();
    Validate();
  });
  connect(name_, &QLineEdit::textChanged, this, &PersonalDateDialog::Validate);
  connect(note_, &QLineEdit::textChanged, this, &PersonalDateDialog::Validate);
  name_->setFocus();
}

bool PersonalDateDialog::LunarChosen() const { return lunar_->isChecked(); }

int PersonalDateDialog::LeapYearForList() const {
  return firstYear_->value() != 0 ? firstYear_->value() : referenceLunarYear_;
}

// Rebuilds the month list for the chosen calendar and selects that calendar's stored month. The
// handlers are muted meanwhile, so the steps they would have taken follow explicitly at the end.
void PersonalDateDialog::FillMonths() {
  filling_ = true;
  month_->clear();
  if (LunarChosen()) {
    // A first year offers only its own leap month. Without one, a 纪念日 may have been
    // born in any leap month the calendar has, whatever the year of the day clicked: each
    // is offered with the years it falls in.
    const bool anyYear = firstYear_->value() == 0;
    const int leap = engine::LeapMonthIn(LeapYearForList());
    for (int m = 1; m <= 12; ++m) {
      AddLunarMonth(month_, LunarMonthName(engine::LunarMonthNumber{m}), engine::LunarMonthNumber{m});
      // Added directly after its plain month, which keeps the list in calendar order.
      const engine::LunarMonthNumber leapMonth{m, true};
      if (anyYear) {
        const std::vector<int> years = YearsWithLeap(m);
        if (!years.empty()) AddLunarMonth(month_, LeapMonthWithYears(m, years, referenceLunarYear_), leapMonth);
      } else if (m == leap) {
        AddLunarMonth(month_, LunarMonthName(leapMonth), leapMonth);
      }
    }
    // a leap month the list does not offer gives way to its plain month
    int index = IndexOfLunarMonth(month_, lunarMonth_);
    // If 闰六月 was chosen and the first year becomes 2020, whose leap month is 闰四月, the first search
    // gives -1 and this one finds 六月 at index 6, after the inserted 闰四月. The plain months are all
    // in the list, so this search succeeds.
    if (index < 0) index = IndexOfLunarMonth(month_, engine::LunarMonthNumber{lunarMonth_.number()});
    month_->setCurrentIndex(index);
  } else {
    for (int m = 1; m <= 12; ++m) month_->addItem(QStringLiteral("%1月").arg(m), m);
    month_->setCurrentIndex(month_->findData(solarMonth_));
  }
  filling_ = false;
  // The month must be stored before the days are filled, since FillDays takes the Gregorian
  // month's length from solarMonth_.
  TakeChosenMonth();
  FillDays();
}

void PersonalDateDialog::TakeChosenMonth() {
  if (LunarChosen())
    lunarMonth_ = LunarMonthAt(month_, month_->currentIndex());
  else
    solarMonth_ = month_->currentData().toInt();
}

// Rebuilds the day list and selects the stored day of the chosen calendar, then validates, because
// the muted handler did not.
void PersonalDateDialog::FillDays() {
  filling_ = true;
  day_->clear();
  if (LunarChosen()) {
    // Day 30 is offered in every month: in a 29-day month it is kept on the 29th.
    for (int d = 1; d <= 30; ++d) day_->addItem(ToQString(engine::LunarDayNames[static_cast<std::size_t>(d)]), d);
    day_->setCurrentIndex(day_->findData(lunarDay_));
  } else {
    // A leap year's month lengths: 2月29日 is a date, kept on 28 in common years.
    const int last = engine::DaysInMonth(solarMonth_, 2000).value_or(28);
    for (int d = 1; d <= last; ++d) day_->addItem(QStringLiteral("%1日").arg(d), d);
    // Going from 5月31日 to 4月 gives last = 30 and the day becomes 30. Unclamped, 31 would not be
    // found, the index would be -1 and the stored day 0. Lunar days need no such step, as every
    // month offers 30.
    solarDay_ = std::min(solarDay_, last);
    day_->setCurrentIndex(day_->findData(solarDay_));
  }
  filling_ = false;
  (LunarChosen() ? lunarDay_ : solarDay_) = day_->currentData().toInt();
  Validate();
}

PersonalDate PersonalDateDialog::Result() const {
  // Starting from the initial entry carries over what the dialog does not show, such as its Id, so
  // an edited entry keeps its identity.
  PersonalDate d = initial_;
  d.Name = name_->text().toStdString();
  d.DateKind = static_cast<dates::Kind>(kind_->currentIndex());
  d.Calendar = LunarChosen() ? CalendarKind::Lunar : CalendarKind::Solar;
  if (LunarChosen()) {
    d.Month = lunarMonth_.number();
    d.Leap = lunarMonth_.leap();
    d.Day = lunarDay_;
  } else {
    d.Month = solarMonth_;
    // The copy may come from an entry in a leap month; the flag must not survive a switch to the
    // Gregorian calendar.
    d.Leap = false;
    d.Day = solarDay_;
  }
  if (firstYear_->value() != 0) {
    d.FirstYear = firstYear_->value();
  } else {
    // Clears the year the copied entry may have had, so choosing 不填 really removes it.
    d.FirstYear.reset();
  }
  // A list with nothing selected has index -1, which is read as the first choice, 不提醒.
  d.RemindDaysBefore = kReminders[std::max(0, remind_->currentIndex())];
  d.Note = note_->text().toStdString();
  return d;
}

// Sets the hint and the OK button from the entry as it stands now. A bad name comes first: a
// conflict between date and first year is told only once the name is acceptable.
void PersonalDateDialog::Validate() {
  const PersonalDate d = Result();
  QString hint;
  const bool nameBad = dates::NameError(d.Name).has_value();
  // An empty name only keeps OK disabled; a name of blanks is told.
  if (nameBad && !d.Name.empty()) {
    hint = QStringLiteral("名称不能只有空格");
  } else if (!nameBad && dates::ValidationError(d)) {
    hint = d.Leap ? QStringLiteral("起始年没有这个闰月") : QStringLiteral("起始年没有这一天");
  }
  hint_->setText(hint);
  // The name is tested apart from the hint because an empty name disables OK without any hint.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!nameBad && hint.isEmpty());
}

}  // namespace calvox::view

#pragma once
#include <QDialog>

#include "dates/PersonalDate.h"
#include "engine/DayNumber.h"
#include "engine/LunarConversion.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace calvox::view {

// The dialog of one 纪念日: its name, kind, calendar and date, first year, reminder and
// note. The lunar date is chosen from the month names (with the leap month of the first
// year, or of the lunar year of the day the dialog was opened for) and the day names;
// the Gregorian date from months and days. OK stays disabled until the entry can be
// stored; Escape cancels.
class PersonalDateDialog : public QDialog {
  Q_OBJECT
 public:
  // `day` gives the other calendar's date when the user switches, and the leap month the
  // list offers while no first year is set.
  PersonalDateDialog(QWidget* parent, const dates::PersonalDate& initial, engine::DayNumber day, const QString& title);

  // A new 纪念日 on the day: the day's lunar date (its Gregorian date outside the lunar
  // range), reminded on the day itself.
  static dates::PersonalDate Prefilled(engine::DayNumber day);

  // The month list holds each month's number as its item data, and in this role whether a
  // lunar entry is the leap month of that number.
  static constexpr int kLeapMonthRole = Qt::UserRole + 1;

  dates::PersonalDate Result() const;

 private:
  void FillMonths();
  void FillDays();
  // The month chosen in the list into the chosen calendar's date.
  void TakeChosenMonth();
  void Validate();
  bool LunarChosen() const;
  int LeapYearForList() const;

  dates::PersonalDate initial_;
  // The date each calendar shows, kept apart so that switching back and forth loses nothing.
  engine::LunarMonthNumber lunarMonth_{1};
  int lunarDay_ = 1;
  int solarMonth_ = 1;
  int solarDay_ = 1;
  int referenceLunarYear_ = 0;

  QLineEdit* name_ = nullptr;
  QComboBox* kind_ = nullptr;
  QRadioButton* lunar_ = nullptr;
  QRadioButton* solar_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* day_ = nullptr;
  QSpinBox* firstYear_ = nullptr;
  QComboBox* remind_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLabel* hint_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  bool filling_ = false;
};

}  // namespace calvox::view

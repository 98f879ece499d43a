#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace calvox::view {

class PersonalDates;

// Every 纪念日 in a list sorted by its next day, with the days until it and the age or
// count of that day; a filter field; add, edit and delete (after a question). It follows
// every change, also one made on the command line. Not modal: the calendar stays usable.
class PersonalDateList : public QDialog {
  Q_OBJECT
 public:
  PersonalDateList(PersonalDates& dates, QWidget* parent);

  QTreeWidget* Tree() const { return tree_; }

 private:
  void Fill();
  void Filter();
  std::int64_t CurrentId() const;
  void UpdateButtons();

  PersonalDates& dates_;
  QLineEdit* filter_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace calvox::view

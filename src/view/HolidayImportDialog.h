#pragma once
#include <QDialog>
#include <optional>

#include "holidays/HolidayCalendar.h"
#include "holidays/Import.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextBrowser;

namespace calvox::view {

// "导入节假日通知": the user pastes the text of a notice on a year's holidays, sees what was
// read from it as each festival's days on small month grids, and saves it as the user's
// year file. Save stays disabled while the text does not read as a sound notice, and while
// it would replace other data of the year without the user's consent; a file that cannot
// be written is told in a message box and the dialog stays open.
class HolidayImportDialog : public QDialog {
  Q_OBJECT
 public:
  HolidayImportDialog(QWidget* parent, holidays::HolidayFolders folders);

  // The year whose file was written, once the dialog was accepted.
  std::optional<int> SavedYear() const { return saved_; }

  QPlainTextEdit* NoticeBox() const { return notice_; }
  QLineEdit* SourceBox() const { return source_; }
  QTextBrowser* ReadingView() const { return reading_; }
  QCheckBox* ReplaceBox() const { return replace_; }
  QLabel* Problem() const { return problem_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  void accept() override;

 private:
  void Reread();
  void UpdateSave();

  holidays::HolidayFolders folders_;
  std::optional<holidays::NoticeReading> readingResult_;
  holidays::ImportPlan plan_;
  std::optional<int> saved_;

  QPlainTextEdit* notice_ = nullptr;
  QLineEdit* source_ = nullptr;
  QTextBrowser* reading_ = nullptr;
  QCheckBox* replace_ = nullptr;
  QLabel* problem_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace calvox::view

#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace calvox::platform {
class Label;
}

namespace calvox::view {

class DayMenu;

// The calendar folder the user chose ([Sync] Vdir=), kept up to date from the window: after
// every change of the 纪念日, here or from the command line, at start (the first start of a
// year moves the span of years) and when the day changes. The work is done by the iCalendar
// module in a thread of its own, so the window never waits for the disk; a change made
// while a run is going is brought by one more run after it.
//
// A run that fails says so in one line on standard error. When the user has just acted in
// the window (chose the folder, changed a 纪念日) a message box says it too; otherwise the
// window's notice line does.
class CalendarFolder : public QObject {
  Q_OBJECT
 public:
  // Dialogs and message boxes open over `owner`; a failure nobody acted for is told on
  // the notice line.
  CalendarFolder(QWidget& owner, platform::Label& notice);
  ~CalendarFolder() override;  // waits for a run that is going

  // The folder of the settings, empty when none is set.
  QString Folder() const;
  // Asks for a folder, keeps the choice and fills the folder.
  void Choose();
  // Brings the folder up to date, if one is set; `byUser` when the user has just acted.
  void Bring(bool byUser);

 signals:
  // A run has ended with this exit status (and the line it told, on failure).
  void Brought(int status, const QString& problem);

 private:
  void Start();
  void Finished(int status, const QString& problem);

  QWidget& owner_;
  platform::Label& notice_;
  bool running_ = false;
  bool again_ = false;
  bool tellUser_ = false;     // the running run follows a user's action
  bool againByUser_ = false;  // so does the one to come
  class QThread* worker_ = nullptr;
};

// "同步到日历文件夹…": chooses the folder that the 纪念日 are kept in as .ics files.
void AddCalendarFolderSection(DayMenu& menu, CalendarFolder& folder, QWidget& owner);

}  // namespace calvox::view

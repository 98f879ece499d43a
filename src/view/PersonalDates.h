#pragma once
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "dates/Occurrence.h"
#include "dates/PersonalDate.h"
#include "dates/Store.h"
#include "engine/DayNumber.h"
#include "platform/Clock.h"
#include "view/MainLayout.h"
#include "sheet/DayDates.h"

class QTimer;

namespace calvox::platform {
class Label;
}

namespace calvox::sheet {
struct DaySheet;
}

namespace calvox::view {

class DayCells;
class PanelLine;
class Notifier;
class DayMenu;

// The 纪念日 in the month view: the marks of the grid, the names in the cells' tooltips,
// the panel line under the holiday line, the reminders, and the dialog and the list that
// change them. Without a store (the tests' windows, a database that would not open) it
// shows nothing and changes nothing.
//
// A change made elsewhere (the command line) is seen within a second: the store is asked
// a few times a second whether another connection committed, which costs a look at the
// log's index. The same tick notices a new day, so reminders come at midnight too.
class PersonalDates : public QObject {
  Q_OBJECT
 public:
  // It marks the cells, writes its panel line, tells reminders in the notice line when there
  // is no notification service, and opens its dialogs over the window.
  PersonalDates(const DayCells& cells, PanelLine& line, platform::Label& notice, QWidget& window,
                const platform::Clock& clock);
  ~PersonalDates() override;

  // Takes the database and shows what it holds; reminders due today are given at once.
  // A file set aside on opening is told now; the whole file is checked a moment later.
  void Attach(std::unique_ptr<dates::Store> store);
  // SQLite's integrity check of the whole file when a day has passed since the last, else its
  // quick check once; a damaged file is set aside, a new one started and the user told.
  void CheckIntegrity();
  // When another file has taken the store's place (a backup restored over it, a damaged
  // file set aside by another program), closes the old one, opens what is there now and
  // shows it; true then.
  bool ReopenIfReplaced();
  bool Attached() const { return store_ != nullptr; }

  // Every 纪念日, by id.
  const std::vector<dates::PersonalDate>& All() const { return book_.All(); }
  // The same for a day's sheet.
  const sheet::DayDates& Dates() const { return book_; }

  // The dots of the days of the month from monthStart; cells beyond the month get none.
  void MarkMonth(engine::DayNumber monthStart, int daysInMonth);
  // The cell's tooltip with the day's 纪念日 in a line after the lunar text.
  QString WithDates(const QString& tooltip, engine::DayNumber day) const;
  // What a day cell's label (either half) shows as its tooltip: its own text, then the
  // day's 纪念日, named only now so that a month change need not name them.
  QString ToolTipOf(const QWidget* cell) const;
  // "纪念日：妈妈生日（农历八月十五，60岁）", several joined by "；"; empty for none.
  QString PanelLineOf(engine::DayNumber day) const;
  // The panel line for the selected day, under the holiday line or the festival line: from
  // the day's sheet (made with Dates()), or named anew for the day.
  void ShowDay(const sheet::DaySheet& sheet);
  void ShowDay(engine::DayNumber day);

  // The dialog for a new 纪念日, both dates prefilled with the day, 农历 chosen.
  void OpenAddDialog(engine::DayNumber day);
  void OpenEditDialog(std::int64_t id);
  // Asks, then removes; true when removed.
  bool AskAndRemove(std::int64_t id, QWidget* owner);
  void OpenList();

  // Stores a change and shows it everywhere; a failure is told in a message box and
  // changes nothing. Returns the id (for Add) or 0 on failure.
  std::int64_t Add(const dates::PersonalDate& date, QWidget* owner);
  bool Update(const dates::PersonalDate& date, QWidget* owner);

  // Reads the store again and redraws the month, the panel and an open list.
  void Reload();
  // Gives the reminders whose day has come and that were not given yet. A reminder counts
  // as given, and is recorded in the store, once the notification service has taken it;
  // without a service it stays in the notice line until the user has seen it there (see
  // Seen) and counts only then, so that one the user never saw comes again next start.
  void RemindDue();
  // Whether the notice line holds reminders the user has not yet seen.
  bool RemindersUnseen() const { return !unseen_.empty(); }

  // The colour of the first mark on the day cell `cell` (0 for the 1st), none without one.
  std::optional<QColor> MarkOf(int cell) const;
  // The colours of the cell's marks, one for each kind of 纪念日 on the day, in the order
  // of the kinds, left to right.
  std::vector<QColor> MarksOf(int cell) const;
  // Where a day's annotation label draws its `count` marks: small dots side by side at its
  // bottom right, inside the cell, under the text with a row of air above them.
  static QRect MarkRect(const QWidget& annotation, int count = 1);
  static constexpr int kMarkSize = 3;  // pixels
  static constexpr int kMarkGap = 1;   // pixels between two marks
  static int MarksWidth(int count);

  // For tests.
  platform::Label& Line() const;
  QWidget* ListWindow() const;

  engine::DayNumber Today() const;

  // 妈妈生日（农历八月十五，60岁）: the name with its date and the count of that year.
  static QString ItemText(const dates::PersonalDate& date, int year);

 signals:
  // The 纪念日 changed, here or elsewhere.
  void Changed();
  // The user changed them in the window (after Changed).
  void ChangedHere();

 protected:
  // A double click on a day cell opens the dialog for its day; its tooltip names the day's
  // 纪念日; its annotation label draws the day's mark over its own text.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Poll();
  void Refresh();
  void ShowNotice(const QString& text);
  // A reminder: the 纪念日 and the day and year of the occurrence it is for.
  struct Reminder {
    std::int64_t Id = 0;
    engine::DayNumber Day = 0;
    int Year = 0;
    bool operator==(const Reminder& other) const { return Id == other.Id && Day == other.Day; }
  };
  void Record(const std::vector<Reminder>& reminders);
  void ShowUnseen();
  // The user has seen the notice line: a press of a mouse button or a key in the window,
  // or the day turning while the window shows it. Its reminders are recorded as shown.
  void Seen();
  void SetAside(const std::string& problem);
  void TellSetAside();
  QString ReminderTextOf(const dates::PersonalDate& date, engine::DayNumber occurrence, int year) const;

  const DayCells& cells_;
  QWidget& window_;
  platform::Label& notice_;
  const platform::Clock& clock_;
  std::unique_ptr<dates::Store> store_;
  sheet::DayDates book_;  // what the store holds, indexed by day
  // The marks' colours, day by day: drawn by the cells themselves, as a widget of its own
  // for each would cost each month change more than the rest of its repaint.
  // Each a set of kinds, bit k for dates::Kind k; 0 for none.
  std::array<std::uint8_t, layout::kCellCount> marks_{};
  // The marks of each set of kinds, drawn once.
  const QPixmap& MarkFace(std::uint8_t kinds, qreal ratio) const;
  mutable std::array<QPixmap, std::size_t{1} << dates::KindColours.size()> markFaces_;
  PanelLine& line_;
  QTimer* poll_ = nullptr;
  std::unique_ptr<Notifier> notifier_;
  std::vector<Reminder> sending_;  // with the notification service, not yet answered
  std::vector<Reminder> unseen_;   // in the notice line, not yet recorded as shown
  QString unseenText_;             // the notice line that shows them
  QObject* input_ = nullptr;       // watches for the user's input while unseen_ has any
  std::optional<engine::DayNumber> monthStart_;
  int daysInMonth_ = 0;
  std::optional<engine::DayNumber> day_;
  engine::DayNumber lastToday_ = 0;
  bool quickChecked_ = false;  // the quick check of this run has been made
  QWidget* list_ = nullptr;
};

// "添加纪念日…" (the dialog for the clicked day), "纪念日列表…" and "登录时启动" (the XDG
// autostart entry, checked while it exists).
void AddPersonalDateSection(DayMenu& menu, PersonalDates& dates, QWidget& owner);

}  // namespace calvox::view

#pragma once
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <array>
#include <optional>

#include "engine/DayNumber.h"
#include "holidays/HolidayCalendar.h"
#include "view/MainLayout.h"

namespace calvox::platform {
class Label;
}

namespace calvox::sheet {
struct DaySheet;
struct HolidayPart;
}  // namespace calvox::sheet

namespace calvox::view {

class DayCells;
class DayMenu;
class PanelLine;

// The official holidays in the month view: a "休" or "班" badge at the top right of the day
// numbers of the days off and the make-up working days, and the panel's holiday line under
// the festival line. Hidden, it leaves the window as it is without them.
//
// A badge is painted over its day number as the label's paint ends, not as a widget of its
// own: it then takes no input (a click on it is a click on the day), moves and hides with
// its cell, and costs a month change one picture copy per badge.
class HolidayMarks : public QObject {
  Q_OBJECT
 public:
  HolidayMarks(const DayCells& cells, PanelLine& line, QObject* parent,
               holidays::HolidayFolders folders = holidays::DefaultHolidayFolders());

  bool Shown() const { return shown_; }
  // Shows or hides every badge and the panel line at once, for the month and day on view.
  void SetShown(bool shown);

  // Badges for the days of the month from monthStart; cells beyond the month get none.
  void MarkMonth(engine::DayNumber monthStart, int daysInMonth);
  // The panel line for the day: from the day's sheet (made with Calendar() while Shown()),
  // or read anew for the day.
  void ShowDay(const sheet::DaySheet& sheet);
  void ShowDay(engine::DayNumber day);

  // The badge of cell i (0..30), nothing when the cell has none.
  std::optional<holidays::DayKind> BadgeOf(int cell) const { return badges_[static_cast<std::size_t>(cell)]; }
  // Where a badge lies in its day-number label, in pixels.
  static QRect BadgeRect(const QWidget& dayNumber);
  // The holiday line of the panel.
  platform::Label& Line() const;

  holidays::HolidayCalendar& Calendar() { return calendar_; }

  // Reads the year's file again, after it was written, and marks the month and the day on
  // view anew.
  void Reload(int year);

  // Badge size in pixels, at the layout's 15 twips to the pixel: a pixel narrower than
  // tall, so that a two-digit number's smoothed edge keeps a clear column before it.
  static constexpr int kBadgeWidth = 12;
  static constexpr int kBadgeHeight = 13;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPart(const sheet::HolidayPart& part);
  const QPixmap& Face(holidays::DayKind kind, qreal ratio);

  const DayCells& cells_;
  holidays::HolidayCalendar calendar_;
  std::array<std::optional<holidays::DayKind>, layout::kCellCount> badges_{};
  std::array<QPixmap, 2> faces_;
  PanelLine& line_;
  bool shown_ = true;
  std::optional<engine::DayNumber> monthStart_;
  int daysInMonth_ = 0;
  std::optional<engine::DayNumber> day_;
};

// "显示节假日安排(休/班)": the badges and the panel line on or off, at once and stored;
// "导入节假日通知…": a notice pasted in and saved as the user's year file, shown at once.
void AddHolidaySection(DayMenu& menu, HolidayMarks& marks, QWidget& owner);

}  // namespace calvox::view

#pragma once
#include <QObject>
#include <QWidget>
#include <array>
#include <optional>

#include "engine/DayNumber.h"
#include "holidays/HolidayCalendar.h"

namespace calvox::platform {
class Label;
}

namespace calvox::view {

class frmMain;

// The small "休" or "班" at a day cell's top right: white on the badge's colour. It takes
// no mouse input, so a click or a hover over it belongs to the day cell below.
class HolidayBadge : public QWidget {
  Q_OBJECT
 public:
  explicit HolidayBadge(QWidget* parent);
  void SetKind(holidays::DayKind kind);
  holidays::DayKind Kind() const { return kind_; }

  // Pixels, at the layout's 15 twips to the pixel.
  static constexpr int kSize = 13;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  holidays::DayKind kind_ = holidays::DayKind::Off;
};

// The panel's holiday line: a label that, when the line does not fit its width, breaks
// it after the "：" that ends its heading, so that the festival and its period stay on one
// line; otherwise as any label.
class HolidayLine;

// The official holidays in the month view: a badge on the day cells of the days off and
// the make-up working days, and the holiday line of the panel under the festival line.
// Hidden, it leaves the window as it is without them.
class HolidayMarks : public QObject {
  Q_OBJECT
 public:
  HolidayMarks(frmMain& form, holidays::HolidayFolders folders = holidays::DefaultHolidayFolders());

  bool Shown() const { return shown_; }
  // Shows or hides every badge and the panel line at once, for the month and day on view.
  void SetShown(bool shown);

  // Badges for the days of the month from monthStart; cells beyond the month get none.
  void MarkMonth(engine::DayNumber monthStart, int daysInMonth);
  // The panel line for the day, placed under the festival line's text.
  void ShowDay(engine::DayNumber day);

  // The badge of cell i (0..30), for tests; hidden when the day has none.
  const HolidayBadge& Badge(int cell) const { return *badges_[static_cast<std::size_t>(cell)]; }
  // The holiday line of the panel.
  platform::Label& Line() const;

  holidays::HolidayCalendar& Calendar() { return calendar_; }

 private:
  void PlaceLine();

  frmMain& form_;
  holidays::HolidayCalendar calendar_;
  std::array<HolidayBadge*, 31> badges_{};
  HolidayLine* line_ = nullptr;
  bool shown_ = true;
  std::optional<engine::DayNumber> monthStart_;
  int daysInMonth_ = 0;
  std::optional<engine::DayNumber> day_;
};

}  // namespace calvox::view

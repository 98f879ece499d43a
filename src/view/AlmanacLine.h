#pragma once
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "engine/Almanac.h"
#include "engine/DayNumber.h"

namespace calvox::platform {
class Label;
}

namespace calvox::sheet {
struct DaySheet;
}

namespace calvox::view {

class DayMenu;
class PanelLine;

// The panel's almanac line under the festival and holiday lines: the Moon's phase, and the
// day of 三伏, 数九, 入梅 or 出梅 when it is one ("月相：望（15:42）· 三伏：中伏第3天"). Hidden, the
// panel is as it was without it.
class AlmanacLine : public QObject {
  Q_OBJECT
 public:
  AlmanacLine(PanelLine& line, QObject* parent);

  bool Shown() const { return shown_; }
  void SetShown(bool shown);
  const platform::Label& Line() const;

  // The line for the day: from the day's sheet, or made anew for the day.
  void ShowDay(const sheet::DaySheet& sheet);
  void ShowDay(engine::DayNumber day);

 private:
  void ShowText(const std::string& line);

  PanelLine& line_;
  bool shown_ = true;
  std::optional<engine::DayNumber> day_;
};

// "显示月相、三伏、数九": the panel line on or off, at once and stored.
void AddAlmanacSection(DayMenu& menu, AlmanacLine& line, QWidget& owner);

}  // namespace calvox::view

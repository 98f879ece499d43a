#include "view/AlmanacLine.h"

#include <QMenu>

#include "platform/Fonts.h"
#include "platform/Label.h"
#include "view/DayMenu.h"
#include "view/PanelLines.h"
#include "view/Options.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"
#include "sheet/DaySheet.h"

namespace calvox::view {

AlmanacLine::AlmanacLine(PanelLine& line, QObject* parent) : QObject(parent), line_(line) {
  line_.SetFont(platform::Font(QStringLiteral("宋体"), 9));
  line_.SetForeColor(palette::ToQColor(palette::kAlmanacLine));
}

const platform::Label& AlmanacLine::Line() const { return line_.Label(); }

void AlmanacLine::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (day_) ShowDay(*day_);
}

void AlmanacLine::ShowDay(engine::DayNumber day) {
  day_ = day;
  ShowText(engine::AlmanacOf(day).Line());
}

void AlmanacLine::ShowDay(const sheet::DaySheet& sheet) {
  day_ = sheet.Record.Day;
  ShowText(sheet.AlmanacLine);
}

void AlmanacLine::ShowText(const std::string& line) { line_.Show(shown_ ? QString::fromStdString(line) : QString()); }

void AddAlmanacSection(DayMenu& menu, AlmanacLine& line, QWidget& owner) {
  menu.AddSection([&line, &owner](QMenu& m, engine::DayNumber) {
    AddShownEntry(
        m, owner, QStringLiteral("显示月相、三伏、数九"), line.Shown(), [&line](bool shown) { line.SetShown(shown); },
        SaveShowAlmanac);
  });
}

}  // namespace calvox::view

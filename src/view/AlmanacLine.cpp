#include "view/AlmanacLine.h"

#include <QMenu>

#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "view/DayMenu.h"
#include "view/HolidayMarks.h"
#include "view/MainLayout.h"
#include "view/Options.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"
#include "view/frmMain.h"
#include "sheet/DaySheet.h"

namespace calvox::view {
namespace {

// As wide as the festival line, from its left, in twips.
constexpr int kLineLeft = layout::PlaceOf("Label5").left;
constexpr int kLineWidth = layout::PlaceOf("Label5").width;

}  // namespace

AlmanacLine::AlmanacLine(frmMain& form) : QObject(&form), form_(form) {
  line_ = new platform::Label(form_.Frame1);
  line_->setObjectName(QStringLiteral("LabelAlmanac"));
  line_->SetTransparent(true);
  line_->SetFont(platform::Font(QStringLiteral("宋体"), 9));
  line_->SetForeColor(palette::ToQColor(palette::kAlmanacLine));
  line_->Move(kLineLeft, form_.Label5->Top(), kLineWidth, 0);
  line_->SetVisible(false);
}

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

void AlmanacLine::ShowText(const std::string& line) {
  const QString text = shown_ ? QString::fromStdString(line) : QString();
  line_->SetCaption(text);
  PlaceLine();
  line_->SetVisible(!text.isEmpty());
}

void AlmanacLine::PlaceLine() {
  const platform::Label& holiday = form_.holidayMarks->Line();
  int top = 0;
  if (holiday.Visible()) {
    top = holiday.Top() + holiday.Height();
  } else {
    const platform::Label& festival = *form_.Label5;
    top = festival.Top() + platform::ToTwips(festival.TextHeight());
  }
  line_->Move(kLineLeft, top, kLineWidth, line_->Height());
  line_->SetHeight(platform::ToTwips(line_->TextHeight()));
  line_->raise();
}

QString AlmanacLine::CellTooltipOf(const engine::AlmanacDay& almanac) {
  QString text;
  if (almanac.Moon && almanac.Moon->OnPhase) {
    text = ToQString(almanac.Moon->Name()) + QLatin1Char(' ') +
           QString::fromStdString(almanac.PhaseTime()) + QLatin1Char('\n');
  }
  return text + QString::fromStdString(almanac.WeekText());
}

void AddAlmanacSection(DayMenu& menu, frmMain& form) {
  menu.AddSection([&form](QMenu& m, engine::DayNumber) {
    AddShownEntry(m, form, QStringLiteral("显示月相、三伏、数九"), form.almanacLine->Shown(),
                  [&form](bool shown) { form.almanacLine->SetShown(shown); }, SaveShowAlmanac);
  });
}

}  // namespace calvox::view

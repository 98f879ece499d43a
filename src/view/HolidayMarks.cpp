#include "view/HolidayMarks.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "holidays/HolidayTexts.h"
#include "sheet/DaySheet.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "view/DayCells.h"
#include "view/DayMenu.h"
#include "view/HolidayImportDialog.h"
#include "view/MainLayout.h"
#include "view/Options.h"
#include "view/PaintOver.h"
#include "view/PanelLines.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

using holidays::DayKind;

const QString kSongTi = QStringLiteral("宋体");

using palette::ToQColor;
// The panel line's colours (a working day's is the badge's grey).
const QColor kOffLineColour = ToQColor(palette::kHolidayOffLine);
const QColor kWorkingLineColour = ToQColor(holidays::kWorkingBadgeColour);
const QColor kNoticeColour = ToQColor(palette::kHolidayNotice);

}  // namespace

HolidayMarks::HolidayMarks(const DayCells& cells, PanelLine& line, QObject* parent, holidays::HolidayFolders folders)
    : QObject(parent), cells_(cells), calendar_(std::move(folders)), line_(line) {
  cells_.InstallEventFilter(this, DayCells::Half::Numbers);
  // "法定节假日：国庆节（放假第3天，共8天）" is too wide for one line: the festival goes
  // whole to the second.
  line_.SetBreakAfter(QStringLiteral("："));
  line_.SetFont(platform::Font(kSongTi, 9, true));
}

platform::Label& HolidayMarks::Line() const { return line_.Label(); }

void HolidayMarks::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (monthStart_) MarkMonth(*monthStart_, daysInMonth_);
  if (day_) ShowDay(*day_);
}

void HolidayMarks::MarkMonth(engine::DayNumber monthStart, int daysInMonth) {
  monthStart_ = monthStart;
  daysInMonth_ = daysInMonth;
  for (int i = 0; i < DayCells::kCount; ++i) {
    const auto mark = shown_ && i < daysInMonth ? calendar_.MarkOf(monthStart + i) : std::nullopt;
    const auto kind = mark ? std::optional(mark->Kind) : std::nullopt;
    auto& badge = badges_[static_cast<std::size_t>(i)];
    if (badge == kind) continue;
    badge = kind;
    cells_.Number(i).update(BadgeRect(cells_.Number(i)));
  }
}

QRect HolidayMarks::BadgeRect(const QWidget& dayNumber) {
  return QRect(dayNumber.width() - kBadgeWidth, 0, kBadgeWidth, kBadgeHeight);
}

// The two faces are drawn once: laying out a Chinese glyph on every repaint of every badge
// would cost more than the rest of a month change's painting.
const QPixmap& HolidayMarks::Face(DayKind kind, qreal ratio) {
  QPixmap& face = faces_[kind == DayKind::Off ? 0 : 1];
  if (face.isNull() || face.devicePixelRatio() != ratio) {
    face = QPixmap(QSize(kBadgeWidth, kBadgeHeight) * ratio);
    face.setDevicePixelRatio(ratio);
    const QRect all(0, 0, kBadgeWidth, kBadgeHeight);
    QPainter painter(&face);
    // face
    painter.fillRect(all, ToQColor(holidays::BadgeColourOf(kind)));
    // text: large enough to read, small enough to leave the day number free
    painter.setPen(ToQColor(holidays::kBadgeTextColour));
    painter.setFont(platform::Font(kSongTi, 7.5));
    // Laid out as in a square face a column wider on the left, so that the glyph falls on
    // whole pixels and stays as sharp as in the square.
    painter.drawText(all.adjusted(kBadgeWidth - kBadgeHeight, 0, 0, 0), Qt::AlignCenter,
                     ToQString(holidays::BadgeTextOf(kind)));
  }
  return face;
}

bool HolidayMarks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || !cells_.IsNumber(watched)) return false;
  const int i = *cells_.CellOf(watched);
  const auto kind = badges_[static_cast<std::size_t>(i)];
  if (!kind) return false;
  QWidget& cell = cells_.Number(i);
  return PaintWithPictureOver(cell, event, BadgeRect(cell).topLeft(), Face(*kind, cell.devicePixelRatioF()));
}

void HolidayMarks::ShowDay(engine::DayNumber day) {
  day_ = day;
  ShowPart(shown_ ? sheet::HolidayPartOf(calendar_, day) : sheet::HolidayPart{});
}

void HolidayMarks::ShowDay(const sheet::DaySheet& sheet) {
  day_ = sheet.Record.Day;
  ShowPart(sheet.Holiday);
}

void HolidayMarks::ShowPart(const sheet::HolidayPart& part) {
  const QString text = ToQString(part.PanelText());
  QColor colour = kNoticeColour;
  if (part.Mark) colour = part.Mark->Kind == DayKind::Off ? kOffLineColour : kWorkingLineColour;
  // The notice of a year without an arrangement is plain; so is its empty line before the
  // collected years.
  const bool bold = part.Mark || part.Notice.empty();
  line_.SetForeColor(colour);
  line_.SetFontBold(bold);
  line_.Show(text);
}

void HolidayMarks::Reload(int year) {
  calendar_.Forget(year);
  if (monthStart_) MarkMonth(*monthStart_, daysInMonth_);
  if (day_) ShowDay(*day_);
}

void AddHolidaySection(DayMenu& menu, HolidayMarks& marks, QWidget& owner) {
  menu.AddSection([&marks, &owner](QMenu& m, engine::DayNumber) {
    AddShownEntry(
        m, owner, QStringLiteral("显示节假日安排(休/班)"), marks.Shown(),
        [&marks](bool shown) { marks.SetShown(shown); }, SaveShowHolidays);
    // The dialog opens once the menu has closed and taken its actions with it.
    QAction* import = m.addAction(QStringLiteral("导入节假日通知…"));
    QObject::connect(import, &QAction::triggered, &owner, [&marks, &owner] {
      QTimer::singleShot(0, &owner, [&marks, &owner] {
        HolidayImportDialog dialog(&owner, holidays::DefaultHolidayFolders());
        if (dialog.exec() == QDialog::Accepted && dialog.SavedYear()) marks.Reload(*dialog.SavedYear());
      });
    });
  });
}

}  // namespace calvox::view

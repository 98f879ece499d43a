#include "platform/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>
#include <QStringList>
#include <cmath>

namespace calvox::platform {
namespace {

const QString kSongTi = QStringLiteral("宋体");
const QString kArialBlack = QStringLiteral("Arial Black");

constexpr double kLayoutDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// AR PL UMing carries hand-tuned one-bit strokes for 11 to 16 pixels, as the Song face
// of the design does for its small sizes. Smoothed outlines at those sizes turn the thin
// strokes into pale hairlines (a grey notice nearly white, a red weekday pink); drawn
// from the bitmaps without smoothing they are crisp and in the label's own colour.
constexpr int kFirstBitmapPixels = 11;
constexpr int kLastBitmapPixels = 16;

bool held = false;
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

bool InBitmapRange(const QFont& font) {
  return font.pixelSize() >= kFirstBitmapPixels && font.pixelSize() <= kLastBitmapPixels;
}

bool HasBitmapStrokes(const QFont& font) {
  if (!InBitmapRange(font)) return false;
  if (!QGuiApplication::instance()) return false;
  if (held) return true;
  return QFontInfo(font).family().startsWith(QStringLiteral("AR PL UMing"));
}

}  // namespace

void HoldFontQueries() { held = true; }

bool FontQueriesHeld() { return held; }

void ReleaseFontQueries() {
  if (!held) return;
  held = false;
  QFont song(kSongTi);
  song.setPixelSize(kFirstBitmapPixels);
  if (!HasBitmapStrokes(song) && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    const auto smoothed = [](QFont font) {
      if (font.family() == kSongTi && InBitmapRange(font)) font.setStyleStrategy(QFont::PreferDefault);
      return font;
    };
    QApplication::setFont(smoothed(QApplication::font()));
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->testAttribute(Qt::WA_SetFont)) widget->setFont(smoothed(widget->font()));
  }
  for (auto& [context, then] : std::exchange(waiting, {}))
    if (context) then();
}

void WhenFontQueriesReleased(QObject* context, std::function<void()> then) {
  if (!held) {
    then();
    return;
  }
  waiting.emplace_back(context, std::move(then));
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(kSongTi, QStringList{QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                       QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
  QFont::insertSubstitutions(kArialBlack, QStringList{QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("SimSun"), QFont::substitutes(kSongTi));
}

QFont Font(const QString& family, double points, bool bold) {
  InstallFontSubstitutes();
  QFont font(family);
  font.setPixelSize(static_cast<int>(std::lround(points * kLayoutDotsPerInch / kPointsPerInch)));
  // Arial Black has no regular weight: its substitute is always drawn bold.
  font.setBold(bold || family == kArialBlack);
  // Latin and digits inside Chinese texts fall back to the same Song face.
  font.setStyleHint(QFont::Serif);
  if (family == kSongTi && HasBitmapStrokes(font)) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QFont DefaultFont() { return Font(kSongTi, 9); }

}  // namespace calvox::platform

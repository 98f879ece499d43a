#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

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
  // Qt keeps them for the whole process, and every font made asks for them: the window's
  // hundred controls made them again a hundred times.
  static const bool installed = [] {
    QFont::insertSubstitutions(kSongTi,
                               QStringList{QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                           QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    QFont::insertSubstitutions(kArialBlack, QStringList{QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), QFont::substitutes(kSongTi));
    return true;
  }();
  static_cast<void>(installed);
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

std::optional<QFont> BoldSongFace(const QFont& font) {
  if (!font.bold() || font.family() != kSongTi) return std::nullopt;
  static const QString kFace = QStringLiteral("Noto Serif CJK SC");
  static const bool installed = QFontDatabase::styles(kFace).contains(QStringLiteral("Bold"));
  if (!installed) return std::nullopt;
  const auto at_size = [](int pixels) {
    QFont face(kFace);
    face.setPixelSize(pixels);
    face.setWeight(QFont::Bold);
    face.setStyleHint(QFont::Serif);
    // One-bit strokes in the text's full colour, as the Song face's own small sizes are:
    // smoothed, the bold strokes of 12 pixels turn pale and read lighter than regular text.
    face.setStyleStrategy(QFont::NoAntialias);
    face.setHintingPreference(QFont::PreferFullHinting);
    return face;
  };
  // Its characters fill more of their square than the Song face's: at the font's size
  // some would reach out of the line above or below. It is taken at the largest size
  // whose characters, drawn as a label draws them, keep inside the font's line; found by
  // drawing a few tall characters once per size.
  static std::map<int, int> fitting;
  const int pixels = font.pixelSize();
  auto found = fitting.find(pixels);
  if (found == fitting.end()) {
    const QFontMetricsF own(font);
    const int line = static_cast<int>(std::ceil(own.height()));
    const int margin = line;
    int size = pixels;
    for (; size > pixels * 3 / 4; --size) {
      QImage sample(pixels * 12, line + 2 * margin, QImage::Format_RGB32);
      sample.fill(Qt::white);
      QPainter painter(&sample);
      painter.setFont(at_size(size));
      painter.setPen(Qt::black);
      painter.drawText(QPointF(0, margin + own.ascent()), QStringLiteral("霜降寒露国庆节假日"));
      painter.end();
      bool outside = false;
      for (int y = 0; y < sample.height() && !outside; ++y) {
        if (y >= margin && y < margin + line) continue;
        const auto* row = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
        outside = std::any_of(row, row + sample.width(), [](QRgb pixel) { return qGray(pixel) < 128; });
      }
      if (!outside) break;
    }
    found = fitting.emplace(pixels, size).first;
  }
  return at_size(found->second);
}

QFont DefaultFont() { return Font(kSongTi, 9); }

}  // namespace calvox::platform

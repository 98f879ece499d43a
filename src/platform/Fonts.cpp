#include "platform/Fonts.h"

#include <QStringList>
#include <cmath>

namespace calvox::platform {
namespace {

const QString kSongTi = QStringLiteral("宋体");
const QString kArialBlack = QStringLiteral("Arial Black");

constexpr double kLayoutDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

}  // namespace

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
  return font;
}

QFont DefaultFont() { return Font(kSongTi, 9); }

}  // namespace calvox::platform

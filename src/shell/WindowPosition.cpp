#include "shell/WindowPosition.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/App.h"
#include "platform/Settings.h"
#include "view/frmMain.h"

namespace calvox::shell {

std::optional<std::int32_t> ParseStoredCoordinate(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
  const qsizetype digits_from = i;
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  const qsizetype whole_digits = i - digits_from;
  qsizetype fraction_digits = 0;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    const qsizetype fraction_from = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    fraction_digits = i - fraction_from;
  }
  if (i != t.size() || whole_digits + fraction_digits == 0) return std::nullopt;

  bool ok = false;
  const double magnitude = t.mid(digits_from).toDouble(&ok);  // plain ASCII digits: C locale
  if (!ok || !std::isfinite(magnitude)) return std::nullopt;
  const double value = std::nearbyint(negative ? -magnitude : magnitude);  // ties to even
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

StartPlace ComputeStartPlace(const ScreenAndWindow& s, const QString& stored_left, const QString& stored_top) {
  // widths are far below 2^31 twips; the differences cannot overflow
  StartPlace place;
  place.StartLeft = (s.screen_width - s.window_width) / 2;  // truncates toward zero
  place.StartTop = (s.screen_height - s.window_height) / 2;
  place.StartLeft = ParseStoredCoordinate(stored_left).value_or(place.StartLeft);
  place.StartTop = ParseStoredCoordinate(stored_top).value_or(place.StartTop);
  if (place.StartLeft < 0) place.StartLeft = 0;
  if (place.StartTop < 0) place.StartTop = 0;
  if (place.StartLeft > s.screen_width - s.window_width) place.StartLeft = s.screen_width - s.window_width;
  if (place.StartTop > s.screen_height - s.window_height) place.StartTop = s.screen_height - s.window_height;
  return place;
}

StartPlace ReadStartPlace(const ScreenAndWindow& sizes) {
  const QString centred_left = QString::number((sizes.screen_width - sizes.window_width) / 2);
  const QString centred_top = QString::number((sizes.screen_height - sizes.window_height) / 2);
  return ComputeStartPlace(sizes, platform::GetSetting(platform::App::Title, kSettingsSection, kLeftKey, centred_left),
                           platform::GetSetting(platform::App::Title, kSettingsSection, kTopKey, centred_top));
}

bool SaveWindowPosition(const view::frmMain& form) {
  // Wayland lets no program know or choose where its window is: what Qt reports there was
  // never the window's place, and the stored one, from a run under X, stays as it is.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  QString error;
  const bool saved = platform::SaveSettings(
      platform::App::Title, kSettingsSection,
      {{kLeftKey, QString::number(form.Left())}, {kTopKey, QString::number(form.Top())}}, &error);
  if (!saved) std::fprintf(stderr, "calvox: the window position was not saved: %s\n", qPrintable(error));
  return saved;
}

}  // namespace calvox::shell

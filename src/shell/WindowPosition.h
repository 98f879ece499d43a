#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// Where the window is placed, in twips of the screen. Computed once while the window
// loads; every resize moves the window back there, dragging does not change it.
struct StartPlace {
  std::int32_t StartLeft = 0;
  std::int32_t StartTop = 0;
};

inline const QString kSettingsSection = QStringLiteral("SetLog");
inline const QString kLeftKey = QStringLiteral("frmMainX");
inline const QString kTopKey = QStringLiteral("frmMainY");

// A stored coordinate: decimal text with an optional sign and fraction, blanks around
// it allowed, rounded to the nearest whole twip (halves to even, as the value was
// written by a number-to-text conversion). Anything else, or a value outside the
// 32-bit range, is no coordinate.
std::optional<std::int32_t> ParseStoredCoordinate(const QString& text);

struct ScreenAndWindow {
  std::int32_t screen_width = 0;  // twips
  std::int32_t screen_height = 0;
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
};

// The start place: centred by default, the stored texts where they are coordinates,
// then clamped left, top, right, bottom in that order (so a window larger than the
// screen ends with a negative coordinate).
StartPlace ComputeStartPlace(const ScreenAndWindow& sizes, const QString& stored_left, const QString& stored_top);

// Reads the stored position with the centred values as defaults and computes the
// start place.
StartPlace ReadStartPlace(const ScreenAndWindow& sizes);

// The unload: stores the window's left and top edge. A failure is reported on
// standard error and changes nothing else; returns whether the position was stored.
bool SaveWindowPosition(const view::frmMain& form);

}  // namespace calvox::shell

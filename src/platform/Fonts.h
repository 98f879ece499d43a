#pragma once
#include <QFont>
#include <QString>

namespace calvox::platform {

// The window's fonts by the names the layout uses ("宋体", "Arial Black"), mapped to
// fonts a Linux desktop has. Sizes are in points at the 96 dots per inch the layout was
// drawn for, so a 9-point text is 12 pixels high whatever the X server reports.
QFont Font(const QString& family, double points, bool bold = false);

// The window's default font: "宋体" 9 pt regular.
QFont DefaultFont();

// Registers the substitutes with Qt once per process: "宋体" by AR PL UMing, then
// Noto Sans CJK SC; "Arial Black" by DejaVu Sans (drawn bold).
void InstallFontSubstitutes();

}  // namespace calvox::platform

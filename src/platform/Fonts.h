#pragma once
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace calvox::platform {

// The window's fonts by the names the layout uses ("宋体", "Arial Black"), mapped to
// fonts a Linux desktop has. Sizes are in points at the 96 dots per inch the layout was
// drawn for, so a 9-point text is 12 pixels high whatever the X server reports.
QFont Font(const QString& family, double points, bool bold = false);

// The face the Chinese characters of bold "宋体" text are painted in: Noto Serif CJK SC
// Bold where it is installed, at the largest size up to the font's whose characters keep
// inside the font's lines. Without it there is none, and the font's own face is drawn
// bold by smearing its strokes, which at 9 pt runs the strokes of a small character
// together. Measuring and line breaking keep to `font` itself.
std::optional<QFont> BoldSongFace(const QFont& font);

// The window's default font: "宋体" 9 pt regular.
QFont DefaultFont();

// Font queries held until the window is first exposed. Qt's first question about a font
// reads fontconfig's whole configuration, every font cache and the font file, tens of
// milliseconds that would come before the window appears; a window with one label meets
// all that only at its first paint. While they are held, Font() asks nothing (the Song
// face is taken to be AR PL UMing, the first substitute and the package's dependency) and
// auto-size labels and the form's printed caption wait to be measured. The program holds
// them before it builds its window; the form releases them at its first expose, before its
// first paint, so every pixel is what it would have been.
void HoldFontQueries();
bool FontQueriesHeld();
// Ends the hold: runs what waited for it, in the order it came. Should the Song face not be
// AR PL UMing after all, the fonts given out meanwhile are first drawn smoothed again, as
// Font() now gives them.
void ReleaseFontQueries();
// Runs `then` when the font queries are released, unless `context` is gone by then.
void WhenFontQueriesReleased(QObject* context, std::function<void()> then);

// Registers the substitutes with Qt once per process: "宋体" by AR PL UMing, then
// Noto Sans CJK SC; "Arial Black" by DejaVu Sans (drawn bold).
void InstallFontSubstitutes();

}  // namespace calvox::platform

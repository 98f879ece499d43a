#pragma once
#include <QRgb>
#include <cstdint>

namespace calvox::platform::gdi {

// A colour as the button stores it: 0x00BBGGRR, or 0x80000000 + n for system colour n.
using ColorRef = std::uint32_t;

constexpr ColorRef kSystemColorFlag = 0x80000000u;
constexpr ColorRef kSysButtonFace = 0x8000000Fu;  // system colour 15
constexpr ColorRef kSysButtonText = 0x80000012u;  // system colour 18

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
         (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr bool IsSystemColor(ColorRef c) { return (c & kSystemColorFlag) != 0; }

// Opaque Qt pixel of an RGB colour (the top byte is ignored).
constexpr QRgb ToQRgb(ColorRef c) {
  return 0xFF000000u | (static_cast<QRgb>(RedOf(c)) << 16) | (static_cast<QRgb>(GreenOf(c)) << 8) |
         static_cast<QRgb>(BlueOf(c));
}
constexpr ColorRef FromQRgb(QRgb p) { return Rgb(qRed(p), qGreen(p), qBlue(p)); }

// The current RGB value of system colour n (only the low byte counts), taken from the
// application palette; the numbers are those of the Windows system colour table.
ColorRef SystemColor(int n);

// A system colour reference gives that colour's current RGB value; any other value is
// returned unchanged.
ColorRef ResolveColor(ColorRef c);

}  // namespace calvox::platform::gdi

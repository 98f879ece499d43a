#pragma once

namespace calvox::platform {

// Every position and size of the main window is stored in twips. The window's layout,
// its size and its shape were drawn for 15 twips to the pixel, so the ratio is fixed
// here rather than taken from the screen; Qt's own high-DPI scaling maps the pixels.
inline constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero, so negative places mirror positive.
constexpr int ToPixels(int twips) noexcept {
  return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int ToTwips(int pixels) noexcept { return pixels * TwipsPerPixel; }
constexpr double ToPixelsF(double twips) noexcept { return twips / TwipsPerPixel; }

static_assert(ToPixels(8370) == 558 && ToPixels(5430) == 362);
static_assert(ToPixels(-240) == -16 && ToPixels(7) == 0 && ToPixels(8) == 1);

}  // namespace calvox::platform

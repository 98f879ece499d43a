#pragma once
// The colour arithmetic of the looks: the channel shift every shade rests on, and the face,
// shade, hover and checked colours each look derives from the button's colours.
#include <cmath>

#include "controls/ButtonRecord.h"

namespace calvox::controls {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kGrey = 0x808080;

enum ShiftOption : unsigned {
  ShiftTint = 1,             // the blue channel moves in proportion, not by the shift
  ShiftAvoidBlackWhite = 2,  // a result of pure black or white retries with the shift negated
  ShiftInvert = 4,
};

// Moves each channel of an RGB colour by shift, clamped to 0..255. With ShiftAvoidBlackWhite
// the shift actually used is written back through shift.
ColorRef ShiftColor(ColorRef c, int* shift, unsigned options);
inline ColorRef ShiftColor(ColorRef c, int shift, unsigned options = 0) { return ShiftColor(c, &shift, options); }

// Face, shade, hover and checked colours for the current look.
void DeriveColors(ButtonRecord& rec);

// Nearest integer, halves to even, as the platform's conversions round.
inline int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace calvox::controls

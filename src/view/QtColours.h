#pragma once
#include <QColor>

#include "engine/Colours.h"

namespace calvox::view::palette {

// The one conversion of a colour triple (the engine's or the palette's) into the colour a
// label takes.
constexpr QColor ToQColor(engine::Rgb c) noexcept { return QColor(c.R, c.G, c.B); }

}  // namespace calvox::view::palette

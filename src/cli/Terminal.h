#pragma once
#include <string>
#include <string_view>

#include "engine/Colours.h"

namespace calvox::cli {

// Columns a UTF-8 text takes on a terminal: Chinese characters and full-width signs two.
int DisplayWidth(std::string_view text);

// The text in a colour (black stays the terminal's own text colour, which is readable on
// dark and light backgrounds alike), bold and reversed as asked.
std::string Styled(std::string_view text, engine::Rgb colour, bool bold, bool reversed = false);

// #RRGGBB
std::string HexColour(engine::Rgb colour);

}  // namespace calvox::cli

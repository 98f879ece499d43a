#include "cli/Terminal.h"

#include <cstdint>

namespace calvox::cli {

int DisplayWidth(std::string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      cp = b & 0x07U;
    } else if (b >= 0xE0) {
      len = 3;
      cp = b & 0x0FU;
    } else if (b >= 0xC0) {
      len = 2;
      cp = b & 0x1FU;
    }
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

std::string Styled(std::string_view text, engine::Rgb colour, bool bold, bool reversed) {
  std::string s;
  if (bold) s += "\x1b[1m";
  if (reversed) s += "\x1b[7m";
  if (colour != engine::kBlack) {
    s +=
        "\x1b[38;2;" + std::to_string(colour.R) + ";" + std::to_string(colour.G) + ";" + std::to_string(colour.B) + "m";
  }
  s.append(text);
  if (bold || reversed || colour != engine::kBlack) s += "\x1b[0m";
  return s;
}

std::string HexColour(engine::Rgb colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {'#',
          kHex[colour.R >> 4],
          kHex[colour.R & 15],
          kHex[colour.G >> 4],
          kHex[colour.G & 15],
          kHex[colour.B >> 4],
          kHex[colour.B & 15]};
}

}  // namespace calvox::cli

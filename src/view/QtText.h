#pragma once
#include <QString>

#include <string_view>

namespace calvox::view {

// The one conversion of the engine's and the other layers' UTF-8 texts into the text a
// control takes.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace calvox::view

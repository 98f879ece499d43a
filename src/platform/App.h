#pragma once
#include <QString>

#include "calvox/Version.h"

namespace calvox::platform {

// Application information: the title every message box and the settings store use,
// and the version printed in the caption.
struct App {
  static inline const QString Title = QStringLiteral("Calvox");
  static constexpr int Major = kVersionMajor;
  static constexpr int Minor = kVersionMinor;
  static constexpr int Revision = kVersionPatch;
};

}  // namespace calvox::platform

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

  // The directory the program was started from, without a trailing separator.
  static QString Path();
  // The application's help file, registered at start-up; nothing opens it on Linux.
  static QString HelpFile();
  static void SetHelpFile(const QString& path);
};

}  // namespace calvox::platform

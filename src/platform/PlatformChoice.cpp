#include "platform/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

#include <string_view>

namespace calvox::platform {

PlatformChoice::PlatformChoice(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "-platform" || option == "--platform" || option.rfind("-platform=", 0) == 0 ||
        option.rfind("--platform=", 0) == 0)
      return;
  }
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
    chosen_ = "xcb";
  } else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    chosen_ = "wayland";
  } else {
    return;  // Qt's own choice, and its message when there is no display at all
  }
  qputenv("QT_QPA_PLATFORM", QByteArray(chosen_));
}

PlatformChoice::~PlatformChoice() {
  if (chosen_) qunsetenv("QT_QPA_PLATFORM");
}

}  // namespace calvox::platform

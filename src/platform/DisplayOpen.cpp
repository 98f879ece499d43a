#include "platform/DisplayOpen.h"

#include <QString>
#include <QtGlobal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace calvox::platform {
namespace {

struct Held {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

QtMessageHandler previous = nullptr;
std::vector<Held>* held = nullptr;
std::string* display_name = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    if (display_name->empty())
      std::fprintf(stderr, "calvox: cannot open a display: DISPLAY is not set\n");
    else
      std::fprintf(stderr, "calvox: cannot open the display %s\n", display_name->c_str());
    std::fflush(stderr);
    ::_exit(1);
  }
  held->push_back(Held{type, context.file ? context.file : "", context.function ? context.function : "",
                       context.category ? context.category : "", context.line, text});
}

// The display the platform plugin will open: its command-line option, else its variable.
std::string NameOfDisplay(int argc, char** argv) {
  std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  std::string display;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-platform" || option == "--platform") platform = argv[i + 1];
    if (option == "-display" || option == "--display") display = argv[i + 1];
  }
  platform = platform.substr(0, platform.find_first_of(";:"));
  if (platform.rfind("wayland", 0) == 0) {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? std::string("wayland-0") : wayland.toStdString();
  }
  return display.empty() ? qEnvironmentVariable("DISPLAY").toStdString() : display;
}

}  // namespace

DisplayOpen::DisplayOpen(int argc, char** argv) {
  held = new std::vector<Held>;
  display_name = new std::string(NameOfDisplay(argc, argv));
  previous = qInstallMessageHandler(Hold);
}

DisplayOpen::~DisplayOpen() {
  qInstallMessageHandler(previous);
  for (const Held& h : *held) {
    const QMessageLogContext context(h.file.empty() ? nullptr : h.file.c_str(), h.line,
                                     h.function.empty() ? nullptr : h.function.c_str(),
                                     h.category.empty() ? nullptr : h.category.c_str());
    qt_message_output(h.type, context, h.text);
  }
  delete held;
  held = nullptr;
  delete display_name;
  display_name = nullptr;
}

}  // namespace calvox::platform

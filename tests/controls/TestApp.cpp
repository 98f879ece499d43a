// One application object for the whole test program: fonts, palette and widgets need it.
#include <QApplication>

namespace {
struct TestApp {
  TestApp() {
    // Listing the cases (test discovery) runs without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "calvox-controls-test";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
  }
  QApplication* app;
};
const TestApp kApp;
}  // namespace

// Full redraw of the main window's button: 73 x 25 pixels, look 2, caption "程序主页".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "controls/ButtonPainter.h"
#include "controls/XPButton.h"

namespace {

using namespace calvox::controls;

QApplication& App() {
  static int argc = 1;
  static char name[] = "controls_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void ConfigureMainButton(XPButton& b) {
  b.resize(73, 25);
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(9);
  b.SetFont(f);
  b.SetCaption(QStringLiteral("程序主页"));
  b.SetButtonStyle(StyleRoundedBlue);
}

// What a state change costs: render into the surface and ask for the one copy to screen.
void BM_RedrawMainButton(benchmark::State& state) {
  App();
  QWidget form;
  XPButton button(&form);
  ConfigureMainButton(button);
  for (auto _ : state) {
    button.Refresh();
    benchmark::DoNotOptimize(button.DrawingSurface().Image().constBits());
  }
  QCoreApplication::processEvents();
}
// The target is a median of at most 50 microseconds.
BENCHMARK(BM_RedrawMainButton)->Repetitions(9)->ReportAggregatesOnly(true);

// The look's renderer alone, hovered (the orange rings and the hover caption colour).
void BM_PaintLook2Hover(benchmark::State& state) {
  App();
  QWidget form;
  XPButton button(&form);
  ConfigureMainButton(button);
  button.PreviewState(Hovering, true, false);
  ButtonRecord rec = button.Record();
  Surface surface = button.DrawingSurface();
  PaintHost host;
  for (auto _ : state) {
    PaintButton(rec, host, surface);
    benchmark::DoNotOptimize(surface.Image().constBits());
  }
}
BENCHMARK(BM_PaintLook2Hover)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

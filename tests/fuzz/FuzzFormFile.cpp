// A button's saved form file, as a damaged or hand-edited file would hold it: parsed,
// loaded into a button, saved again. What a button saves must load back to the same.
#include <QApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "controls/PropertyBag.h"
#include "controls/XPButton.h"

namespace {

using calvox::controls::FormFile;
using calvox::controls::PropertyBag;
using calvox::controls::XPButton;

// Made once and never destroyed: the process ends with the fuzzer's exit, after Qt's own
// globals are gone.
QApplication* app = nullptr;
QTemporaryDir* pictures = nullptr;  // relative picture paths resolve into an empty folder
QWidget* host = nullptr;            // the form the buttons sit on
XPButton* first = nullptr;
XPButton* second = nullptr;

QString Saved(const XPButton& button) {
  FormFile form;
  button.WriteProperties(form.Add(QStringLiteral("XPButton"), QStringLiteral("XPButton1")));
  return form.Serialize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QApplication(*argc, *argv);
  pictures = new QTemporaryDir();
  host = new QWidget();
  first = new XPButton(host);
  second = new XPButton(host);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the event loop does between loads in the program: caches tidy themselves up,
  // deferred deletions happen.
  static unsigned runs = 0;
  if (++runs % 256 == 0) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  FormFile form = FormFile::Parse(text, pictures->path());
  (void)FormFile::Parse(form.Serialize(), pictures->path());

  for (const FormFile::Control& control : form.controls) {
    first->ReadProperties(control.bag);
    const QString saved = Saved(*first);
    const FormFile reread = FormFile::Parse(saved, pictures->path());
    if (reread.controls.size() != 1) {
      std::fprintf(stderr, "a saved button does not read back as one control:\n%s\n", qPrintable(saved));
      std::abort();
    }
    second->ReadProperties(reread.controls.front().bag);
    const QString again = Saved(*second);
    if (again != saved) {
      std::fprintf(stderr, "saved, loaded and saved again differs:\n%s\n---\n%s\n", qPrintable(saved),
                   qPrintable(again));
      std::abort();
    }
  }
  return 0;
}

#include "platform/App.h"

#include <QCoreApplication>

namespace calvox::platform {
namespace {

QString& HelpFileStore() {
  static QString help_file;
  return help_file;
}

}  // namespace

QString App::Path() {
  QString dir = QCoreApplication::applicationDirPath();
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

QString App::HelpFile() { return HelpFileStore(); }
void App::SetHelpFile(const QString& path) { HelpFileStore() = path; }

}  // namespace calvox::platform

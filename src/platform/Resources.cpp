#include "platform/Resources.h"

#include <QImageReader>
#include <QtCore/QDir>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitCalvoxResources() { Q_INIT_RESOURCE(resources); }

namespace calvox::platform {

void LoadResources() {
  static const bool loaded = (InitCalvoxResources(), true);
  (void)loaded;
}

QPixmap ResourcePixmap(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace calvox::platform

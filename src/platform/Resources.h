#pragma once
#include <QPixmap>
#include <QString>

namespace calvox::platform {

// Makes the pictures compiled into the program (resources/resources.qrc) reachable
// under ":/". The resources live in a static library, so someone has to ask for them.
void LoadResources();

// A PNG of the resources, read by the PNG reader alone; null when it is missing or not a
// PNG. A reader left to find the format itself first asks every image-format plugin
// installed, loading each of them (and libjpeg) before the window can show.
QPixmap ResourcePixmap(const QString& path);

}  // namespace calvox::platform

#pragma once
#include <QPixmap>
#include <QString>
#include <vector>

namespace calvox::platform {

// Makes the pictures compiled into the program (resources/resources.qrc) reachable
// under ":/". The resources live in a static library, so someone has to ask for them.
void LoadResources();

// The ratio of the pictures drawn for a screen of `screen_ratio` device pixels per
// pixel: 1, 1.5 or 2, the smallest at least as fine as the screen (2 above that).
double DrawnRatio(double screen_ratio);

// A PNG of the resources, read by the PNG reader alone; null when it is missing or not a
// PNG. A reader left to find the format itself first asks every image-format plugin
// installed, loading each of them (and libjpeg) before the window can show.
// The picture comes as drawn for the screens' device pixel ratio (NAME@1.5x.png,
// NAME@2x.png beside NAME.png; NAME.png where there is no such drawing), with that ratio
// set, so that it covers the same pixels as NAME.png at every scale.
QPixmap ResourcePixmap(const QString& path);
QPixmap ResourcePixmap(const QString& path, double screen_ratio);

// Starts reading the given pictures, as drawn for the screens' device pixel ratio, on a
// thread of their own, in the order given: the window is built meanwhile, and
// ResourcePixmap takes each of them from there as soon as it is read. Once per process,
// with the application made (Qt's image readers are not to be used while it is made).
void ReadAhead(std::vector<QString> paths);

}  // namespace calvox::platform

#pragma once
#include <QByteArray>
#include <QImage>

namespace calvox::platform::gdi {

// The first image of an icon or cursor file (.ico, .cur) whose pixels are 32-bit
// (blue, green, red, alpha; the alpha is the mask) or a PNG, read here: Qt reads these
// through its ico plugin, and finding and loading that plugin costs a start more than
// the few kilobytes of a pointer. Null for any other kind of entry (palette or 24-bit
// pixels), which the plugin reads, and for a file that is no icon or is cut short. The
// image comes premultiplied, as the plugin gives it.
QImage ReadIconFileImage(const QByteArray& file);

}  // namespace calvox::platform::gdi

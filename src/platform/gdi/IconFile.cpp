#include "platform/gdi/IconFile.h"

#include <cstdint>

namespace calvox::platform::gdi {
namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kLargestSide = 256;

std::uint32_t U16(const QByteArray& b, qsizetype at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | (U16(b, at + 2) << 16); }

}  // namespace

QImage ReadIconFileImage(const QByteArray& file) {
  if (file.size() < kDirectorySize + kEntrySize) return {};
  const std::uint32_t type = U16(file, 2);
  if (U16(file, 0) != 0 || (type != 1 && type != 2) || U16(file, 4) == 0) return {};
  const std::uint32_t length = U32(file, kDirectorySize + 8);
  const std::uint32_t offset = U32(file, kDirectorySize + 12);
  if (offset > static_cast<std::uint64_t>(file.size()) || length > file.size() - offset) return {};
  const QByteArray entry = file.mid(offset, length);

  if (entry.startsWith("\x89PNG\r\n\x1a\n")) return QImage::fromData(entry, "PNG");

  if (entry.size() < kInfoHeaderSize || U32(entry, 0) != kInfoHeaderSize) return {};
  const auto width = static_cast<std::int32_t>(U32(entry, 4));
  const auto doubled = static_cast<std::int32_t>(U32(entry, 8));  // the pixels and the mask below them
  const std::uint32_t bits = U16(entry, 14);
  const std::uint32_t compression = U32(entry, 16);
  if (bits != 32 || compression != 0 || width <= 0 || width > kLargestSide || doubled <= 0 || doubled % 2 != 0 ||
      doubled / 2 > kLargestSide)
    return {};
  const int height = doubled / 2;
  const qsizetype row = qsizetype{width} * 4;
  if (entry.size() < kInfoHeaderSize + row * height) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // rows run from the bottom up
    const auto* from =
        reinterpret_cast<const unsigned char*>(entry.constData()) + kInfoHeaderSize + row * (height - 1 - y);
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, from += 4) to[x] = qRgba(from[2], from[1], from[0], from[3]);
  }
  // premultiplied, as the plugin gives it: a caller's conversion then rounds as it did
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace calvox::platform::gdi

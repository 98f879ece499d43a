// Icon and cursor files read without Qt's ico plugin: the same pixels as the plugin gives
// for 32-bit and PNG entries, and the plugin's reading for every other kind.
#include <gtest/gtest.h>
#include <link.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <string>

#include "platform/gdi/IconFile.h"
#include "platform/gdi/Picture.h"

namespace calvox::platform::gdi {
namespace {

// Writes the low byte first by shifting, so the result does not depend on the machine's byte
// order: 0x1234 goes in as 34 12.
void PutU16(QByteArray& b, unsigned v) {
  b.append(static_cast<char>(v & 0xff));
  b.append(static_cast<char>((v >> 8) & 0xff));
}
// Low half first, to match PutU16: 0x12345678 goes in as 78 56 34 12.
void PutU32(QByteArray& b, unsigned v) {
  PutU16(b, v & 0xffff);
  PutU16(b, v >> 16);
}

// A file of one entry: `type` 1 for an icon, 2 for a cursor (its hot spot at 1, 2).
QByteArray IconFile(const QByteArray& entry, int width, int height, unsigned type = 1) {
  QByteArray f;
  PutU16(f, 0);
  PutU16(f, type);
  PutU16(f, 1);
  // Each size has one byte in the directory, so 256 or more does not fit; a test with a wider
  // picture passes 0 here.
  f.append(static_cast<char>(width));
  f.append(static_cast<char>(height));
  f.append('\0');
  f.append('\0');
  // A cursor keeps its hot spot in these two fields, where an icon keeps its planes and bits per
  // pixel. The first is 1 either way.
  PutU16(f, type == 2 ? 1 : 1);
  PutU16(f, type == 2 ? 2 : 32);
  PutU32(f, static_cast<unsigned>(entry.size()));
  // The entry starts right after the 6-byte file header and this 16-byte directory record: 6 + 16
  // = 22.
  PutU32(f, 22);
  return f + entry;
}

// The height is written doubled because an icon's header counts the colour rows and the mask rows
// together: a 4 by 4 picture says 8.
QByteArray InfoHeader(int width, int height, unsigned bits, unsigned colours = 0) {
  QByteArray h;
  PutU32(h, 40);
  PutU32(h, static_cast<unsigned>(width));
  PutU32(h, static_cast<unsigned>(height * 2));
  PutU16(h, 1);
  PutU16(h, bits);
  PutU32(h, 0);
  PutU32(h, 0);
  PutU32(h, 0);
  PutU32(h, 0);
  PutU32(h, colours);
  PutU32(h, 0);
  return h;
}

// 32-bit pixels, bottom row first, and a mask that says "all shown".
QByteArray ThirtyTwoBitEntry(int width, int height) {
  QByteArray e = InfoHeader(width, height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      e.append(static_cast<char>(40 * x));                   // blue
      e.append(static_cast<char>(70 * y));                   // green
      e.append(static_cast<char>(200 - 9 * x));              // red
      e.append(static_cast<char>((x * 97 + y * 31) % 256));  // alpha, from none to all
    }
  // The mask has one bit per pixel, and its rows are padded to 4 bytes: width 3 gives 4 bytes,
  // width 33 gives (64 / 32) * 4 = 8.
  const int mask_row = ((width + 31) / 32) * 4;
  e.append(QByteArray(mask_row * height, '\0'));
  return e;
}

// Naming the format brings in the plugin that handles it, so after this call IcoPluginLoaded can
// turn true for the rest of the process.
QImage QtReads(const QByteArray& file, const char* format) {
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  return reader.read();
}

// Walks the shared objects now loaded in the process. The callback has to be a plain function
// pointer, so the lambda captures nothing and gets `found` through the data argument.
bool IcoPluginLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && std::string(info->dlpi_name).find("imageformats/libqico") != std::string::npos)
          *static_cast<bool*>(data) = true;
        return 0;
      },
      &found);
  return found;
}

// The order matters: our own loader runs and the plugin is checked to be absent before QtReads
// brings it in. The test needs a process that has not loaded the plugin yet.
TEST(IconFileTest, TheButtonsHandCursorLoadsWithoutTheIcoPluginAsThePluginReadsIt) {
  QFile file(QStringLiteral(":/forms/hand.cur"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("hand.cur"));
  // QFile::copy closes the source first, which is why the bytes were read above.
  ASSERT_TRUE(file.copy(path));
  const Picture hand = Picture::Load(path);
  EXPECT_FALSE(IcoPluginLoaded());
  ASSERT_FALSE(hand.IsNone());
  EXPECT_EQ(hand.kind, Picture::kIcon);
  EXPECT_EQ(hand.hotSpot, QPoint(9, 1));

  const QImage plugin = QtReads(bytes, "cur");
  ASSERT_FALSE(plugin.isNull());
  EXPECT_TRUE(IcoPluginLoaded());
  EXPECT_EQ(hand.image, Picture::FromImage(plugin, Picture::kIcon).image);
}

TEST(IconFileTest, ThirtyTwoBitEntriesGiveThePluginsPixels) {
  // 33 pixels need a second 4-byte group in each mask row, and 1 by 1 is a single pixel with alpha
  // 0.
  for (const auto& [width, height] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{33, 5}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    for (unsigned type : {1u, 2u}) {
      const QByteArray file = IconFile(ThirtyTwoBitEntry(width, height), width, height, type);
      const QImage ours = ReadIconFileImage(file);
      ASSERT_EQ(ours.size(), QSize(width, height));
      EXPECT_EQ(ours, QtReads(file, type == 2 ? "cur" : "ico"));
    }
  }
}

TEST(IconFileTest, APngEntryIsReadAsItsPicture) {
  QImage picture(5, 4, QImage::Format_ARGB32);
  // qRgba keeps the low 8 bits of each part, so the alpha at (4, 3), 240 + 30 = 270, becomes 14.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) picture.setPixel(x, y, qRgba(50 * x, 60 * y, 90, 60 * x + 10 * y));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  const QImage ours = ReadIconFileImage(IconFile(png, 5, 4));
  // QImage compares formats as well as pixels, so the result is brought to the source's format
  // first.
  EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32), picture);
}

// Palette and 24-bit entries are the plugin's: Picture::Load still shows them.
TEST(IconFileTest, AOneBitIconIsLeftToThePlugin) {
  QByteArray entry = InfoHeader(8, 2, 1, 2);
  PutU32(entry, 0x000000ff);                                          // red (blue, green, red, unused)
  PutU32(entry, 0x0000ff00);                                          // green
  // One bit per pixel: 0xf0 is four pixels of colour 1 (green), then four of colour 0 (red). The 3
  // bytes pad the row to 4.
  entry.append(static_cast<char>(0xf0)).append(QByteArray(3, '\0'));  // bottom row
  entry.append(static_cast<char>(0x0f)).append(QByteArray(3, '\0'));  // top row
  entry.append(QByteArray(8, '\0'));                                  // the mask: all shown
  const QByteArray file = IconFile(entry, 8, 2);
  EXPECT_TRUE(ReadIconFileImage(file).isNull());

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile out(folder.filePath(QStringLiteral("two.ico")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(file);
  out.close();
  const Picture two = Picture::Load(out.fileName());
  ASSERT_FALSE(two.IsNone());
  EXPECT_EQ(two.image, Picture::FromImage(QtReads(file, "ico"), Picture::kIcon).image);
}

TEST(IconFileTest, WhatIsNoIconOrIsCutShortGivesNothing) {
  const QByteArray good = IconFile(ThirtyTwoBitEntry(4, 4), 4, 4);
  // The unchanged file must load, or the failures below would prove nothing about the damage done
  // to it.
  ASSERT_FALSE(ReadIconFileImage(good).isNull());
  // The directory needs 22 bytes, so 21 is one short. Cutting 80 bytes removes the 64 of pixels
  // and 16 of mask, leaving bare headers. Offset 2 is the type, and offset 16 of the entry is its
  // compression field.
  for (const QByteArray& bad :
       {QByteArray(), good.left(21), good.left(good.size() - 80), QByteArray("\x89PNG\r\n\x1a\n....", 12),
        QByteArray(good).replace(2, 1, "\x05"), IconFile(InfoHeader(300, 4, 32), 0, 4),
        IconFile(InfoHeader(4, 4, 32).replace(16, 1, "\x01"), 4, 4)}) {
    SCOPED_TRACE(bad.toHex().left(64).toStdString());
    EXPECT_TRUE(ReadIconFileImage(bad).isNull());
  }
}

}  // namespace
}  // namespace calvox::platform::gdi

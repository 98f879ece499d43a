// Small Song text is drawn from the face's bitmap strokes: crisp, and the strokes in the
// label's own colour rather than a pale blend of it with the white behind.
#include <gtest/gtest.h>

#include <QImage>

#include "QtApp.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

// Now() gives the same moment on every call, 9:30 on Sunday 29 October 2006, so nothing the form
// takes from the clock varies from run to run.
class FixedClock : public platform::Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2006, 10, 29), QTime(9, 30)); }
};

// Counts exact matches of red, green and blue, leaving alpha out. A stroke pixel blended even one
// step towards the background is not counted, which tells solid strokes from pale ones.
int PixelsOf(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
  return count;
}

TEST(SmallTextTest, TheStrokesOfASmallSongLabelReachItsColour) {
  TestApp();
  // QFontInfo names the font really matched, not the one asked for. Another face would draw other
  // strokes, so the test skips instead of failing.
  if (!QFontInfo(platform::DefaultFont()).family().startsWith(QStringLiteral("AR PL UMing")))
    GTEST_SKIP() << "AR PL UMing (fonts-arphic-uming) is not installed";
  platform::InstallFontSubstitutes();
  FixedClock clock;
  frmMain form(clock);
  form.lblday()->SetCaption(QStringLiteral("星期日"));
  form.lblday()->SetForeColor(QColor(255, 0, 0));
  // This label is built with an empty caption and would have no strokes to count.
  form.lblnumber()[31]->SetCaption(QStringLiteral("初八"));
  struct Row {
    platform::Label* label;
    const char* what;
  };
  const Row rows[] = {
      {form.Label6(), "the grey notice, 9 pt"},          {form.lblday(), "the red weekday, 10.5 pt"},
      {form.lblnumber()[31], "a lunar day, 9 pt black"}, {form.Label1()[0], "the lists' caption, 9 pt bold"},
      {form.Label4(), "the lunar date, 12 pt bold"},
  };
  for (const Row& row : rows) {
    // grab() also paints a widget that is not on show, so the form need not be shown, nor the
    // hidden frame some of these labels stand in.
    const QImage image = row.label->grab().toImage();
    const QColor colour = row.label->ForeColor();
    EXPECT_GE(PixelsOf(image, colour), 20) << row.what << ": too few stroke pixels in " << colour.name().toStdString();
  }
}

// Bold Song text is bold at 1, 1.5 and 2 device pixels per pixel, and stands on the
// line of the regular text it replaces: its ink starts and ends on the same rows.
TEST(SmallTextTest, BoldSongTextIsBoldAtEveryScaleAndSitsOnItsLine) {
  TestApp();
  if (!QFontInfo(platform::DefaultFont()).family().startsWith(QStringLiteral("AR PL UMing")))
    GTEST_SKIP() << "AR PL UMing (fonts-arphic-uming) is not installed";
  if (!platform::BoldSongFace(platform::Font(QStringLiteral("宋体"), 9, true)))
    GTEST_SKIP() << "Noto Serif CJK SC Bold (fonts-noto-cjk) is not installed";
  struct Ink {
    int pixels = 0, top = -1, bottom = -1;
  };
  // Draws the same text at the given weight and scale and returns its dark pixels with the first
  // and last row that hold one. Rows are device pixels; top and bottom stay -1 when nothing is
  // dark.
  const auto ink_of = [](bool bold, double ratio) {
    QWidget parent;
    platform::Label label(&parent);
    label.SetFont(platform::Font(QStringLiteral("宋体"), 9, bold));
    label.SetForeColor(Qt::black);
    label.SetBackColor(Qt::white);
    label.Move(0, 0, 80 * 15, 16 * 15);
    label.SetCaption(QStringLiteral("霜降寒露节假日"));
    // At 1.5 the image has 120 x 24 device pixels for the same 80 x 16 label. The ratio set on it
    // makes render() fill all of them.
    QImage image(QSize(80, 16) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    label.render(&image);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          ++ink.pixels;
          if (ink.top < 0) ink.top = y;
          ink.bottom = y;
        }
    return ink;
  };
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const Ink regular = ink_of(false, ratio);
    const Ink bold = ink_of(true, ratio);
    ASSERT_GT(regular.pixels, 0) << "at " << ratio;
    // Bold needs 1.3 times the regular pixels. Multiplying first matters: 13 / 10 alone is 1 in
    // integers.
    EXPECT_GE(bold.pixels, regular.pixels * 13 / 10)
        << "at " << ratio << ": bold " << bold.pixels << " dark pixels, regular " << regular.pixels;
    // The shift allowed is one label pixel: 1 row at scale 1, 2 rows at scale 2.
    EXPECT_LE(std::abs(bold.top - regular.top), ratio) << "at " << ratio;
    EXPECT_LE(std::abs(bold.bottom - regular.bottom), ratio) << "at " << ratio;
  }
}

// The caption's Latin letters stand evenly: no gap after a narrow letter.
TEST(SmallTextTest, TheTitleIsPrintedWithoutAGapInsideAWord) {
  TestApp();
  platform::Form form;
  form.resize(200, 40);
  form.Print(0, 0, QStringLiteral("Calvox"), Qt::black);
  const QImage& surface = form.Surface();
  // One flag per column, set by any pixel that is not pure white, so the faint edge of a letter
  // counts as ink too.
  std::vector<bool> ink(static_cast<std::size_t>(surface.width()), false);
  for (int x = 0; x < surface.width(); ++x)
    for (int y = 0; y < surface.height(); ++y)
      if (surface.pixelColor(x, y).rgb() != QColor(Qt::white).rgb()) ink[static_cast<std::size_t>(x)] = true;
  int first = 0;
  while (first < surface.width() && !ink[static_cast<std::size_t>(first)]) ++first;
  int last = surface.width() - 1;
  while (last > first && !ink[static_cast<std::size_t>(last)]) --last;
  // On a blank surface first runs to the width while last stays one below it, so the test stops
  // here.
  ASSERT_GT(last, first) << "nothing printed";
  int widest_gap = 0;
  for (int x = first, gap = 0; x <= last; ++x) {
    // Ink, blank, blank, ink gives gaps of 0, 1, 2, 0: the widest is 2, which still passes.
    gap = ink[static_cast<std::size_t>(x)] ? 0 : gap + 1;
    widest_gap = std::max(widest_gap, gap);
  }
  EXPECT_LE(widest_gap, 2) << "blank columns between two letters of one word: " << widest_gap;
}

}  // namespace
}  // namespace calvox::view

// The platform controls behave like the form toolkit's: lists raise Click exactly when
// the selection changes, labels click on a left press and release, geometry in twips.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QSignalSpy>
#include <cmath>
#include <QTest>
#include <QWindow>

#include "QtApp.h"
#include "platform/ComboBox.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/Resources.h"

namespace calvox::platform {
namespace {

class PlatformControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp(); }
};

TEST_F(PlatformControlsTest, ListRaisesClickExactlyWhenTheSelectionChanges) {
  QWidget host;
  ComboBox list(&host);
  QSignalSpy clicks(&list, &ComboBox::Click);
  list.AddItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  for (int m = 4; m <= 12; ++m) list.AddItem(QString::number(m));
  EXPECT_EQ(list.ListIndex(), -1) << "adding entries selects nothing";
  EXPECT_EQ(clicks.count(), 0);

  EXPECT_TRUE(list.SetListIndex(9));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.Text(), QStringLiteral("10"));
  EXPECT_TRUE(list.SetListIndex(9));
  EXPECT_EQ(clicks.count(), 1) << "the same entry again is no change";
  EXPECT_FALSE(list.SetListIndex(12));
  EXPECT_EQ(list.ListIndex(), 9);

  // the user's choice raises the same event
  host.show();
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ListIndex(), 10);
  EXPECT_EQ(clicks.count(), 2);

  list.AddItem(QStringLiteral("13"));
  list.AddItems({QStringLiteral("14"), QStringLiteral("15")});
  EXPECT_EQ(list.ListIndex(), 10);
  EXPECT_EQ(clicks.count(), 2);
  list.Clear();
  EXPECT_EQ(clicks.count(), 2) << "clearing the list is no selection";
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(PlatformControlsTest, LabelClicksOnALeftPressAndReleaseOverIt) {
  QWidget host;
  Label label(&host);
  label.Move(150, 150, 900, 300);  // 60 x 20 pixels
  host.show();
  QSignalSpy clicks(&label, &Control::Click);
  QSignalSpy downs(&label, &Control::MouseDown);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 1);
  QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 1) << "the right button does not click";
  ASSERT_EQ(downs.count(), 2);
  EXPECT_EQ(downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(downs.at(1).at(1).toInt(), 75) << "positions are reported in twips";
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(200, 5));
  EXPECT_EQ(clicks.count(), 1) << "released outside: no click";
}

TEST_F(PlatformControlsTest, AutoSizeLabelFitsItsTextAndKeepsItsPlace) {
  QWidget host;
  Label label(&host);
  label.Move(4080, 10680, 900, 180);
  label.SetAutoSize(true);
  label.SetCaption(QStringLiteral("2006年10月30日 9:30:00"));
  EXPECT_EQ(label.Left(), 4080);
  EXPECT_EQ(label.Top(), 10680);
  const int wide = label.Width();
  label.SetCaption(QStringLiteral("短"));
  EXPECT_LT(label.Width(), wide);
  EXPECT_EQ(label.Width() % 15, 0);
  EXPECT_EQ(label.width() * 15, label.Width());
}

TEST_F(PlatformControlsTest, DesignFontsAreSubstitutedByInstalledOnes) {
  const QFontInfo song(Font(QStringLiteral("宋体"), 10.5, true));
  EXPECT_TRUE(song.family().contains(QStringLiteral("UMing")) ||
              song.family().contains(QStringLiteral("Noto Sans CJK")))
      << song.family().toStdString();
  EXPECT_EQ(song.pixelSize(), 14);
  const QFontInfo heavy(Font(QStringLiteral("Arial Black"), 9));
  EXPECT_EQ(heavy.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(heavy.bold());
}

TEST_F(PlatformControlsTest, GeometryKeepsTheTwipsItWasGiven) {
  QWidget host;
  Label label(&host);
  label.Move(1007, 22, 660, 240);  // not whole pixels
  EXPECT_EQ(label.Left(), 1007);
  EXPECT_EQ(label.x(), 67);
  label.SetLeft(label.Left() + 720);
  EXPECT_EQ(label.Left(), 1727);
  EXPECT_EQ(label.Top(), 22);
}

TEST_F(PlatformControlsTest, FocusFailsWhileTheWindowIsHidden) {
  QWidget host;
  PictureBox box(&host);
  EXPECT_FALSE(box.SetFocus());
  host.show();
  EXPECT_TRUE(box.SetFocus());
}

// A picture given to be read later is read once: when it is first asked for or drawn,
// and never while its image stays hidden.
TEST_F(PlatformControlsTest, AnImageReadsAPictureGivenForLaterOnlyWhenItIsAskedForOrDrawn) {
  QWidget host;
  host.resize(200, 100);
  QPixmap red(10, 10);
  red.fill(Qt::red);
  int reads = 0;
  const auto later = [&reads, red] {
    ++reads;
    return red;
  };
  Image hidden(&host);
  hidden.setGeometry(0, 0, 20, 20);
  hidden.SetPicture(later);
  hidden.hide();
  Image shown(&host);
  shown.setGeometry(40, 0, 20, 20);
  shown.SetPicture(later);
  EXPECT_TRUE(hidden.HasPicture());
  host.show();
  const QImage drawn = host.grab().toImage();
  EXPECT_EQ(reads, 1) << "only the image on show reads its picture";
  EXPECT_EQ(drawn.pixelColor(45, 5), QColor(Qt::red));
  EXPECT_EQ(hidden.Picture().cacheKey(), red.cacheKey());
  EXPECT_EQ(hidden.Picture().cacheKey(), red.cacheKey());
  EXPECT_EQ(reads, 2);
  // a picture given outright replaces one still to be read
  Image replaced(&host);
  replaced.SetPicture(later);
  replaced.SetPicture(QPixmap());
  EXPECT_FALSE(replaced.HasPicture());
  EXPECT_EQ(reads, 2);
}

TEST_F(PlatformControlsTest, FormSurfaceKeepsItsDrawingUntilTheNextResize) {
  Form form;
  form.SetSize(1500, 1500);  // 100 x 100 pixels
  form.show();
  QPixmap red(10, 10);
  red.fill(Qt::red);
  form.PaintPicture(red, QRectF(0, 0, 300, 300), QRectF(0, 0, 150, 150));
  EXPECT_EQ(form.Surface().pixelColor(10, 10), QColor(Qt::red)) << "stretched onto 20 x 20 pixels";
  EXPECT_EQ(form.Surface().pixelColor(25, 25), QColor(Qt::white));
  form.update();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.Surface().pixelColor(10, 10), QColor(Qt::red));
  form.SetSize(1800, 1500);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.Surface().pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(form.Width(), 1800);
}

// A form placed before it is first shown is made there; placed once it is made, it moves.
TEST_F(PlatformControlsTest, FormPlacedBeforeShownStandsThere) {
  Form form;
  form.SetSize(1500, 1500);
  form.PlaceBeforeShown(1500, 3000);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowHandle()->geometry().topLeft(), QPoint(100, 200));
  EXPECT_EQ(form.Left(), 1500);
  form.PlaceBeforeShown(3000, 1500);
  QTRY_COMPARE(form.windowHandle()->geometry().topLeft(), QPoint(200, 100));
  EXPECT_EQ(form.Top(), 1500);
}

// The skin's edges are stretched over the window's height a band of rows at a time: the
// bands together are the one drawing, pixel for pixel, the last band a part one.
TEST_F(PlatformControlsTest, TallStretchIsTheDrawingOfAWhole) {
  Form form;
  form.SetSize(1500, 6000);  // 100 x 400 pixels
  form.show();
  QImage ramp(3, 40, QImage::Format_ARGB32);
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixelColor(x, y, QColor(y * 6, 255 - y * 6, x * 100, 200 + x * 20));
  const QPixmap picture = QPixmap::fromImage(ramp);
  for (const QRect& destination : {QRect(5, 3, 7, 390), QRect(20, 0, 60, 64), QRect(30, 10, 3, 65)}) {
    QImage expected = form.Surface().copy();
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawPixmap(destination, picture, QRect(0, 0, 3, 40));
    }
    form.PaintDevicePixels(picture, destination, QRect(0, 0, 3, 40));
    EXPECT_EQ(form.Surface(), expected) << destination.height() << " rows";
  }
}

}  // namespace
}  // namespace calvox::platform

namespace calvox::platform {
namespace {

TEST(LabelLinesTest, LinesBreakAtBlanksAndALongWordWhereTheWidthEnds) {
  TestApp();
  QWidget host;
  Label label(&host);
  label.SetFont(Font(QStringLiteral("宋体"), 10.5, true));
  const QFontMetricsF metrics(label.font());
  const QString first = QStringLiteral(" ☆中国共产党建党日");
  const QString second = QStringLiteral("☆香港回归纪念日");
  label.SetCaption(first + QLatin1Char(' ') + second);

  // room for the first name and a little more: the second goes whole to the next line
  label.resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(first))) + 20, 100);
  EXPECT_EQ(label.Lines(), QStringList({first, second}));

  // room for everything: one line
  label.resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(label.Caption()))) + 1, 100);
  EXPECT_EQ(label.Lines(), QStringList({label.Caption()}));

  // narrower than a name: the name breaks inside, each line as full as it can be
  label.resize(static_cast<int>(metrics.horizontalAdvance(QStringLiteral("☆中国共"))) + 2, 100);
  const QStringList narrow = label.Lines();
  ASSERT_GE(narrow.size(), 4);
  EXPECT_EQ(narrow.join(QString()), first + second);
  for (const QString& line : narrow) EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << line.toStdString();

  // a larger font: the lines are broken again for it
  label.resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(label.Caption()))) + 1, 100);
  ASSERT_EQ(label.Lines().size(), 1);
  label.SetFont(Font(QStringLiteral("宋体"), 14, true));
  EXPECT_GT(label.Lines().size(), 1);

  // the caption's own line breaks stay
  label.SetCaption(QStringLiteral("立春：2月4日\r雨水：2月19日"));
  label.resize(400, 100);
  EXPECT_EQ(label.Lines(), QStringList({QStringLiteral("立春：2月4日"), QStringLiteral("雨水：2月19日")}));
}

// The lowest row of the label's painting that holds ink, -1 for none.
int LowestInkRow(Label& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  label.render(&image);
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return y;
  return -1;
}

TEST(LabelLinesTest, ALineAlsoBreaksAfterTheCharactersGivenAndTheHeightIsThatOfTheLinesDrawn) {
  TestApp();
  QWidget host;
  Label label(&host);
  label.SetFont(Font(QStringLiteral("宋体"), 9, true));
  label.SetBackColor(Qt::white);
  label.SetForeColor(Qt::black);
  const QFontMetricsF metrics(label.font());
  const QString heading = QStringLiteral("法定节假日：");
  const QString rest = QStringLiteral("国庆节（放假第3天，共8天）");
  label.SetCaption(heading + rest);
  label.resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(rest))) + 1, 200);
  ASSERT_GT(metrics.horizontalAdvance(label.Caption()), label.width());

  // without: one long word, broken where the width ends
  const QStringList plain = label.Lines();
  ASSERT_GE(plain.size(), 2);
  EXPECT_GT(plain[0].size(), heading.size());
  // with: the heading on a line of its own, the festival whole on the next
  label.SetBreakAfter(QStringLiteral("："));
  EXPECT_EQ(label.Lines(), QStringList({heading, rest}));

  // The two lines' ink ends inside the height, and the second's lies below the first's height.
  const int two = label.TextHeight();
  const int bottom = LowestInkRow(label);
  ASSERT_GE(bottom, 0);
  EXPECT_LT(bottom, two);
  label.SetCaption(heading);
  const int one = label.TextHeight();
  EXPECT_GT(one, 0);
  EXPECT_LT(one, two);
  EXPECT_GE(bottom, one) << "the second line is drawn below the first line's height";
  label.SetCaption(QString());
  EXPECT_EQ(label.TextHeight(), 0);
}

TEST(LabelLinesTest, ALongTextIsBrokenOnlyAsFarAsTheRoomGiven) {
  TestApp();
  QWidget host;
  Label label(&host);
  label.SetFont(Font(QStringLiteral("宋体"), 9, true));
  label.resize(161, 40);
  QString text;
  for (int i = 0; i < 120; ++i) text += QStringLiteral("纪念日%1（公历4月18日，60岁）；").arg(i);
  label.SetCaption(text);
  const QStringList all = label.Lines();
  EXPECT_EQ(all.join(QString()), text) << "every character on some line";

  // broken afresh, by a label that has not broken the whole text before
  Label fresh(&host);
  fresh.SetFont(label.font());
  fresh.resize(label.size());
  fresh.SetCaption(text);
  const QStringList within = fresh.LinesWithin(40);
  ASSERT_FALSE(within.isEmpty());
  ASSERT_LT(within.size(), all.size());
  EXPECT_EQ(within, all.first(within.size())) << "the first lines, broken as the whole text is";
  EXPECT_EQ(fresh.TextHeightWithin(40), 40);
  EXPECT_EQ(label.TextHeightWithin(40), 40);
  EXPECT_EQ(label.LinesWithin(40), within);
  Label shown(&host);
  shown.SetFont(label.font());
  shown.resize(label.size());
  shown.SetCaption(within.join(QLatin1Char('\n')));
  EXPECT_GE(shown.TextHeight(), 40) << "the lines given reach the room";

  // a text within the room: its own height
  label.SetCaption(QStringLiteral("纪念日：妈妈生日"));
  EXPECT_EQ(label.TextHeightWithin(1000), label.TextHeight());
  EXPECT_EQ(label.LinesWithin(1000), label.Lines());
}

}  // namespace
}  // namespace calvox::platform

namespace calvox::platform {
namespace {

// Pictures read ahead come out as those read when asked for; one asked for another
// screen's ratio is the picture drawn for that ratio all the same.
TEST(ResourcesTest, PicturesReadAheadAreThePicturesReadWhenAskedFor) {
  const std::vector<QString> ahead{QStringLiteral(":/pictures/skin.png"), QStringLiteral(":/pictures/icon-16.png"),
                                   QStringLiteral(":/pictures/nonexistent.png")};
  TestApp();
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.0);
  ReadAhead(ahead);
  for (const QString& path : ahead) {
    SCOPED_TRACE(path.toStdString());
    const QPixmap read = ResourcePixmap(path, 1.0);
    const QImage direct(path, "PNG");
    EXPECT_EQ(read.isNull(), direct.isNull());
    if (!direct.isNull()) {
      EXPECT_EQ(read.toImage(), QPixmap::fromImage(direct).toImage());
    }
    EXPECT_EQ(read.devicePixelRatio(), 1.0);
  }
  const QPixmap fine = ResourcePixmap(QStringLiteral(":/pictures/skin.png"), 2.0);
  EXPECT_EQ(fine.devicePixelRatio(), 2.0);
  EXPECT_EQ(fine.toImage(), QPixmap::fromImage(QImage(QStringLiteral(":/pictures/skin@2x.png"), "PNG")).toImage());
  EXPECT_FALSE(ResourcePixmap(QStringLiteral(":/pictures/zodiac-01.png"), 1.0).isNull()) << "one not read ahead";
}

// The open list is made when it first opens, not with the list, and then looks as one made
// with the list (and so told of every font and colour as they were given).
TEST(ListLookTest, TheOpenListIsMadeWhenFirstOpenedAndLooksAsIfMadeWithTheList) {
  TestApp();
  QWidget host;
  host.resize(800, 400);
  const auto make = [&host](int left, bool made_at_once) {
    auto* months = new ComboBox(&host, Qt::black, QColor(192, 192, 255));
    if (made_at_once) months->view();
    months->Move(left, 150, 735, 330);
    QFont font = months->font();
    font.setPixelSize(14);
    font.setBold(true);
    months->setFont(font);
    months->SetForeColor(QColor(128, 0, 0));
    for (int m = 1; m <= 12; ++m) months->AddItem(QStringLiteral(" %1月").arg(m));
    months->SetListIndex(4);
    return months;
  };
  ComboBox* at_once = make(150, true);
  ComboBox* lazily = make(6000, false);
  host.show();
  lazily->grab();
  EXPECT_FALSE(lazily->PopupMade()) << "the open list was made before it opened";

  const auto open = [](ComboBox* list) {
    list->showPopup();
    EXPECT_TRUE(list->view()->isVisible());
    const QImage shown = list->view()->window()->grab().toImage();
    list->hidePopup();
    return shown;
  };
  const QImage expected = open(at_once);
  const QImage lazy = open(lazily);
  EXPECT_EQ(lazily->view()->window()->font(), at_once->view()->window()->font());
  EXPECT_EQ(lazily->view()->font(), at_once->view()->font());
  EXPECT_EQ(lazily->view()->palette(), at_once->view()->palette());
  EXPECT_FALSE(lazy.isNull());
  EXPECT_EQ(lazy, expected) << "the open list made when first opened looks otherwise";
}

TEST(ListLookTest, TheOpenListShowsADozenEntriesWithAScrollBarAndTheListIsFlat) {
  TestApp();
  QWidget host;
  host.resize(400, 400);
  ComboBox years(&host);
  years.Move(150, 150, 1095, 330);
  years.SetBackColor(QColor(192, 192, 255));
  for (int y = 1900; y <= 2050; ++y) years.AddItem(QStringLiteral(" %1").arg(y));
  years.SetListIndex(126);
  host.show();

  // flat: the face is the given colour from top to bottom, no gradient
  const QImage face = years.grab().toImage();
  const int x = face.width() / 2 - 20;  // left of the arrow, right of the text's start
  int in_colour = 0;
  for (int y = 2; y < face.height() - 2; ++y)
    if (face.pixelColor(x + 18, y) == QColor(192, 192, 255) || face.pixelColor(4, y) == QColor(192, 192, 255))
      ++in_colour;
  EXPECT_GE(in_colour, face.height() - 6) << "the list's face is not its flat back colour";

  years.showPopup();
  QAbstractItemView* list = years.view();
  ASSERT_TRUE(list->isVisible());
  const int rows = list->viewport()->height() / list->sizeHintForRow(0);
  EXPECT_GE(rows, 11);
  EXPECT_LE(rows, 13);
  EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "no scroll bar for 151 entries";
  years.hidePopup();
}

// Each repaint of a list that filed its arrow anew in the application's picture cache
// made the window grow with every month change, by some ten megabytes over a long day.
TEST(ListLookTest, RepaintingAListInTheLookItHasAddsNoPictureToTheApplicationsCache) {
  TestApp();
  QWidget host;
  host.resize(400, 400);
  ComboBox months(&host);
  months.Move(150, 150, 615, 330);
  for (int m = 1; m <= 12; ++m) months.AddItem(QString::number(m));
  months.SetListIndex(0);
  host.show();
  months.grab();  // the look is drawn once

  // Room for a marker picture and a few small ones: a dozen new pictures of at least
  // 1 kB each push out the marker, the least recently used.
  constexpr int kMarkerSide = 128;  // 64 kB in 32 bits
  constexpr int kMarkerKb = kMarkerSide * kMarkerSide * 4 / 1024;
  const int limit = QPixmapCache::cacheLimit();
  QPixmapCache::setCacheLimit(kMarkerKb + 8);
  QPixmap marker(kMarkerSide, kMarkerSide);
  marker.fill(Qt::red);
  const QString markerKey = QStringLiteral("calvox-test-marker");
  ASSERT_TRUE(QPixmapCache::insert(markerKey, marker));

  for (int i = 1; i <= 48; ++i) {
    months.SetListIndex(i % 12);
    months.grab();
  }
  QPixmap found;
  EXPECT_TRUE(QPixmapCache::find(markerKey, &found)) << "the list's repaints filled the picture cache";
  QPixmapCache::remove(markerKey);
  QPixmapCache::setCacheLimit(limit);
}

}  // namespace
}  // namespace calvox::platform

// The main window's "程序主页" button as the window draws it: at rest, under the pointer and
// held down under the pointer. The colours are worked out by hand from the rounded blue
// look's rules for a button face of RGB(150, 160, 170) (chosen so that no shade reaches 0
// or 255): the look's face m is the button face shifted by +48 with the blue tint,
// RGB(198, 209, 213); a shift s with the tint moves red and green by s and blue by
// s x blue / 192, truncated, after reading green and blue through the 255 and 65280
// dividers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "QtApp.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

class FixedClock : public platform::Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2026, 2, 14), QTime(9, 30)); }
};

std::string Hex(QRgb c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
  return buf;
}

using Pixels = std::set<std::pair<int, int>>;

class MainButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    saved_ = QGuiApplication::palette();
    QPalette palette = saved_;
    palette.setColor(QPalette::Button, QColor(150, 160, 170));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    QApplication::setPalette(palette);
    form = std::make_unique<frmMain>(clock);
    button = form->XPButton1();
    ASSERT_NE(button, nullptr);
  }
  void TearDown() override {
    form.reset();
    QApplication::setPalette(saved_);
  }

  // The pointer comes onto the button, as the window reports it.
  void MoveOnto() {
    const QPoint at(36, 12);
    QCursor::setPos(button->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
  }
  void PressLeft() {
    const QPoint at(36, 12);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
  }
  // The button as it shows on the window, pixel (0, 0) its top-left corner.
  QImage Shot() const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  static Pixels Caption(const QImage& shot) {
    Pixels black;
    for (int y = 3; y < shot.height() - 3; ++y)
      for (int x = 3; x < shot.width() - 3; ++x)
        if ((shot.pixel(x, y) & 0xFFFFFF) == 0) black.insert({x, y});
    return black;
  }

  FixedClock clock;
  std::unique_ptr<frmMain> form;
  QWidget* button = nullptr;

 private:
  QPalette saved_;
};

struct Look {
  const char* name;
  // the face at column 8, rows 4, 12 and 20: it darkens by one step a row toward the bottom
  QRgb face4, face12, face20;
  // inner ring left, top, right, bottom; middle ring left, top, right, bottom
  QRgb inner[4];
  QRgb middle[4];
};

void ExpectLook(const QImage& shot, const Look& look) {
  ASSERT_EQ(shot.size(), QSize(73, 25)) << "1095 x 375 twips";
  const int W = shot.width(), H = shot.height();
  auto at = [&](int x, int y) { return Hex(shot.pixel(x, y)); };
  // face, away from the caption
  EXPECT_EQ(at(8, 4), Hex(look.face4)) << look.name << " face, row 4";
  EXPECT_EQ(at(8, 12), Hex(look.face12)) << look.name << " face, row 12";
  EXPECT_EQ(at(8, 20), Hex(look.face20)) << look.name << " face, row 20";
  EXPECT_EQ(at(64, 12), Hex(look.face12)) << look.name << " face, row 12 right of the caption";
  // inner ring: columns 2 and W - 3, rows 2 and H - 3
  EXPECT_EQ(at(2, 12), Hex(look.inner[0])) << look.name << " inner left";
  EXPECT_EQ(at(36, 2), Hex(look.inner[1])) << look.name << " inner top";
  EXPECT_EQ(at(W - 3, 12), Hex(look.inner[2])) << look.name << " inner right";
  EXPECT_EQ(at(36, H - 3), Hex(look.inner[3])) << look.name << " inner bottom";
  // middle ring: columns 1 and W - 2, rows 1 and H - 2
  EXPECT_EQ(at(1, 12), Hex(look.middle[0])) << look.name << " middle left";
  EXPECT_EQ(at(36, 1), Hex(look.middle[1])) << look.name << " middle top";
  EXPECT_EQ(at(W - 2, 12), Hex(look.middle[2])) << look.name << " middle right";
  EXPECT_EQ(at(36, H - 2), Hex(look.middle[3])) << look.name << " middle bottom";
  // outer ring and the four inner corner pixels, dark blue in every state
  const QRgb outer = qRgb(0, 60, 115);
  for (auto [x, y] :
       {std::pair{0, 12}, {36, 0}, {W - 1, 12}, {36, H - 1}, {1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}})
    EXPECT_EQ(at(x, y), Hex(outer)) << look.name << " outer ring at " << x << "," << y;
}

// The rings of the face m at rest: inner m -10, +10, -24, -32; middle m -5, +16, -36, -48.
const Look kAtRest = {"at rest",
                      qRgb(194, 206, 210),
                      qRgb(186, 198, 201),
                      qRgb(178, 190, 192),
                      {qRgb(188, 200, 203), qRgb(208, 220, 225), qRgb(174, 186, 188), qRgb(166, 178, 179)},
                      {qRgb(193, 205, 209), qRgb(214, 226, 231), qRgb(162, 174, 174), qRgb(150, 162, 161)}};

TEST_F(MainButtonTest, AtRestShowsTheRoundedBlueRingsOfItsFace) { ExpectLook(Shot(), kAtRest); }

TEST_F(MainButtonTest, UnderThePointerShowsTheOrangeRings) {
  const Pixels rest = Caption(Shot());
  MoveOnto();
  const QImage shot = Shot();
  // The hover face is the same button face, so the face keeps its shades.
  ExpectLook(shot, {"under the pointer",
                    kAtRest.face4,
                    kAtRest.face12,
                    kAtRest.face20,
                    {qRgb(255, 203, 107), qRgb(255, 219, 140), qRgb(255, 203, 107), qRgb(255, 178, 49)},
                    {qRgb(255, 178, 49), qRgb(255, 233, 166), qRgb(255, 178, 49), qRgb(231, 150, 0)}});
  EXPECT_EQ(Caption(shot), rest) << "the caption stays where it is";
}

TEST_F(MainButtonTest, HeldDownUnderThePointerSinksTheFaceTheRingsAndTheCaption) {
  const Pixels rest = Caption(Shot());
  ASSERT_FALSE(rest.empty());
  MoveOnto();
  PressLeft();
  const QImage shot = Shot();
  // The face is the shade m -32 = RGB(166, 178, 179), darkening a step a row; the rings are
  // inner m -22, -24, m, +10 and middle m -32, -32, +5, +16.
  ExpectLook(shot, {"held down",
                    qRgb(162, 175, 177),
                    qRgb(154, 167, 169),
                    qRgb(146, 159, 162),
                    {qRgb(176, 188, 190), qRgb(174, 186, 188), qRgb(198, 209, 213), qRgb(208, 220, 225)},
                    {qRgb(166, 178, 179), qRgb(166, 178, 179), qRgb(203, 215, 219), qRgb(214, 226, 231)}});
  Pixels moved;
  for (auto [x, y] : rest) moved.insert({x + 1, y + 1});
  EXPECT_EQ(Caption(shot), moved) << "the caption moves one pixel right and down";
}

}  // namespace
}  // namespace calvox::view

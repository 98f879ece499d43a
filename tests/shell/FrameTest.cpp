// The painted frame: slices, icon and caption, placement, the rounded shape, the
// button looks and which presses start a drag.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <string>

#include "ShellFixture.h"
#include "platform/Twips.h"
#include "shell/SkinFrame.h"

namespace calvox::shell::testing {
namespace {

using FrameTest = ShellTest;

// Sends the mouse to whoever holds it, as the window system would during a drag.
void MoveHeldMouse(QWidget& receiver, QPoint global, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, receiver.mapFromGlobal(global), global, Qt::NoButton, buttons, {});
  QApplication::sendEvent(&receiver, &move);
}

TEST(WindowShape, CornersAreRoundedAndEdgesInside) {
  const QRegion shape = WindowShape(558, 362);
  struct Row {
    int x, y;
    bool inside;
  };
  const Row rows[] = {
      {0, 0, false},     {557, 0, false},   {0, 361, false}, {557, 361, false},  // the four corners
      {5, 0, true},      {0, 5, true},      {552, 0, true},  {557, 5, true},     // just past the notches
      {279, 0, true},    {279, 361, true},  {0, 180, true},  {557, 180, true},   // edge middles
      {558, 180, false}, {279, 362, false},
  };
  for (const Row& row : rows) EXPECT_EQ(shape.contains(QPoint(row.x, row.y)), row.inside) << row.x << ',' << row.y;
}

TEST_F(FrameTest, CaptionIsTheTitleOneBlankAndTheVersion) {
  EXPECT_EQ(WindowCaption(), QStringLiteral("Calvox 1.0.3"));
  auto form = OpenWindow();
  EXPECT_EQ(form->Caption(), QStringLiteral("Calvox 1.0.3"));
  EXPECT_EQ(form->Width(), 8370);
  EXPECT_EQ(form->Height(), 5430);
  EXPECT_EQ(form->size(), QSize(558, 362));
}

TEST_F(FrameTest, StartUpShowsTheWindowWithThePanelHiddenUntilTheFirstDetailPass) {
  auto form = OpenWindow();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->Frame1()->isVisible());
  for (QWidget* shown : std::initializer_list<QWidget*>{form->cboyear(), form->cbomonth(), form->lblnumber()[0],
                                                        form->Label6(), form->LbBL(), form->LbBR()})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  EXPECT_EQ(form->cboyear()->ListCount(), 201);
  EXPECT_EQ(form->cbomonth()->ListCount(), 12);
  EXPECT_NE(form->LbBL()->Caption(), QStringLiteral("左下提示框")) << "the clock line has its first text";
  EXPECT_EQ(form->Frame1()->Caption(), QStringLiteral("今天(本机日期)信息"));
  EXPECT_TRUE(form->Timer4()->isActive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Frame1()->isVisible(); }, 5000)) << "the detail pass shows the panel";
}

TEST_F(FrameTest, ResizePlacesTheFrameControls) {
  auto form = OpenWindow();
  const int W = form->Width();
  const int H = form->Height();
  EXPECT_EQ(form->LbBL()->Left(), 120);
  EXPECT_EQ(form->LbBL()->Top(), H - form->LbBL()->Height() - 75);
  EXPECT_EQ(form->LbBL()->ForeColor(), QColor(Qt::white));
  EXPECT_EQ(form->LbBR()->Caption(), QStringLiteral("使用说明"));
  EXPECT_EQ(form->LbBR()->Left(), W - form->LbBR()->Width() - 120);
  EXPECT_EQ(form->LbBR()->Top(), H - form->LbBR()->Height() - 75);
  EXPECT_EQ(form->LbBR()->ForeColor(), QColor(Qt::white));
  EXPECT_EQ(form->IMBar()->Width(), W - 675);
  EXPECT_EQ(form->IMBar()->Left(), 720);
  EXPECT_EQ(form->Immin()->Left(), W - 630);
  EXPECT_EQ(form->Immin()->Top(), 75);
  EXPECT_EQ(form->Imclose()->Left(), W - 315);
  EXPECT_EQ(form->Region().boundingRect(), QRect(0, 0, 558, 362));
  EXPECT_FALSE(form->Region().contains(QPoint(0, 0)));
}

TEST_F(FrameTest, SkinIconAndCaptionArePaintedOntoTheSurface) {
  auto form = OpenWindow();
  const QImage surface = form->Surface().convertToFormat(QImage::Format_RGB32);
  const QImage skin = form->Pmain()->Picture().toImage().convertToFormat(QImage::Format_RGB32);
  // the title bar's middle, stretched across the width, and the bottom bar
  EXPECT_EQ(surface.pixelColor(300, 2), skin.pixelColor(30, 2));
  EXPECT_EQ(surface.pixelColor(300, 355), skin.pixelColor(30, 211));
  // the top-right corner with its drawn buttons is copied one to one
  EXPECT_EQ(surface.pixelColor(557 - 20, 3), skin.pixelColor(270 - 20, 3));
  // the content area keeps the white background
  EXPECT_EQ(surface.pixelColor(300, 200), QColor(Qt::white));
  // the icon at (100, 80) twips: its light page, where the bar alone is dark
  EXPECT_GT(surface.pixelColor(15, 16).lightness(), skin.pixelColor(15, 16).lightness() + 50);
  // the caption, lighter than the bar, from 420 twips = 28 pixels on
  int caption_from = -1;
  for (int x = 24; x < 120 && caption_from < 0; ++x)
    for (int y = 5; y < 22; ++y)
      if (surface.pixelColor(x, y).lightness() > skin.pixelColor(30, y).lightness() + 50) {
        caption_from = x;
        break;
      }
  EXPECT_GE(caption_from, 28);
  EXPECT_LE(caption_from, 31);
}

TEST_F(FrameTest, TheWindowStartsAtItsStartPlaceAndARestoreLeavesItWhereItWas) {
  auto form = OpenWindow();
  EXPECT_EQ(form->Left(), place.StartLeft);
  EXPECT_EQ(form->Top(), place.StartTop);
  form->Move(1500, 750);  // as a drag would
  form->showMinimized();
  QCoreApplication::processEvents();
  form->showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Left(), 1500);
  EXPECT_EQ(form->Top(), 750);
}

TEST_F(FrameTest, OnlyTheButtonUnderThePointerIsLitAndNoneAfterARestore) {
  auto form = OpenWindow();
  // from × straight to –, and back
  QTest::mouseMove(form->Imclose(), QPoint(4, 4));
  ASSERT_TRUE(form->Imclose()->HasPicture());
  QTest::mouseMove(form->Immin(), QPoint(4, 4));
  EXPECT_TRUE(form->Immin()->HasPicture());
  EXPECT_FALSE(form->Imclose()->HasPicture()) << "× still lit beside –";
  QTest::mouseMove(form->Imclose(), QPoint(4, 4));
  EXPECT_FALSE(form->Immin()->HasPicture()) << "– still lit beside ×";
  // × lit when the window is minimised (by the keyboard, say) and restored
  form->showMinimized();
  QCoreApplication::processEvents();
  form->showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->Imclose()->HasPicture()) << "× still lit after the restore";
  EXPECT_TRUE(form->Imclose()->Tag().isEmpty());
}

TEST_F(FrameTest, CloseAndMinimiseImagesShowHoverPressedAndNormalLooks) {
  auto form = OpenWindow();
  struct Button {
    platform::Image* image;
    platform::Image* hover;
    platform::Image* pressed;
  };
  for (const Button b : {Button{form->Imclose(), form->ImClose1(), form->ImClose2()},
                         Button{form->Immin(), form->ImMin1(), form->ImMin2()}}) {
    const std::string name = b.image->objectName().toStdString();
    EXPECT_FALSE(b.image->HasPicture()) << name;
    QTest::mouseMove(b.image, QPoint(4, 4));
    EXPECT_EQ(b.image->Picture().cacheKey(), b.hover->Picture().cacheKey()) << name;
    EXPECT_EQ(b.image->Tag(), QStringLiteral("1")) << name;
    QTest::mouseMove(b.image, QPoint(6, 6));
    EXPECT_EQ(b.image->Picture().cacheKey(), b.hover->Picture().cacheKey()) << name;

    // over another label the hover stays
    QTest::mouseMove(form->Label6(), QPoint(3, 3));
    EXPECT_EQ(b.image->Tag(), QStringLiteral("1")) << name;
    // over the title bar it goes
    QTest::mouseMove(form->IMBar(), QPoint(3, 3));
    EXPECT_FALSE(b.image->HasPicture()) << name;
    EXPECT_TRUE(b.image->Tag().isEmpty()) << name;

    QTest::mouseMove(b.image, QPoint(4, 4));
    b.image->MouseDown(Qt::LeftButton, 60, 60);
    EXPECT_EQ(b.image->Picture().cacheKey(), b.pressed->Picture().cacheKey()) << name;
    b.image->MouseUp(Qt::LeftButton, 60, 60);
    EXPECT_FALSE(b.image->HasPicture()) << name;
    EXPECT_TRUE(b.image->Tag().isEmpty()) << name;

    // and over the bare window surface
    QTest::mouseMove(b.image, QPoint(4, 4));
    QTest::mouseMove(form.get(), QPoint(8, 150));
    EXPECT_TRUE(b.image->Tag().isEmpty()) << name;
  }
}

TEST_F(FrameTest, MinimiseImageMinimisesTheWindow) {
  auto form = OpenWindow();
  QTest::mouseClick(form->Immin(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(form->Minimized());
}

// The labels drag with any button; the window surface and the title bar only with the left.
TEST_F(FrameTest, WhichPressesStartADrag) {
  auto form = OpenWindow();
  form->Frame1()->SetVisible(true);
  struct Row {
    QWidget* target;
    Qt::MouseButton button;
    bool drags;
  };
  const Row rows[] = {
      {form->Label7(), Qt::RightButton, true},        {form->Label7(), Qt::LeftButton, true},
      {form->lbldate(), Qt::RightButton, true},       {form->Frame1(), Qt::MiddleButton, true},
      {form->Image1()[0], Qt::RightButton, true},     {form->Label1()[2], Qt::LeftButton, true},
      {form->Label9(), Qt::RightButton, true},        {form.get(), Qt::LeftButton, true},
      {form.get(), Qt::RightButton, false},           {form->IMBar(), Qt::LeftButton, true},
      {form->IMBar(), Qt::RightButton, false},        {form->Label2()[0], Qt::LeftButton, false},
      {form->lblnumber()[3], Qt::LeftButton, false},  {form->LbBL(), Qt::RightButton, false},
      {form->lblnumber()[3], Qt::RightButton, false}, {form->lblnumber()[40], Qt::RightButton, false},
  };
  for (const Row& row : rows) {
    const QPoint start = form->pos();
    QTest::mousePress(row.target, row.button, {}, QPoint(2, 2));
    EXPECT_EQ(form->DragPending(), row.drags) << row.target->objectName().toStdString() << ' ' << row.button;
    MoveHeldMouse(*row.target, row.target->mapToGlobal(QPoint(32, 2)), row.button);
    EXPECT_EQ(form->Dragging(), row.drags) << row.target->objectName().toStdString() << ' ' << row.button;
    EXPECT_EQ(form->pos(), row.drags ? start + QPoint(30, 0) : start) << row.target->objectName().toStdString();
    QTest::mouseRelease(form->Dragging() ? form.get() : row.target, row.button, {}, QPoint(2, 2));
    EXPECT_FALSE(form->Dragging());
    form->move(start);
  }
}

// A touchpad's tap sends the press and the release at once: a window system told to move
// the window for it would go on moving it after the release. Nothing moves until the
// mouse has moved the drag distance with the button held.
TEST_F(FrameTest, ATapOrATremorIsNoDrag) {
  auto form = OpenWindow();
  form->Frame1()->SetVisible(true);
  const int distance = QGuiApplication::styleHints()->startDragDistance();
  ASSERT_GT(distance, 1);
  struct Row {
    QWidget* target;
    Qt::MouseButton button;
    int moved;  // pixels to the right before the release, 0 for none
  };
  const Row rows[] = {
      {form.get(), Qt::LeftButton, 0},
      {form->IMBar(), Qt::LeftButton, 0},
      {form->Label7(), Qt::RightButton, 0},
      {form->lbldate(), Qt::LeftButton, 0},
      {form.get(), Qt::LeftButton, distance - 1},
      {form->Label7(), Qt::MiddleButton, distance - 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target->objectName().toStdString() + " " + std::to_string(row.moved));
    const QPoint start = form->pos();
    QTest::mousePress(row.target, row.button, {}, QPoint(4, 4));
    EXPECT_FALSE(form->Dragging());
    if (row.moved) MoveHeldMouse(*row.target, row.target->mapToGlobal(QPoint(4 + row.moved, 4)), row.button);
    EXPECT_FALSE(form->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(row.target, row.button, {}, QPoint(4 + row.moved, 4));
    EXPECT_FALSE(form->DragPending());
    EXPECT_FALSE(form->Dragging());
    // the mouse goes about its business afterwards without taking the window along
    MoveHeldMouse(*form, form->mapToGlobal(QPoint(200, 200)), Qt::NoButton);
    EXPECT_EQ(form->pos(), start);
  }
}

}  // namespace
}  // namespace calvox::shell::testing

// The window on a real X server: where it opens, its shape, dragging it, and returning
// to the start place after minimise and restore.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <functional>

#include "ShellFixture.h"
#include "platform/Twips.h"

namespace calvox::shell::testing {
namespace {

class WindowOnScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (tools/with-xvfb starts one)";
    ShellTest::SetUp();
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "not running on X";
  }
  std::unique_ptr<view::frmMain> OpenAndExpose() {
    auto form = OpenWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }
  // Lets the event loop run until the state is there, or five seconds have passed.
  static bool WaitUntil(const std::function<bool()>& there) {
    QElapsedTimer waited;
    waited.start();
    while (!there()) {
      if (waited.elapsed() > 5000) return false;
      QTest::qWait(10);
    }
    return true;
  }

  // Sends the mouse to whoever holds it, as the window system would during a drag.
  static void MoveHeldMouse(QWidget& receiver, QPoint global, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, receiver.mapFromGlobal(global), global, Qt::NoButton, buttons, {});
    QApplication::sendEvent(&receiver, &move);
  }
  static void ReleaseHeldMouse(QWidget& receiver, QPoint global, Qt::MouseButton button) {
    QMouseEvent release(QEvent::MouseButtonRelease, receiver.mapFromGlobal(global), global, button, Qt::NoButton, {});
    QApplication::sendEvent(&receiver, &release);
  }
};

TEST_F(WindowOnScreenTest, FirstStartIsCentredOnTheScreen) {
  auto form = OpenAndExpose();
  const int left = (platform::ToTwips(Screen().width()) - 8370) / 2;
  const int top = (platform::ToTwips(Screen().height()) - 5430) / 2;
  EXPECT_EQ(place.StartLeft, left);
  EXPECT_EQ(place.StartTop, top);
  EXPECT_EQ(form->pos(), QPoint(platform::ToPixels(left), platform::ToPixels(top)));
  EXPECT_EQ(form->size(), QSize(558, 362));
}

TEST_F(WindowOnScreenTest, StoredPositionsOffTheScreenAreClampedToItsEdges) {
  WriteSettingsFile("[SetLog]\nfrmMainX=999999\nfrmMainY=-4000\n");
  auto form = OpenAndExpose();
  EXPECT_EQ(form->x() + form->width(), Screen().width()) << "flush with the right edge";
  EXPECT_EQ(form->y(), 0);
}

TEST_F(WindowOnScreenTest, TheWindowIsCutToItsRoundedShape) {
  auto form = OpenAndExpose();
  const QRegion shape = form->mask();
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(557, 0)));
  EXPECT_TRUE(shape.contains(QPoint(5, 0)));
  EXPECT_TRUE(shape.contains(QPoint(0, 5)));
}

// What the X server shows: outside the shape the screen behind, inside the painted frame.
TEST_F(WindowOnScreenTest, TheScreenShowsTheShapeNotTheSquare) {
  // bottom left, a corner no other case of this program uses
  WriteSettingsFile("[SetLog]\nfrmMainX=-5000\nfrmMainY=999999\n");
  auto form = OpenAndExpose();
  const QImage surface = form->Surface().convertToFormat(QImage::Format_RGB32);
  const auto grab = [&form] {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, form->x(), form->y(), form->width(), form->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  // exposed is not yet painted: wait until the server shows the frame's title bar
  QImage screen;
  WaitUntil([&] {
    screen = grab();
    return screen.pixelColor(300, 10) == surface.pixelColor(300, 10);
  });
  ASSERT_EQ(screen.size(), form->size());
  EXPECT_EQ(screen.pixelColor(5, 0), surface.pixelColor(5, 0));
  EXPECT_EQ(screen.pixelColor(0, 5), surface.pixelColor(0, 5));
  EXPECT_EQ(screen.pixelColor(300, 10), surface.pixelColor(300, 10));
  EXPECT_NE(screen.pixelColor(0, 0), surface.pixelColor(0, 0));
  EXPECT_NE(screen.pixelColor(557, 0), surface.pixelColor(557, 0));
}

TEST_F(WindowOnScreenTest, DraggingByTheWeekdayRowWithTheRightButtonMovesTheWindow) {
  auto form = OpenAndExpose();
  const QPoint start = form->pos();
  QTest::mousePress(form->Label7(), Qt::RightButton, {}, QPoint(10, 5));
  const QPoint from = form->Label7()->mapToGlobal(QPoint(10, 5));
  MoveHeldMouse(*form, from + QPoint(40, 25), Qt::RightButton);
  if (!form->Dragging()) GTEST_SKIP() << "the window manager moves the window itself";
  EXPECT_EQ(form->pos(), start + QPoint(40, 25));
  ReleaseHeldMouse(*form, from + QPoint(60, 30), Qt::RightButton);
  EXPECT_FALSE(form->Dragging());
  EXPECT_EQ(form->pos(), start + QPoint(60, 30));
  // the start place stays: dragging does not change it
  EXPECT_EQ(place.StartLeft, platform::ToTwips(start.x()));
}

TEST_F(WindowOnScreenTest, AfterADragMinimiseAndRestoreLeaveTheWindowWhereItWas) {
  auto form = OpenAndExpose();
  const QPoint start = form->pos();
  QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(6, 150));
  const QPoint from = form->mapToGlobal(QPoint(6, 150));
  MoveHeldMouse(*form, from + QPoint(-20, 20), Qt::LeftButton);
  if (!form->Dragging()) GTEST_SKIP() << "the window manager moves the window itself";
  ReleaseHeldMouse(*form, from + QPoint(-50, 40), Qt::LeftButton);
  ASSERT_EQ(form->pos(), start + QPoint(-50, 40));
  form->showMinimized();
  EXPECT_TRUE(WaitUntil([&form] { return form->isMinimized(); }));
  form->showNormal();
  EXPECT_TRUE(WaitUntil([&form] { return !form->isMinimized(); }));
  // a move back to the start place would come with the restore's resize, handled by now
  QCoreApplication::processEvents();
  EXPECT_EQ(form->pos(), start + QPoint(-50, 40));
}

TEST_F(WindowOnScreenTest, DraggedThenClosedTheNextStartOpensThere) {
  QPoint dragged;
  {
    auto form = OpenAndExpose();
    QWidget* label = form->lbldate()->isVisible() ? static_cast<QWidget*>(form->lbldate()) : form->Label7();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    const QPoint from = label->mapToGlobal(QPoint(5, 5));
    MoveHeldMouse(*form, from + QPoint(15, -10), Qt::LeftButton);
    if (!form->Dragging()) GTEST_SKIP() << "the window manager moves the window itself";
    ReleaseHeldMouse(*form, from + QPoint(30, -20), Qt::LeftButton);
    dragged = form->pos();
    form->close();
  }
  auto form = OpenAndExpose();
  EXPECT_EQ(form->pos(), dragged);
}

}  // namespace
}  // namespace calvox::shell::testing

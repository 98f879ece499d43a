#include "platform/Form.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWindow>
#include <functional>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/Accessibility.h"
#include "platform/Fonts.h"
#include "platform/SystemColors.h"
#include "platform/SystemMove.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"

namespace calvox::platform {
namespace {

// Fewer rows than Qt's raster engine would spread over its threads (96 and more).
constexpr int kRowsDrawnAtOnce = 64;

// Runs `expose` once, when the window is first exposed and before Qt paints it.
class FirstExpose : public QObject {
 public:
  FirstExpose(QWindow& window, std::function<void()> expose) : QObject(&window), expose_(std::move(expose)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || window == nullptr || !window->isExposed()) return false;
    window->removeEventFilter(this);
    deleteLater();
    expose_();
    return false;
  }

 private:
  std::function<void()> expose_;
};

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  // On Wayland a window's shape only limits where it takes the mouse; its rounded corners
  // are drawn with alpha instead, outside the shape left transparent.
  if (OnWayland()) {
    setAttribute(Qt::WA_TranslucentBackground);
  } else {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  setMouseTracking(true);
  QWidget::setFont(DefaultFont());
  // The surface is made by the first resize, which Qt sends before the form is first
  // shown, or by the first drawing before that: one made now, at Qt's default size,
  // would only be thrown away.
  new WindowPlace(*this);
  InstallAccessibility();
}

int Form::Left() const { return ToTwips(pos().x()); }
int Form::Top() const { return ToTwips(pos().y()); }
int Form::Width() const { return ToTwips(width()); }
int Form::Height() const { return ToTwips(height()); }

void Form::Move(int left, int top) { move(ToPixels(left), ToPixels(top)); }

void Form::PlaceBeforeShown(int left, int top) {
  if (testAttribute(Qt::WA_WState_Created)) return Move(left, top);
  setGeometry(QRect(QPoint(ToPixels(left), ToPixels(top)), size()));
}

void Form::SetSize(int width, int height) { resize(ToPixels(width), ToPixels(height)); }

void Form::FreshSurface() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  // One of the same size is cleared in place: a new one would cost all its pages afresh.
  if (surface_.size() != pixels || surface_.devicePixelRatio() != ratio) {
    surface_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    surface_.setDevicePixelRatio(ratio);
  }
  surface_.fill(SysColor(SystemColor::WindowBackground));
}

bool Form::HasSurface() {
  if (surface_.isNull()) FreshSurface();
  return !surface_.isNull();
}

bool Form::DrawingHeld() { return FontQueriesHeld(); }

bool Form::HoldDrawing() {
  if (!FontQueriesHeld()) return false;
  drawing_held_ = true;
  return true;
}

void Form::PaintPicture(const QPixmap& picture, const QRectF& destination, const QRectF& source) {
  if (HoldDrawing() || picture.isNull() || !HasSurface()) return;
  QPainter painter(&surface_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const auto px = [](const QRectF& r) {
    return QRectF(ToPixelsF(r.x()), ToPixelsF(r.y()), ToPixelsF(r.width()), ToPixelsF(r.height()));
  };
  const QRectF src = px(source);
  const qreal ratio = picture.devicePixelRatio();
  painter.drawPixmap(px(destination), picture,
                     QRectF(src.x() * ratio, src.y() * ratio, src.width() * ratio, src.height() * ratio));
  update();
}

void Form::PaintDevicePixels(const QPixmap& picture, const QRect& destination, const QRect& source) {
  if (HoldDrawing() || picture.isNull() || !HasSurface()) return;
  QPainter painter(&surface_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // undoes the surface's own scale: the painter works in device pixels
  const qreal ratio = surface_.devicePixelRatio();
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  // The source is in the picture's own pixels. Qt hands a stretch of many rows to a pool
  // of threads, and the skin's edges, a few pixels wide and the window's height, would
  // start that pool at the first resize only to draw a few thousand pixels: a tall
  // stretch is drawn a band of rows at a time, each clipped out of the same drawing, so
  // that every pixel is the one the whole drawing gives.
  for (int top = destination.top(); top <= destination.bottom(); top += kRowsDrawnAtOnce) {
    if (destination.height() > kRowsDrawnAtOnce)
      painter.setClipRect(QRect(destination.left(), top, destination.width(), kRowsDrawnAtOnce));
    painter.drawPixmap(destination, picture, source);
  }
  update();
}

void Form::Print(int x, int y, const QString& text, const QColor& color) {
  if (HoldDrawing() || !HasSurface()) return;
  QPainter painter(&surface_);
  // Thin Song strokes smoothed onto a dark bar turn grey; drawn whole they stay crisp.
  // The Song face's own Latin letters sit in fixed half-width cells, which leaves a gap
  // after a narrow letter ("Cal vox"): Latin comes from a proportional face, Chinese
  // from the Song face behind it.
  QFont crisp(QStringLiteral("DejaVu Sans"));
  crisp.setPixelSize(font().pixelSize());
  crisp.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(crisp);
  painter.setPen(color);
  const QFontMetrics metrics(crisp);
  painter.drawText(QPointF(ToPixelsF(x), ToPixelsF(y) + metrics.ascent()), text);
  update();
}

void Form::SetRegion(const QRegion& region) {
  device_region_ = QRegion();
  setMask(region);
  update();
}

void Form::SetDeviceRegion(const QRegion& device_region) {
  device_region_ = device_region;
  ApplyDeviceRegion();
}

// Qt sets the window's shape from the shape in pixels, scaled, when it creates the
// window and whenever the shape changes; this comes after it.
void Form::ApplyDeviceRegion() {
  if (device_region_.isEmpty() || !windowHandle() || !windowHandle()->handle()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  std::vector<xcb_rectangle_t> rectangles;
  for (const QRect& r : device_region_)
    rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                          static_cast<uint16_t>(r.height())});
  xcb_connection_t* connection = x11->connection();
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(windowHandle()->winId()), 0, 0,
                       static_cast<uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection);
}

void Form::DragWindow(Qt::MouseButton button, QPoint pressed_at) {
  if (manual_drag_ || button == Qt::NoButton) return;
  // Nothing moves yet: a window system asked to move the window for a button that was
  // released before it took the pointer (a touchpad's tap sends both at once) goes on
  // moving the window with no button held. The move starts once the mouse moves.
  pending_drag_ = true;
  drag_button_ = button;
  pressed_at_ = pressed_at;
  WatchMouse(true);
}

void Form::BeginDrag(QPoint mouse) {
  pending_drag_ = false;
  // A control that got the press holds the mouse; the move belongs to the window now.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // Window systems move a window for a held left button only; for the other buttons,
  // and where the system has no move of its own, the window follows the mouse here. The
  // part of the window that was pressed stays under the mouse either way.
  QWindow* handle = windowHandle();
  if (drag_button_ == Qt::LeftButton && handle && StartX11SystemMove(*handle, pressed_at_)) {
    WatchMouse(false);
    return;
  }
  if (OnWayland()) {
    // The compositor moves a window for whichever button is held, and nothing else can.
    system_move_ = handle && handle->startSystemMove();
    if (!system_move_) WatchMouse(false);
    return;
  }
  move(pos() + (mouse - pressed_at_));
  if (drag_button_ == Qt::LeftButton && handle && handle->startSystemMove()) {
    WatchMouse(false);
    return;
  }
  manual_drag_ = true;
  drag_offset_ = mouse - pos();
  grabMouse();
}

void Form::EndManualDrag() {
  pending_drag_ = false;
  if (!manual_drag_) {
    WatchMouse(false);
    return;
  }
  manual_drag_ = false;
  WatchMouse(false);
  releaseMouse();
}

// The mouse goes on to the control that took the press; it is watched wherever it goes.
void Form::WatchMouse(bool watch) {
  QCoreApplication::instance()->removeEventFilter(this);
  if (watch) QCoreApplication::instance()->installEventFilter(this);
}

// Qt 6.4 on Wayland may never see the release that ends the compositor's move: it then goes
// on sending the mouse to the control that had the press, so that no other control lights
// under the pointer until the next press. The first mouse event after the move started ends
// it in Qt too, by a release of its own that the control never sees (a release after a move
// is no click).
bool Form::AfterSystemMove(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched->isWidgetType()) return ending_system_move_ && type == QEvent::MouseButtonRelease;
  QWindow* handle = windowHandle();
  if (!system_move_ || watched != handle) return false;
  switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
    case QEvent::Leave: break;
    default: return false;
  }
  system_move_ = false;
  const QPointF global =
      type == QEvent::Leave ? QPointF(QCursor::pos()) : static_cast<QSinglePointEvent*>(event)->globalPosition();
  const QPointF local = handle->mapFromGlobal(global);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, drag_button_, Qt::NoButton,
                      QGuiApplication::keyboardModifiers());
  ending_system_move_ = true;
  QCoreApplication::sendEvent(handle, &release);
  ending_system_move_ = false;
  WatchMouse(false);
  // The compositor's own release, should it come, was the one just given.
  return type == QEvent::MouseButtonRelease;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  if (system_move_ || ending_system_move_) return AfterSystemMove(watched, event);
  if ((!manual_drag_ && !pending_drag_) ||
      (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease))
    return QWidget::eventFilter(watched, event);
  // Widgets see each mouse event once; the window's handle sees it before them.
  if (!watched->isWidgetType()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->globalPosition().toPoint();
  if (pending_drag_) {
    const int distance = OnWayland() ? 1 : QGuiApplication::styleHints()->startDragDistance();
    const bool far = (at - pressed_at_).manhattanLength() >= distance;
    const bool released = event->type() == QEvent::MouseButtonRelease && mouse->button() == drag_button_;
    if (released || !(mouse->buttons() & drag_button_)) {
      // A release far from the press with no move reported between still moved the mouse.
      if (far && released) {
        move(pos() + (at - pressed_at_));
        EndManualDrag();
        return true;
      }
      EndManualDrag();
      return false;  // a click: the control has its release
    }
    if (!far) return false;
    BeginDrag(at);
    if (!manual_drag_) return true;
  }
  move(at - drag_offset_);
  if (mouse->buttons() == Qt::NoButton) EndManualDrag();
  return true;
}

void Form::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty()) painter.setClipRegion(mask());
  painter.drawImage(0, 0, surface_);
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ApplyDeviceRegion();
  if (FontQueriesHeld() && windowHandle() != nullptr) new FirstExpose(*windowHandle(), [this] { ReleaseHeldFonts(); });
}

void Form::ReleaseHeldFonts() {
  ReleaseFontQueries();
  if (!drawing_held_) return;
  drawing_held_ = false;
  FreshSurface();
  emit Resize();
}

void Form::resizeEvent(QResizeEvent*) {
  // At start-up the frame is drawn once the font queries are released: a surface made and
  // drawn now would be cleared and drawn anew then, before it is ever shown.
  if (!HoldDrawing()) FreshSurface();
  emit Resize();
}

void Form::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto old_state = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  // Minimising and restoring leave the size alone in Qt, but the form gets its resize.
  if ((old_state & Qt::WindowMinimized) != (windowState() & Qt::WindowMinimized)) emit Resize();
}

void Form::closeEvent(QCloseEvent* event) {
  system_move_ = false;
  EndManualDrag();
  emit Unload();
  event->accept();
}

void Form::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseDown(event->button(), ToTwips(p.x()), ToTwips(p.y()));
}

void Form::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseMove(event->buttons(), ToTwips(p.x()), ToTwips(p.y()));
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseUp(event->button(), ToTwips(p.x()), ToTwips(p.y()));
}

}  // namespace calvox::platform

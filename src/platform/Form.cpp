#include "platform/Form.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/Fonts.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"

namespace calvox::platform {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QWidget::setFont(DefaultFont());
  FreshSurface();
  new WindowPlace(*this);
}

int Form::Left() const { return ToTwips(pos().x()); }
int Form::Top() const { return ToTwips(pos().y()); }
int Form::Width() const { return ToTwips(width()); }
int Form::Height() const { return ToTwips(height()); }

void Form::Move(int left, int top) { move(ToPixels(left), ToPixels(top)); }

void Form::SetSize(int width, int height) { resize(ToPixels(width), ToPixels(height)); }

void Form::FreshSurface() {
  const qreal ratio = devicePixelRatioF();
  surface_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  surface_.setDevicePixelRatio(ratio);
  surface_.fill(SysColor(SystemColor::WindowBackground));
}

void Form::PaintPicture(const QPixmap& picture, const QRectF& destination, const QRectF& source) {
  if (picture.isNull() || surface_.isNull()) return;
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

void Form::Print(int x, int y, const QString& text, const QColor& color) {
  if (surface_.isNull()) return;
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
  setMask(region);
  update();
}

void Form::DragWindow() {
  // A control that got the press holds the mouse; the move belongs to the window now.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // Window systems move a window for a held left button only; for the other buttons,
  // and where the system has no move of its own, the window follows the mouse here.
  const bool left_held = QGuiApplication::mouseButtons() & Qt::LeftButton;
  QWindow* handle = windowHandle();
  if (left_held && handle && handle->startSystemMove()) return;
  manual_drag_ = true;
  drag_offset_ = QCursor::pos() - pos();
  // The mouse goes on to the control that took the press; watch it wherever it goes.
  QCoreApplication::instance()->installEventFilter(this);
  grabMouse();
}

void Form::EndManualDrag() {
  if (!manual_drag_) return;
  manual_drag_ = false;
  QCoreApplication::instance()->removeEventFilter(this);
  releaseMouse();
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  if (!manual_drag_ || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease))
    return QWidget::eventFilter(watched, event);
  // Widgets see each mouse event once; the window's handle sees it before them.
  if (!watched->isWidgetType()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  move(mouse->globalPosition().toPoint() - drag_offset_);
  if (mouse->buttons() == Qt::NoButton) EndManualDrag();
  return true;
}

void Form::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void Form::resizeEvent(QResizeEvent*) {
  FreshSurface();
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

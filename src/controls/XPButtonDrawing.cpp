// XPButton's drawing: the drawing font, the window shape, the off-screen surface and the
// paint and resize notifications. What is drawn is PaintButton's, from the record.
#include <QEvent>
#include <QPainter>

#include "controls/ButtonLayout.h"
#include "controls/ButtonShape.h"
#include "controls/XPButton.h"
#include "platform/Twips.h"
#include "platform/Fonts.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;

void XPButton::BuildDrawingFont() {
  const QFont host = host_->Font();
  const double points =
      host.pointSizeF() > 0 ? host.pointSizeF() : (host.pixelSize() > 0 ? host.pixelSize() * 0.75 : 9.0);
  // Height in pixels as twips per pixel give it (a character height, not a cell height).
  const int pixels = static_cast<int>(points * 20.0 / platform::TwipsPerPixel);
  QFont f = host;
  if (f.family().size() > 31) f.setFamily(f.family().left(31));
  f.setPixelSize(std::max(pixels, 1));
  // The surface's pixels are exact: no grey edges from smoothing.
  f.setStyleStrategy(QFont::NoAntialias);
  surface_.SetFont(f);
}

void XPButton::Relayout() {
  // Laying out the caption measures it: before the window's first expose that waits for
  // the first paint, as the drawing does.
  layoutHeld_ = platform::FontQueriesHeld();
  if (!layoutHeld_) LayoutCaptionAndPicture(rec_, width(), height(), true, surface_);
}

void XPButton::BuildShapeRegion() {
  int W = width();
  const int H = height();
  const int wanted = SlantWidenedWidth(rec_.Props.ButtonShape, W, H);
  if (wanted != W) {
    drawingDelayed_ = true;
    resize(wanted, H);
    W = width();
    drawingDelayed_ = false;
  }
  const gdi::Region region = controls::BuildShapeRegion(rec_, W, H, host_->Enabled());
  surface_.ClearClip();
  gdi::SetWindowRegion(this, region);
}

void XPButton::PrepareSurface() {
  if (!surface_.HasBitmap() || surface_.Width() != width() || surface_.Height() != height()) {
    surface_.SelectBitmap(width(), height());
    BuildDrawingFont();
  }
}

void XPButton::ResizeSequence() {
  if (drawingDelayed_) return;
  BuildShapeRegion();
  surface_.ReleaseBitmap();
  PrepareSurface();
  Relayout();
  Redraw();
}

PaintHost XPButton::PaintHostNow() const {
  PaintHost h;
  h.Enabled = host_->Enabled();
  h.ForeColor = host_->ForeColor();
  h.UserMode = host_->UserMode();
  h.ScreenWidth = gdi::ScreenWidthPixels(this);
  h.ScreenHeight = gdi::ScreenHeightPixels(this);
  return h;
}

void XPButton::Render() {
  if (width() <= 0 || height() <= 0) return;
  PrepareSurface();
  PaintButton(rec_, PaintHostNow(), surface_);
}

void XPButton::Redraw() {
  if (drawingDelayed_) return;
  if (platform::FontQueriesHeld()) {
    surfaceFresh_ = false;
    return;
  }
  Render();
  surfaceFresh_ = true;
  update();
}

void XPButton::paintEvent(QPaintEvent*) {
  drawingDelayed_ = false;
  if (surface_.Width() != width() || surface_.Height() != height()) ResizeSequence();
  if (layoutHeld_) Relayout();
  if (!surfaceFresh_) Render();
  surfaceFresh_ = false;
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

void XPButton::resizeEvent(QResizeEvent*) { ResizeSequence(); }

void XPButton::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange: Redraw(); break;
    case QEvent::PaletteChange: HostAmbientChanged(QStringLiteral("BackColor")); break;
    default: break;
  }
  QWidget::changeEvent(event);
}

}  // namespace calvox::controls

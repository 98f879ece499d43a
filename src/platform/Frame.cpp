#include "platform/Frame.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/Fonts.h"
#include "platform/SystemColors.h"

namespace calvox::platform {
namespace {

constexpr int kCaptionIndent = 8;  // pixels from the left edge to the caption
constexpr int kCaptionGap = 2;     // blank pixels around the caption on the border

}  // namespace

Frame::Frame(QWidget* parent) : CaptionedControl(parent, SysColor(SystemColor::ButtonFace)) {
  QWidget::setFont(DefaultFont());
}

// The border's top edge runs through the caption's middle.
static int BorderTop(const QFont& font) { return QFontMetrics(font).height() / 2; }

QRect Frame::Inside() const {
  // two lines on each side: the shadow and the light one inside it
  const int top = BorderTop(font());
  return QRect(2, top + 2, width() - 4, height() - top - 4);
}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);

  const QFontMetrics metrics(font());
  const int line_y = BorderTop(font());

  // etched border: a shadow line with a light line one pixel inside it
  const QColor shadow = back_.darker(135);
  const QColor light = back_.lighter(110);
  const QRect outer(0, line_y, width() - 2, height() - line_y - 2);
  painter.setPen(shadow);
  painter.drawRect(outer);
  painter.setPen(light == back_ ? back_ : light);
  painter.drawRect(outer.translated(1, 1));

  // caption, set into the top edge
  if (caption_.isEmpty()) return;
  const int text_width = metrics.horizontalAdvance(caption_);
  painter.fillRect(QRect(kCaptionIndent - kCaptionGap, 0, text_width + 2 * kCaptionGap, metrics.height()), back_);
  painter.setPen(fore_);
  painter.setFont(font());
  painter.drawText(QPoint(kCaptionIndent, metrics.ascent()), caption_);
}

}  // namespace calvox::platform

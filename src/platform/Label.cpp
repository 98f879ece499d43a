#include "platform/Label.h"

#include <QFontMetrics>
#include <cmath>
#include <QPainter>

#include "platform/Fonts.h"
#include "platform/SystemColors.h"

namespace calvox::platform {

Label::Label(QWidget* parent)
    : Control(parent),
      fore_(SysColor(SystemColor::WindowText)),
      back_(SysColor(SystemColor::WindowBackground)) {
  QWidget::setFont(DefaultFont());
}

void Label::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (auto_size_) FitToText();
  update();
}

void Label::SetForeColor(const QColor& color) {
  if (color == fore_) return;
  fore_ = color;
  update();
}

void Label::SetBackColor(const QColor& color) {
  if (color == back_) return;
  back_ = color;
  update();
}

void Label::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  update();
}

void Label::SetAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

void Label::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  if (auto_size_) FitToText();
}

void Label::SetFontBold(bool bold) {
  if (bold == font().bold()) return;
  QFont f = font();
  f.setBold(bold);
  SetFont(f);
}

void Label::SetFont(const QFont& font) {
  QWidget::setFont(font);
  if (auto_size_) FitToText();
  update();
}

// Texts written for the form toolkit break lines with CR LF or a lone CR.
QString Label::DisplayText() const {
  QString text = caption_;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

void Label::FitToText() {
  // Fractional advances rounded up, so the painted text never wraps inside its own fit.
  const QFontMetricsF metrics(font());
  const QStringList lines = DisplayText().split(QLatin1Char('\n'));
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  AdoptPixelSize(static_cast<int>(std::ceil(width)),
                 static_cast<int>(std::ceil(metrics.height())) * static_cast<int>(lines.size()));
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) painter.fillRect(rect(), back_);
  painter.setPen(fore_);
  painter.setFont(font());
  int flags = Qt::AlignTop | Qt::TextWordWrap;
  switch (alignment_) {
    case Alignment::LeftJustify: flags |= Qt::AlignLeft; break;
    case Alignment::RightJustify: flags |= Qt::AlignRight; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
  }
  // Chinese lines have no blanks to break at: wrap anywhere when a word does not fit.
  QTextOption option(static_cast<Qt::Alignment>(flags & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(rect()), DisplayText(), option);
}

}  // namespace calvox::platform

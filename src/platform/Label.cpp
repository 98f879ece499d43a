#include "platform/Label.h"

#include <QFontMetrics>
#include <cmath>
#include <QPainter>
#include <QTextBoundaryFinder>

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

QStringList Label::Lines() const {
  const QFontMetricsF metrics(font());
  const qreal room = width();
  QStringList lines;
  for (const QString& paragraph : DisplayText().split(QLatin1Char('\n'))) {
    if (paragraph.isEmpty()) {
      lines.append(QString());
      continue;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, paragraph);
    qsizetype start = 0;
    while (start < paragraph.size()) {
      // a blank at the end of a line takes no room; one at its start does
      const auto fits = [&](qsizetype end) {
        QString line = paragraph.mid(start, end - start);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        return metrics.horizontalAdvance(line) <= room;
      };
      // the last blank that ends a line that fits; the blank stays at that line's end
      qsizetype end = -1;
      for (qsizetype i = start + 1; i <= paragraph.size(); ++i) {
        const bool after_blank = i < paragraph.size() && paragraph[i - 1] == QLatin1Char(' ') &&
                                 paragraph[i] != QLatin1Char(' ');
        const bool has_word = !paragraph.mid(start, i - start).trimmed().isEmpty();
        if ((after_blank || i == paragraph.size()) && has_word && fits(i)) end = i;
        if (after_blank && has_word && !fits(i)) break;
      }
      if (end < 0) {
        // a word wider than the whole line: as much of it as fits, at least one character
        graphemes.setPosition(start);
        end = graphemes.toNextBoundary();
        for (qsizetype next = graphemes.toNextBoundary(); next > 0 && fits(next); next = graphemes.toNextBoundary())
          end = next;
      }
      QString line = paragraph.mid(start, end - start);
      while (line.endsWith(QLatin1Char(' ')) && line.trimmed().size() > 0) line.chop(1);
      lines.append(line);
      start = end;
    }
  }
  return lines;
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) painter.fillRect(rect(), back_);
  painter.setPen(fore_);
  painter.setFont(font());
  Qt::Alignment horizontal = Qt::AlignLeft;
  switch (alignment_) {
    case Alignment::LeftJustify: horizontal = Qt::AlignLeft; break;
    case Alignment::RightJustify: horizontal = Qt::AlignRight; break;
    case Alignment::Center: horizontal = Qt::AlignHCenter; break;
  }
  QTextOption option(horizontal | Qt::AlignTop);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(QRectF(rect()), Lines().join(QLatin1Char('\n')), option);
}

}  // namespace calvox::platform

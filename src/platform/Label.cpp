#include "platform/Label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Fonts.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"

namespace calvox::platform {

Label::Label(QWidget* parent) : Label(parent, DefaultFont()) {}

Label::Label(QWidget* parent, const QFont& font) : CaptionedControl(parent, SysColor(SystemColor::WindowBackground)) {
  QWidget::setFont(font);
}

void Label::CaptionChanged() {
  if (auto_size_) FitToText();
  UpdateElidedTip();
  // a screen reader reads a line that changes under it (the clock, the panel) anew
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void Label::SetTransparent(bool transparent) { SetDrawn(transparent_, transparent); }

void Label::SetAlignment(Alignment alignment) { SetDrawn(alignment_, alignment); }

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
  UpdateElidedTip();
  update();
}

// Texts written for the form toolkit break lines with CR LF or a lone CR.
QString Label::DisplayText() const {
  QString text = caption_;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

void Label::FitHeldText() {
  if (!fit_held_) return;
  fit_held_ = false;
  if (auto_size_) FitToText();
}

void Label::FitToText() {
  if (FontQueriesHeld()) {
    if (!fit_held_) WhenFontQueriesReleased(this, [this] { FitHeldText(); });
    fit_held_ = true;
    return;
  }
  // Fractional advances rounded up, so the painted text never wraps inside its own fit.
  const QFontMetricsF metrics(font());
  const QStringList lines = DisplayText().split(QLatin1Char('\n'));
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  int fitted = static_cast<int>(std::ceil(width));
  const bool cut = max_width_ > 0 && fitted > max_width_;
  if (cut) fitted = max_width_;
  if (max_width_ > 0 && (cut || cut_)) setToolTip(cut ? caption_ : QString());
  cut_ = cut;
  AdoptPixelSize(fitted, static_cast<int>(std::ceil(metrics.height())) * static_cast<int>(lines.size()));
}

void Label::SetMaxWidth(int twips) {
  max_width_ = std::max(0, ToPixels(twips));
  if (auto_size_) FitToText();
  update();
}

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

// Breaks a caption into a label's lines one at a time, so that a caller who needs only
// the first few does not pay for the rest.
//
// A line ends at the last break that fits. Advances only grow as a piece of text gets
// longer, so what one measurement found holds for every longer or shorter piece from the
// same start: the breaks ahead are measured only as far as the first that does not fit.
// Where to measure is guessed from the characters' advances one by one, which shaping
// rarely changes, so that a line usually costs two measurements: the piece that fits and
// one character more.
class LineBreaker {
 public:
  LineBreaker(const QString& text, const QFont& font, qreal room, const QString& breakAfter,
              const QRegularExpression& keepTogether)
      : paragraphs_(text.split(QLatin1Char('\n'))),
        metrics_(font),
        room_(room),
        break_after_(breakAfter),
        keep_together_(keepTogether) {}

  // Whether Next() has no line left to give.
  bool AtEnd() const { return paragraph_ >= paragraphs_.size(); }

  // The next line, none past the last.
  std::optional<QString> Next() {
    if (AtEnd()) return std::nullopt;
    const QString& text = paragraphs_[paragraph_];
    if (text.isEmpty()) {
      ++paragraph_;
      return QString();
    }
    fitting_ = 0;
    too_long_ = std::numeric_limits<qsizetype>::max();
    guess_ = -1;
    // the last break that ends a line that fits; a blank stays at that line's end
    qsizetype end = -1;
    bool has_word = false;
    qreal advances = 0;
    qsizetype look = std::numeric_limits<qsizetype>::max();
    for (qsizetype i = start_ + 1; i <= text.size(); ++i) {
      has_word = has_word || !text[i - 1].isSpace();
      advances += metrics_.horizontalAdvance(text[i - 1]);
      const bool last = i == text.size();
      const bool breaks = !last && !IsBlank(text[i]) && (IsBlank(text[i - 1]) || break_after_.contains(text[i - 1]));
      if (!has_word) continue;
      if (!(breaks || last)) {
        // A stretch without a break is measured once it seems too wide, and again each
        // time it doubles if it was not: once it is too wide, no break after it fits.
        if (guess_ < 0 && advances > room_) {
          guess_ = i - 1;
          look = i;
        }
        if (i >= look) {
          if (!Fits(i)) break;
          look = start_ + 2 * (i - start_);
        }
        continue;
      }
      if (!Fits(i)) break;
      end = i;
    }
    if (end < 0) end = KeptTogether(LongWordEnd());
    QString line = text.mid(start_, end - start_);
    while (line.endsWith(QLatin1Char(' ')) && line.trimmed().size() > 0) line.chop(1);
    start_ = end;
    if (start_ >= text.size()) {
      ++paragraph_;
      start_ = 0;
    }
    return line;
  }

 private:
  const QString& Text() const { return paragraphs_[paragraph_]; }

  // A word wider than the whole line: as much of it as fits, at least one character.
  qsizetype LongWordEnd() {
    // The graphemes of no more than the piece known too wide, and a few characters for the
    // last one, so that a long remainder is not read whole for each of its lines.
    const QString& text = Text();
    const qsizetype rest = text.size() - start_;
    const bool whole = too_long_ >= rest - kGraphemeSlack;
    const QString piece = whole ? text.mid(start_) : text.mid(start_, too_long_ + kGraphemeSlack);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    const qsizetype first = start_ + graphemes.toNextBoundary();
    std::vector<qsizetype> ends;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= too_long_;
         next = graphemes.toNextBoundary()) {
      if (!whole && next == piece.size()) break;  // the piece's own end, maybe inside a grapheme
      ends.push_back(start_ + next);
    }
    // the last end that fits: first at the guessed one, then by halves
    std::size_t fit = 0, unfit = ends.size();
    const auto guess = std::find(ends.begin(), ends.end(), guess_);
    if (guess != ends.end()) {
      const auto k = static_cast<std::size_t>(guess - ends.begin());
      if (Fits(ends[k])) {
        fit = k + 1;
      } else {
        unfit = k;
      }
    }
    while (fit < unfit) {
      const std::size_t middle = (fit + unfit) / 2;
      if (Fits(ends[middle])) {
        fit = middle + 1;
      } else {
        unfit = middle;
      }
    }
    return fit > 0 ? ends[fit - 1] : first;
  }

  // A break inside one of the pieces kept together moves to before it, unless that is the
  // line's start.
  qsizetype KeptTogether(qsizetype end) const {
    if (keep_together_.pattern().isEmpty()) return end;
    const QString& text = Text();
    auto pieces = keep_together_.globalMatch(text, start_);
    while (pieces.hasNext()) {
      const QRegularExpressionMatch piece = pieces.next();
      if (piece.capturedStart() >= end) break;
      if (piece.capturedEnd() > end && piece.capturedStart() > start_) return piece.capturedStart();
    }
    return end;
  }

  // Whether the line from start_ to end fits, a blank at its end taking no room.
  bool Fits(qsizetype end) {
    const QString& text = Text();
    qsizetype length = end - start_;
    while (length > 0 && IsBlank(text[start_ + length - 1])) --length;
    if (length <= fitting_) return true;
    if (length >= too_long_) return false;
    // a character outside the BMP is measured whole
    if (text[start_ + length - 1].isHighSurrogate() && start_ + length < text.size()) ++length;
    if (metrics_.horizontalAdvance(text.mid(start_, length)) <= room_) {
      fitting_ = length;
      return true;
    }
    too_long_ = length;
    return false;
  }

  static constexpr qsizetype kGraphemeSlack = 16;  // characters: longer than any grapheme

  const QStringList paragraphs_;
  const QFontMetricsF metrics_;
  const qreal room_;
  const QString break_after_;
  const QRegularExpression keep_together_;
  qsizetype paragraph_ = 0;
  qsizetype start_ = 0;
  // For the line being broken: a length from start_ that fits and one that does not, and
  // where it seems to end by the characters' advances (-1: not yet seen).
  qsizetype fitting_ = 0;
  qsizetype too_long_ = 0;
  qsizetype guess_ = -1;
};

}  // namespace

void Label::SetBreakAfter(const QString& characters) {
  if (characters == break_after_) return;
  break_after_ = characters;
  UpdateElidedTip();
  update();
}

void Label::SetKeepTogether(const QRegularExpression& pieces) {
  if (pieces == keep_together_) return;
  keep_together_ = pieces;
  UpdateElidedTip();
  update();
}

void Label::SetEllipsis(bool ellipsis) {
  if (ellipsis == ellipsis_) return;
  ellipsis_ = ellipsis;
  UpdateElidedTip();
  update();
}

bool Label::Elided() const {
  if (!ellipsis_ || caption_.isEmpty()) return false;
  bool more = false;
  const QStringList lines = FirstLines(LinesReaching(height()), &more);
  return more || HeightOf(lines) > height();
}

QStringList Label::ShownLines() const {
  bool more = false;
  QStringList lines = FirstLines(LinesReaching(height()), &more);
  if (!ellipsis_) return lines;
  qsizetype whole = lines.size();
  while (whole > 0 && HeightOf(lines.first(whole)) > height()) --whole;
  if (!more && whole == lines.size()) return lines;
  lines = lines.first(whole);
  if (!lines.isEmpty()) {
    // the "…" in the place of the last line's end when that line has no room left for it
    lines.back() = QFontMetricsF(font()).elidedText(lines.back() + QChar(0x2026), Qt::ElideRight, width());
  }
  return lines;
}

// The whole caption is in the tooltip exactly while the lines shown leave some out.
void Label::UpdateElidedTip() {
  if (!ellipsis_) return;
  const QString tip = Elided() ? caption_ : QString();
  if (toolTip() != tip) setToolTip(tip);
}

void Label::resizeEvent(QResizeEvent* event) {
  Control::resizeEvent(event);
  UpdateElidedTip();
}

QStringList Label::Lines() const { return FirstLines(std::numeric_limits<qsizetype>::max(), nullptr); }

QStringList Label::FirstLines(qsizetype count, bool* more) const {
  if (cut_) {
    // each of the caption's own lines on one line, cut where the width ends
    const QFontMetricsF metrics(font());
    QStringList lines;
    for (const QString& line : DisplayText().split(QLatin1Char('\n')))
      lines.append(metrics.elidedText(line, Qt::ElideRight, width()));
    if (more != nullptr) *more = lines.size() > count;
    return lines.size() > count ? lines.first(count) : lines;
  }
  const bool same = broken_.width == width() && broken_.caption == caption_ && broken_.breakAfter == break_after_ &&
                    broken_.keepTogether == keep_together_ && broken_.font == font();
  if (!same || (!broken_.complete && broken_.lines.size() < count)) {
    LineBreaker breaker(DisplayText(), font(), width(), break_after_, keep_together_);
    QStringList lines;
    while (lines.size() < count) {
      auto line = breaker.Next();
      if (!line) break;
      lines.append(*line);
    }
    broken_ = Broken{caption_, font(), width(), break_after_, keep_together_, std::move(lines), breaker.AtEnd()};
  }
  if (more != nullptr) *more = broken_.lines.size() > count || !broken_.complete;
  return broken_.lines.size() > count ? broken_.lines.first(count) : broken_.lines;
}

qsizetype Label::LinesReaching(int room) const {
  // A line is never lower than the font's ascent and descent, less a negative leading:
  // that many lines surely reach below the room.
  const QFontMetricsF metrics(font());
  const qreal lowest = std::max<qreal>(1, metrics.height() + std::min<qreal>(0, metrics.leading()));
  return static_cast<qsizetype>(std::max(0, room) / lowest) + 1;
}

QStringList Label::LinesWithin(int room) const { return FirstLines(LinesReaching(room), nullptr); }

int Label::HeightOf(const QStringList& lines) const {
  if (caption_.isEmpty()) return 0;
  // Measured by the text layout that paints them, line spacing and all.
  const QRectF drawn = QFontMetricsF(font()).boundingRect(QRectF(0, 0, width(), std::numeric_limits<int>::max()),
                                                          Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
  return static_cast<int>(std::ceil(drawn.height()));
}

int Label::TextHeight() const { return HeightOf(Lines()); }

int Label::TextHeightWithin(int room) const {
  bool more = false;
  const QStringList lines = FirstLines(LinesReaching(room), &more);
  return more ? room : std::min(HeightOf(lines), room);
}

// Bold Song text with its Chinese characters from a real bold face, and everything in the
// places the label's own font gives it, so that lines measure, break and align as they
// always have: each line on the own font's baseline (the face is taller, and set from
// the top it would sit lower than the line it stands for and than the regular text
// beside it), each character centred in the cell the own font gives it. Only the Chinese
// characters come from the face; Latin letters, digits and punctuation stay in the own
// font, whose punctuation keeps inside the line where the face's would reach below it.
void Label::PaintInBoldFace(QPainter& painter, const QStringList& lines, const QFont& face) const {
  const QFont& own = font();
  const QFontMetricsF own_metrics(own);
  const QFontMetricsF face_metrics(face);
  const qreal dpr = painter.device()->devicePixelRatioF();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const qreal advance = own_metrics.horizontalAdvance(line);
    qreal left = 0;
    if (alignment_ == Alignment::RightJustify) left = width() - advance;
    if (alignment_ == Alignment::Center) left = (width() - advance) / 2;
    const qreal baseline = own_metrics.ascent() + own_metrics.height() * static_cast<qreal>(i);
    const auto x_of = [&](qsizetype at) { return left + own_metrics.horizontalAdvance(line.left(at)); };
    qsizetype run = 0;  // the start of the characters in the own font not yet drawn
    const auto finish_run = [&](qsizetype end) {
      if (end <= run) return;
      painter.setFont(own);
      const QString text = line.mid(run, end - run);
      painter.drawText(QPointF(x_of(run), baseline), text);
      // On a denser screen the own font's faux bold does not reach the screen: its
      // strokes there come out as thin as regular text. The run is drawn once more for
      // each whole device pixel a logical pixel spans, shifted by it, the weight the faux
      // bold gives at one device pixel per pixel.
      if (dpr > 1)
        for (int shift = 1; shift <= static_cast<int>(dpr); ++shift)
          painter.drawText(QPointF(x_of(run) + shift / dpr, baseline), text);
    };
    for (qsizetype at = 0; at < line.size();) {
      const char32_t code = line[at].isHighSurrogate() && at + 1 < line.size()
                                ? QChar::surrogateToUcs4(line[at], line[at + 1])
                                : line[at].unicode();
      const qsizetype size = QChar::requiresSurrogates(code) ? 2 : 1;
      if (QChar::script(code) == QChar::Script_Han) {
        finish_run(at);
        const QString character = line.mid(at, size);
        const qreal cell = own_metrics.horizontalAdvance(character);
        painter.setFont(face);
        painter.drawText(QPointF(x_of(at) + (cell - face_metrics.horizontalAdvance(character)) / 2, baseline),
                         character);
        run = at + size;
      }
      at += size;
    }
    finish_run(line.size());
  }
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
  // the lines the label's height shows
  const QStringList lines = ShownLines();
  if (const std::optional<QFont> face = BoldSongFace(font())) {
    PaintInBoldFace(painter, lines, *face);
    return;
  }
  QTextOption option(horizontal | Qt::AlignTop);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(QRectF(rect()), lines.join(QLatin1Char('\n')), option);
}

}  // namespace calvox::platform

#pragma once
#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/Control.h"

class QPainter;

namespace calvox::platform {

enum class Alignment { LeftJustify, RightJustify, Center };

// The form toolkit's label: a caption drawn in its fore colour, wrapped to its width,
// over its back colour when opaque or over whatever lies behind it when transparent.
// An auto-size label fits itself to its text and keeps its left and top.
class Label : public CaptionedControl {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent);
  // In a font of its own from the start, instead of the default font changed at once.
  Label(QWidget* parent, const QFont& font);

  // Transparent labels draw no background.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  Alignment TextAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);

  // The widest an auto-size label grows, in twips; 0 for no limit. A longer line is cut
  // with "…" at that width, and the label's tooltip then holds the whole caption.
  void SetMaxWidth(int twips);
  // Whether the caption is cut to the maximum width.
  bool Cut() const { return cut_; }

  bool FontBold() const { return font().bold(); }
  void SetFontBold(bool bold);
  void SetFont(const QFont& font);

  // The caption as drawn, line by line. Like the form toolkit's label, a line breaks
  // only at a blank (which stays, unseen, at the end of the line), after one of the
  // characters of SetBreakAfter and at the caption's own line breaks; a word wider than
  // the label breaks where the width ends.
  QStringList Lines() const;
  // The height in pixels of those lines as the label draws them; 0 without a caption.
  int TextHeight() const;
  // The first of those lines, at least all that begin within `room` pixels from the top:
  // all that a label of that height shows, without breaking the rest of a long text.
  QStringList LinesWithin(int room) const;
  // TextHeight(), or `room` when the text is taller, at the cost of LinesWithin(room).
  int TextHeightWithin(int room) const;

  // Characters after which a line may break as after a blank, the character staying at
  // the end of the line (a full-width colon, for a line that reads "heading：text").
  void SetBreakAfter(const QString& characters);
  // Pieces of text (dates, numbers) that a word wider than the label is not broken inside:
  // the break moves to before the piece, unless the piece begins the line.
  void SetKeepTogether(const QRegularExpression& pieces);

  // Whole lines only, as many as the label's height holds. When the caption goes on past
  // them, the last one shown ends with "…", and the tooltip holds the whole caption.
  void SetEllipsis(bool ellipsis);
  // Whether the caption goes on past the lines shown.
  bool Elided() const;
  // The lines as painted: all of them, or those the height holds, the last with its "…".
  QStringList ShownLines() const;

 protected:
  void CaptionChanged() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitToText();
  void UpdateElidedTip();
  void FitHeldText();
  void PaintInBoldFace(QPainter& painter, const QStringList& lines, const QFont& face) const;
  QString DisplayText() const;
  int HeightOf(const QStringList& lines) const;
  QStringList FirstLines(qsizetype count, bool* more) const;
  qsizetype LinesReaching(int room) const;

  // The lines last broken and what they were broken for: measuring a label and painting it
  // ask for the same lines, which are the dearest part of either.
  struct Broken {
    QString caption;
    QFont font;
    int width = -1;
    QString breakAfter;
    QRegularExpression keepTogether;
    QStringList lines;      // the first lines of the caption
    bool complete = false;  // all of them
  };
  mutable Broken broken_;

  bool transparent_ = false;
  Alignment alignment_ = Alignment::LeftJustify;
  bool auto_size_ = false;
  int max_width_ = 0;  // pixels, 0 for none
  bool cut_ = false;
  bool fit_held_ = false;  // a fit that waits for the font queries
  QString break_after_;
  QRegularExpression keep_together_;
  bool ellipsis_ = false;
};

}  // namespace calvox::platform

#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

#include "platform/Control.h"

namespace calvox::platform {

enum class Alignment { LeftJustify, RightJustify, Center };

// The form toolkit's label: a caption drawn in its fore colour, wrapped to its width,
// over its back colour when opaque or over whatever lies behind it when transparent.
// An auto-size label fits itself to its text and keeps its left and top.
class Label : public Control {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& color);
  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& color);

  // Transparent labels draw no background.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  Alignment TextAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);

  bool FontBold() const { return font().bold(); }
  void SetFontBold(bool bold);
  void SetFont(const QFont& font);

  // The caption as drawn, line by line. Like the form toolkit's label, a line breaks
  // only at a blank (which stays, unseen, at the end of the line) and at the caption's
  // own line breaks; a word wider than the label breaks where the width ends.
  QStringList Lines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FitToText();
  QString DisplayText() const;

  QString caption_;
  QColor fore_;
  QColor back_;
  bool transparent_ = false;
  Alignment alignment_ = Alignment::LeftJustify;
  bool auto_size_ = false;
};

}  // namespace calvox::platform

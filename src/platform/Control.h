#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

#include "platform/TwipsGeometry.h"

namespace calvox::platform {

// What every child control of a form shares: twips geometry, its own visibility flag,
// a tooltip, and the form toolkit's mouse events with positions in twips relative to
// the control. A control takes the mouse events over it; they do not fall through to
// the form behind it, whether or not anything listens.
class Control : public QWidget, public TwipsGeometry {
  Q_OBJECT
 public:
  explicit Control(QWidget* parent);

  // The control's own flag, independent of whether its window is shown yet.
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool visible) { setVisible(visible); }

  QString ToolTipText() const { return toolTip(); }
  void SetToolTipText(const QString& text) { setToolTip(text); }

 signals:
  // Left button pressed and released over the control.
  void Click();
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);

 protected:
  // Sets a property the control draws, and repaints only when it changed.
  template <typename T>
  void SetDrawn(T& property, const T& value) {
    if (property == value) return;
    property = value;
    update();
  }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool left_pressed_ = false;
};

// A control that draws a caption in its fore colour over its back colour (a label, a
// frame). The fore colour starts as the desktop's window text, the back colour as given.
class CaptionedControl : public Control {
  Q_OBJECT
 public:
  CaptionedControl(QWidget* parent, const QColor& back);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& color) { SetDrawn(fore_, color); }
  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& color) { SetDrawn(back_, color); }

 protected:
  // After the caption has changed, before the control repaints.
  virtual void CaptionChanged() {}

  QString caption_;
  QColor fore_;
  QColor back_;
};

}  // namespace calvox::platform

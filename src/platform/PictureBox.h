#pragma once
#include <QColor>
#include <QPixmap>
#include <functional>

#include "platform/DeferredPicture.h"

#include "platform/Control.h"

namespace calvox::platform {

// The form toolkit's picture box: an opaque box in its back colour with a picture at
// its top-left corner. It can take the keyboard focus.
class PictureBox : public Control {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);

  const QPixmap& Picture() const { return picture_.Get(); }
  void SetPicture(const QPixmap& picture);
  // A picture read when it is first asked for or drawn (see DeferredPicture).
  void SetPicture(std::function<QPixmap()> read);

  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& color);

  // Gives the box the keyboard focus. Fails, changing nothing, while its window or the
  // box itself is not shown: the caller treats that as a failing step.
  [[nodiscard]] bool SetFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DeferredPicture picture_;
  QColor back_;
};

}  // namespace calvox::platform

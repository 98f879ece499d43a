#pragma once
#include <QColor>
#include <QRect>
#include <QString>

#include "platform/Control.h"

namespace calvox::platform {

// The form toolkit's frame: an etched border with its caption set into the top edge,
// filled with its back colour. Its children are placed relative to its top-left corner.
class Frame : public CaptionedControl {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent);

  // The area inside the etched border, in pixels: what a child may draw on without
  // touching the border.
  QRect Inside() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace calvox::platform

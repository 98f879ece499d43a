#pragma once
#include <QPixmap>
#include <QString>
#include <functional>

#include "platform/DeferredPicture.h"

#include "platform/Control.h"

namespace calvox::platform {

// The form toolkit's image control: shows its picture at the top-left corner, or
// stretched over the whole control, and nothing where it has none, so the window
// surface behind it shows through. The tag is a free text for the program's own marks.
class Image : public Control {
  Q_OBJECT
 public:
  explicit Image(QWidget* parent);

  const QPixmap& Picture() const { return picture_.Get(); }
  void SetPicture(const QPixmap& picture);
  // A picture read when it is first asked for or drawn, not now: a hidden store of
  // pictures, of which the window shows one at a time, costs nothing until then.
  void SetPicture(std::function<QPixmap()> read);
  // A picture still to be read counts as one.
  bool HasPicture() const { return picture_.Has(); }

  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DeferredPicture picture_;
  bool stretch_ = false;
  QString tag_;
};

}  // namespace calvox::platform

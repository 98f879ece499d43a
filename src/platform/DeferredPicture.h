#pragma once
#include <QPixmap>
#include <functional>
#include <utility>

namespace calvox::platform {

// A control's picture, given outright or as the way to read it: then read the first time
// it is asked for (to be drawn, or by the program), so that a picture read ahead on
// another thread, or one of a hidden store, holds up nothing before that.
class DeferredPicture {
 public:
  const QPixmap& Get() const {
    if (read_) {
      picture_ = read_();
      read_ = nullptr;
    }
    return picture_;
  }
  // Whether the picture changed: the same one given again changes nothing.
  bool Set(const QPixmap& picture) {
    const bool unread = static_cast<bool>(read_);
    read_ = nullptr;
    if (!unread && picture.cacheKey() == picture_.cacheKey()) return false;
    picture_ = picture;
    return true;
  }
  void Set(std::function<QPixmap()> read) {
    read_ = std::move(read);
    picture_ = QPixmap();
  }
  // A picture still to be read counts as one.
  bool Has() const { return read_ || !picture_.isNull(); }

 private:
  mutable QPixmap picture_;
  mutable std::function<QPixmap()> read_;
};

}  // namespace calvox::platform

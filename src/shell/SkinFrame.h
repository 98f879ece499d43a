#pragma once
#include <QObject>
#include <QRegion>

#include "shell/WindowPosition.h"

namespace calvox::platform {
class Image;
}
namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// The window's own frame: painted from the skin on every resize, cut to a shape with
// rounded corners, dragged by its title bar and most labels, with close and minimise
// images that look like buttons. Lives as long as the window it is attached to.
class SkinFrame : public QObject {
  Q_OBJECT
 public:
  SkinFrame(view::frmMain& form, const StartPlace& place);

  // Every resize: places the frame's controls, paints the skin, the icon and the
  // caption, sets the shape and moves the window to its start place. A step that
  // cannot run (moving a minimised window) is skipped.
  void PaintFrame();
  // The skin's slices, the icon and the caption drawn into the form's surface.
  void PaintSkin();
  // Sets the window's shape for its current size.
  void RMe();

 private:
  void ConnectDrag();
  void ConnectButtonLooks();
  void ShowHover(platform::Image& button, const platform::Image& hover);
  void ClearHover();

  view::frmMain& form_;
  const StartPlace& place_;
  bool placed_ = false;  // moved to the start place once
};

// The shape for a window of w x h pixels: two rectangles leaving 5-pixel notches at
// the corners and four ellipses rounding them. With a ratio, w and h are device pixels
// and the notches and ellipses are `ratio` times as large.
QRegion WindowShape(int w, int h, double ratio = 1.0);

}  // namespace calvox::shell

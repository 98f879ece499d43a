#pragma once
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace calvox::platform {

// A top-level window of the form toolkit without system frame. Place and size are in
// twips of the screen. What the program paints onto its surface (PaintPicture, Print)
// goes into a backing image that stays, repaint after repaint, until the next resize
// starts a fresh white surface. Resize() is raised for every change of size and for
// every change between minimised and normal; Unload() once for every close. While the
// font queries are held (HoldFontQueries), Print draws nothing; the form releases them at
// its first expose, before its first paint, fits its auto-size labels and starts a fresh
// surface with a Resize(), so that its owner paints it whole.
class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top);
  // Where the window is to be made, before it is first shown: it is then mapped there,
  // instead of being made elsewhere and moved, which X answers with a configure event that
  // costs the toolkit four round trips before the window is drawn. The form has no frame:
  // its corner is the window's.
  void PlaceBeforeShown(int left, int top);
  // Whether drawing into the surface waits, as it does at start-up until the window is
  // first exposed; the form then raises Resize again, and what is drawn on it is drawn then.
  static bool DrawingHeld();
  void SetSize(int width, int height);

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  bool Minimized() const { return isMinimized(); }

  // Copies the source rectangle of the picture, stretched, onto the destination
  // rectangle of the surface; both in twips.
  void PaintPicture(const QPixmap& picture, const QRectF& destination, const QRectF& source);
  // The same in device pixels of the picture and of the surface: where the rectangles
  // have the same size the pixels are copied as they are.
  void PaintDevicePixels(const QPixmap& picture, const QRect& destination, const QRect& source);
  // Device pixels per pixel of the surface.
  qreal SurfaceRatio() const { return surface_.devicePixelRatio(); }
  // Prints a line of text in the form's font with its top-left corner at (x, y) twips.
  void Print(int x, int y, const QString& text, const QColor& color);
  const QImage& Surface() const { return surface_; }

  // The window's shape in pixels; the outside is neither drawn nor takes the mouse.
  void SetRegion(const QRegion& region);
  // The shape again, in device pixels, for a screen of more than one device pixel per
  // pixel: finer than `region` scaled up (a rounded corner stays round, not a staircase
  // of 2 x 2 blocks). Set as it is on X; elsewhere the shape in pixels holds.
  void SetDeviceRegion(const QRegion& device_region);
  QRegion Region() const { return mask(); }

  // Called on a button press: moves the window with the mouse until the button is
  // released, like a press on a system title bar, once the mouse has moved the desktop's
  // drag distance with the button held. A press and release without that move (a tap) is
  // a click and leaves the window where it is. Uses the window system's own move where it
  // offers one and follows the mouse itself otherwise.
  // On Wayland only the compositor can move the window, and most move it from where the
  // mouse is when asked, not from the press: the move is asked for at the first movement
  // with the button held, for any button.
  // `pressed_at` is where the button went down, on the screen, in pixels.
  void DragWindow(Qt::MouseButton button, QPoint pressed_at);
  // A press that may still become a drag.
  bool DragPending() const { return pending_drag_; }
  bool Dragging() const { return manual_drag_; }
  // The compositor is moving the window and its release has not been seen yet.
  bool SystemMoving() const { return system_move_; }

 signals:
  void Resize();
  void Unload();
  // The mouse over the bare window surface, positions in twips.
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FreshSurface();
  // Whether there is a surface to draw on, made now if the form has none yet.
  bool HasSurface();
  // Whether a drawing asked for now waits for the font queries.
  bool HoldDrawing();
  void ApplyDeviceRegion();
  void BeginDrag(QPoint mouse);
  void EndManualDrag();
  void WatchMouse(bool watch);
  void ReleaseHeldFonts();
  bool AfterSystemMove(QObject* watched, QEvent* event);

  QImage surface_;
  QRegion device_region_;
  // Drawing asked for while the font queries are held: the surface is drawn once, when they
  // are released at the first expose, before anything of it is shown.
  bool drawing_held_ = false;
  bool pending_drag_ = false;
  Qt::MouseButton drag_button_ = Qt::NoButton;
  QPoint pressed_at_;  // where the pending drag's button went down, on the screen
  bool manual_drag_ = false;
  QPoint drag_offset_;               // mouse position minus window position, in pixels
  bool system_move_ = false;         // on Wayland, from the move's start to the next mouse event
  bool ending_system_move_ = false;  // the release that ends it is on its way to the controls
};

}  // namespace calvox::platform

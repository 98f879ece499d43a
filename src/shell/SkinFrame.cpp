#include "shell/SkinFrame.h"

#include <cmath>
#include <utility>

#include "platform/Twips.h"
#include "shell/Commands.h"
#include "view/MainLayout.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/frmMain.h"

namespace calvox::shell {
namespace {

// Regions are given as left, top, right, bottom with right and bottom outside.
QRegion Rect(int left, int top, int right, int bottom) { return QRegion(left, top, right - left, bottom - top); }
QRegion Ellipse(int left, int top, int right, int bottom) {
  return QRegion(left, top, right - left, bottom - top, QRegion::Ellipse);
}

const QString kHoverMark = QStringLiteral("1");

// A run of pixels along one side of the skin or of the window, in twips: `start` from
// the near edge (left or top), or from the far edge when `from_far`, and `length` long.
struct Run {
  double start;
  double length;
  bool from_far = false;

  // first device pixel and count, on a side of `total` device pixels
  std::pair<int, int> On(int total, double ratio) const {
    const auto device = [ratio](double twips) {
      return static_cast<int>(std::lround(twips * ratio / platform::TwipsPerPixel));
    };
    return {from_far ? total - device(start) : device(start), device(length)};
  }
};

struct Area {
  Run x, y;

  QRect On(QSize total, double ratio) const {
    const auto [left, width] = x.On(total.width(), ratio);
    const auto [top, height] = y.On(total.height(), ratio);
    return {left, top, width, height};
  }
};

struct Slice {
  Area source, destination;
};

}  // namespace

QRegion WindowShape(int w, int h, double ratio) {
  const auto d = [ratio](int pixels) { return static_cast<int>(std::lround(pixels * ratio)); };
  QRegion shape = Rect(0, d(5), w, h - d(5));
  shape += Rect(d(5), 0, w - d(5), h);
  shape += Ellipse(-d(2), 0, d(15), d(35));
  shape += Ellipse(w - d(15), 0, w + d(2), d(20));
  shape += Ellipse(-d(1), h - d(20), d(10), h);
  shape += Ellipse(w - d(20), h - d(40), w + d(3), h + d(4));
  return shape;
}

SkinFrame::SkinFrame(view::frmMain& form, const StartPlace& place) : QObject(&form), form_(form), place_(place) {
  connect(&form_, &platform::Form::Resize, this, &SkinFrame::PaintFrame);
  ConnectDrag();
  ConnectButtonLooks();
}

void SkinFrame::PaintFrame() {
  const int W = form_.Width();
  const int H = form_.Height();

  // the status lines
  using namespace view::layout;
  form_.LbBL()->Move(kStatusSideGap, H - form_.LbBL()->Height() - kStatusBottomGap);
  form_.LbBL()->SetForeColor(view::palette::ToQColor(view::palette::kOnSkin));
  form_.LbBR()->Move(W - form_.LbBR()->Width() - kStatusSideGap, H - form_.LbBR()->Height() - kStatusBottomGap);
  form_.LbBR()->SetForeColor(view::palette::ToQColor(view::palette::kOnSkin));

  // the title bar's drag area and buttons
  form_.IMBar()->SetWidth(W - kTitleBarRightGap);
  form_.Immin()->Move(W - kMinFromRight, kTitleButtonTop);
  form_.Imclose()->Move(W - kCloseFromRight, kTitleButtonTop);

  // Before the window's first expose the form holds its drawing and raises this again then:
  // the skin's pictures are not asked for twice.
  if (!form_.DrawingHeld()) PaintSkin();

  // the shape
  RMe();

  // To the start place once, when the window is first laid out. A restore after a
  // minimise is a resize as well, and the window comes back where the user left it.
  if (!form_.Minimized() && !placed_) {
    form_.Move(place_.StartLeft, place_.StartTop);
    placed_ = true;
  }
  // A look the pointer left while the window was minimised, or left beside it, goes.
  ClearHover();
}

void SkinFrame::PaintSkin() {
  const int W = form_.Width();
  const int H = form_.Height();
  // The skin, slice by slice, in device pixels: a corner is copied pixel for pixel at
  // every scale, from the skin drawn for the screen, and only the bars and edges between
  // the corners are stretched (they are uniform along the stretch). Later slices paint
  // over earlier ones.
  const QPixmap& skin = form_.Pmain()->Picture();
  const double ratio = form_.SurfaceRatio();
  const QSize window(form_.Surface().width(), form_.Surface().height());
  const QSize picture(skin.width(), skin.height());
  const Slice slices[] = {
      {{{420, 120}, {0, 600}}, {{420, double(W)}, {0, 600}}},                  // title bar middle
      {{{420, 120}, {600, 600, true}}, {{420, double(W)}, {600, 600, true}}},  // bottom bar middle
      {{{0, 200}, {880, 40}}, {{0, 200}, {0, double(H)}}},                     // left edge
      {{{200, 200, true}, {880, 40}}, {{200, 200, true}, {0, double(H)}}},     // right edge
      {{{0, 450}, {0, 600}}, {{0, 450}, {0, 600}}},                            // top-left corner
      {{{0, 450}, {600, 600, true}}, {{0, 450}, {600, 600, true}}},            // bottom-left corner
      {{{1665, 1665, true}, {0, 435}}, {{1665, 1665, true}, {0, 435}}},        // top-right corner, drawn buttons
      {{{1665, 1665, true}, {525, 525, true}}, {{1665, 1665, true}, {525, 525, true}}},  // bottom-right corner
  };
  for (const Slice& slice : slices)
    form_.PaintDevicePixels(skin, slice.destination.On(window, ratio), slice.source.On(picture, ratio));

  // icon and caption
  const QPixmap& icon = form_.Imico()->Picture();
  const Area icon_place{{100, 240}, {80, 240}};
  form_.PaintDevicePixels(icon, icon_place.On(window, ratio), icon.rect());
  form_.Print(420, 100, form_.Caption(), view::palette::ToQColor(view::palette::kOnSkin));
}

void SkinFrame::RMe() {
  const int w = static_cast<int>(std::lround(form_.Width() / double(platform::TwipsPerPixel)));
  const int h = static_cast<int>(std::lround(form_.Height() / double(platform::TwipsPerPixel)));
  // the corner ellipses reach past the edges; the window ends at its edges
  form_.SetRegion(WindowShape(w, h) & QRegion(0, 0, w, h));
  const double ratio = form_.devicePixelRatioF();
  if (ratio != 1.0) {
    const int device_w = static_cast<int>(std::lround(w * ratio));
    const int device_h = static_cast<int>(std::lround(h * ratio));
    form_.SetDeviceRegion(WindowShape(device_w, device_h, ratio) & QRegion(0, 0, device_w, device_h));
  }
}

void SkinFrame::ConnectDrag() {
  // where the press was, on the screen
  const auto at = [](const QWidget& where, int x, int y) {
    return where.mapToGlobal(QPoint(platform::ToPixels(x), platform::ToPixels(y)));
  };
  connect(&form_, &platform::Form::MouseDown, this, [this, at](Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) form_.DragWindow(button, at(form_, x, y));
  });
  connect(form_.IMBar(), &platform::Control::MouseDown, this, [this, at](Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) form_.DragWindow(button, at(*form_.IMBar(), x, y));
  });

  std::vector<platform::Control*> any_button = {form_.Frame1(),  form_.Label3(),  form_.Label4(),  form_.Label5(),
                                                form_.Label6(),  form_.Label7(),  form_.Label8(),  form_.Label9(),
                                                form_.Label11(), form_.Label12(), form_.Label13(), form_.Label14(),
                                                form_.lbldate(), form_.lblday()};
  for (auto* image : form_.Image1()) any_button.push_back(image);
  for (auto* image : form_.Image2()) any_button.push_back(image);
  for (auto* label : form_.Label1()) any_button.push_back(label);
  for (platform::Control* control : any_button)
    connect(control, &platform::Control::MouseDown, this, [this, at, control](Qt::MouseButton button, int x, int y) {
      form_.DragWindow(button, at(*control, x, y));
    });
}

void SkinFrame::ShowHover(platform::Image& button, const platform::Image& hover) {
  if (!button.Tag().isEmpty()) return;
  // × and – lie side by side: the pointer goes from one to the other without crossing the
  // title bar, and only the one it is over is lit.
  ClearHover();
  button.SetPicture(hover.Picture());
  button.SetTag(kHoverMark);
}

void SkinFrame::ClearHover() {
  for (platform::Image* button : {form_.Imclose(), form_.Immin()}) {
    if (button->Tag().isEmpty()) continue;
    button->SetPicture(QPixmap());
    button->SetTag(QString());
  }
}

void SkinFrame::ConnectButtonLooks() {
  struct Look {
    platform::Image* button;
    platform::Image* hover;
    platform::Image* pressed;
  };
  for (const Look look : {Look{form_.Imclose(), form_.ImClose1(), form_.ImClose2()},
                          Look{form_.Immin(), form_.ImMin1(), form_.ImMin2()}}) {
    connect(look.button, &platform::Control::MouseMove, this,
            [this, look](Qt::MouseButtons, int, int) { ShowHover(*look.button, *look.hover); });
    connect(look.button, &platform::Control::MouseDown, this,
            [look](Qt::MouseButton, int, int) { look.button->SetPicture(look.pressed->Picture()); });
    connect(look.button, &platform::Control::MouseUp, this, [look](Qt::MouseButton, int, int) {
      look.button->SetPicture(QPixmap());
      look.button->SetTag(QString());
    });
  }
  connect(&form_, &platform::Form::MouseMove, this, [this](Qt::MouseButtons, int, int) { ClearHover(); });
  connect(form_.IMBar(), &platform::Control::MouseMove, this, [this](Qt::MouseButtons, int, int) { ClearHover(); });

  connect(form_.Immin(), &platform::Control::Click, &form_, [this] { form_.showMinimized(); });
  connect(form_.Imclose(), &platform::Control::Click, &form_, [this] { ConfirmExit(form_); });
}

}  // namespace calvox::shell

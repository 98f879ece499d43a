#include "shell/SkinFrame.h"

#include <cmath>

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


}  // namespace

QRegion WindowShape(int w, int h) {
  QRegion shape = Rect(0, 5, w, h - 5);
  shape += Rect(5, 0, w - 5, h);
  shape += Ellipse(-2, 0, 15, 35);
  shape += Ellipse(w - 15, 0, w + 2, 20);
  shape += Ellipse(-1, h - 20, 10, h);
  shape += Ellipse(w - 20, h - 40, w + 3, h + 4);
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
  form_.LbBL->Move(kStatusSideGap, H - form_.LbBL->Height() - kStatusBottomGap);
  form_.LbBL->SetForeColor(view::palette::ToQColor(view::palette::kOnSkin));
  form_.LbBR->Move(W - form_.LbBR->Width() - kStatusSideGap, H - form_.LbBR->Height() - kStatusBottomGap);
  form_.LbBR->SetForeColor(view::palette::ToQColor(view::palette::kOnSkin));

  // the title bar's drag area and buttons
  form_.IMBar->SetWidth(W - kTitleBarRightGap);
  form_.Immin->Move(W - kMinFromRight, kTitleButtonTop);
  form_.Imclose->Move(W - kCloseFromRight, kTitleButtonTop);

  // the skin, slice by slice; later slices paint over earlier ones
  const QPixmap& skin = form_.Pmain->Picture();
  const double pw = platform::ToTwips(skin.width());
  const double ph = platform::ToTwips(skin.height());
  struct Slice {
    QRectF source, destination;
  };
  const Slice slices[] = {
      {{420, 0, 120, 600}, {420, 0, double(W), 600}},                   // title bar middle
      {{420, ph - 600, 120, 600}, {420, H - 600.0, double(W), 600}},     // bottom bar middle
      {{0, 880, 200, 40}, {0, 0, 200, double(H)}},                       // left edge
      {{pw - 200, 880, 200, 40}, {W - 200.0, 0, 200, double(H)}},        // right edge
      {{0, 0, 450, 600}, {0, 0, 450, 600}},                              // top-left corner
      {{0, ph - 600, 450, 600}, {0, H - 600.0, 450, 600}},               // bottom-left corner
      {{pw - 1665, 0, 1665, 435}, {W - 1665.0, 0, 1665, 435}},           // top-right corner, drawn buttons
      {{pw - 1665, ph - 525, 1665, 525}, {W - 1665.0, H - 525.0, 1665, 525}},  // bottom-right corner
  };
  for (const Slice& slice : slices) form_.PaintPicture(skin, slice.destination, slice.source);

  // icon and caption
  const QPixmap& icon = form_.Imico->Picture();
  form_.PaintPicture(icon, {100, 80, 240, 240},
                     {0, 0, double(platform::ToTwips(icon.width())), double(platform::ToTwips(icon.height()))});
  form_.Print(420, 100, form_.Caption(), view::palette::ToQColor(view::palette::kOnSkin));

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

void SkinFrame::RMe() {
  const int w = static_cast<int>(std::lround(form_.Width() / double(platform::TwipsPerPixel)));
  const int h = static_cast<int>(std::lround(form_.Height() / double(platform::TwipsPerPixel)));
  // the corner ellipses reach past the edges; the window ends at its edges
  form_.SetRegion(WindowShape(w, h) & QRegion(0, 0, w, h));
}

void SkinFrame::ConnectDrag() {
  // where the press was, on the screen
  const auto at = [](const QWidget& where, int x, int y) {
    return where.mapToGlobal(QPoint(platform::ToPixels(x), platform::ToPixels(y)));
  };
  connect(&form_, &platform::Form::MouseDown, this, [this, at](Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) form_.DragWindow(button, at(form_, x, y));
  });
  connect(form_.IMBar, &platform::Control::MouseDown, this, [this, at](Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) form_.DragWindow(button, at(*form_.IMBar, x, y));
  });

  std::vector<platform::Control*> any_button = {
      form_.Frame1, form_.Label3,  form_.Label4,  form_.Label5,  form_.Label6,  form_.Label7,  form_.Label8,
      form_.Label9, form_.Label11, form_.Label12, form_.Label13, form_.Label14, form_.lbldate, form_.lblday};
  for (auto* image : form_.Image1) any_button.push_back(image);
  for (auto* image : form_.Image2) any_button.push_back(image);
  for (auto* label : form_.Label1) any_button.push_back(label);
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
  for (platform::Image* button : {form_.Imclose, form_.Immin}) {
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
  for (const Look look : {Look{form_.Imclose, form_.ImClose1, form_.ImClose2},
                          Look{form_.Immin, form_.ImMin1, form_.ImMin2}}) {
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
  connect(form_.IMBar, &platform::Control::MouseMove, this, [this](Qt::MouseButtons, int, int) { ClearHover(); });

  connect(form_.Immin, &platform::Control::Click, &form_, [this] { form_.showMinimized(); });
  connect(form_.Imclose, &platform::Control::Click, &form_, [this] { ConfirmExit(form_); });
}

}  // namespace calvox::shell

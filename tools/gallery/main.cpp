// The XPButton gallery: shows the button as a designer sees it, every look in every
// outline and state, and pictures in each alignment and size.
//   calvox-gallery                 opens the sheet (design mode: messages and
//                                  ResetDefaultColors can be tried on the live row)
//   calvox-gallery --save FILE     writes the whole sheet as one PNG and exits
#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <string_view>
#include <QVBoxLayout>

#include "controls/FormHost.h"
#include "controls/XPButton.h"

using namespace calvox::controls;

namespace {

const char* const kLooks[] = {"0 Classic", "1 DoubleBevel", "2 RoundedBlue", "3 Lavender",
                              "4 Thin",    "5 FlatHover",   "6 LightFrame",  "7 BlackRim"};
const char* const kShapes[] = {"rectangle", "slant left", "slant right", "slant both",
                               "oval",      "oval still", "oval rimmed"};
const char* const kStates[] = {"normal", "hover", "pressed", "default", "disabled", "checked"};
const char* const kPictureAligns[] = {"left edge",        "left of caption", "right edge",
                                      "right of caption", "top centre",      "bottom centre"};
const char* const kPictureSizes[] = {"16", "24", "32", "stretch", "fit"};

// A small calendar page, drawn here: an icon with a mask.
QImage CalendarIcon() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(120, 30, 30));
  p.setBrush(Qt::white);
  p.drawRect(3, 5, 25, 24);
  p.fillRect(4, 6, 24, 7, QColor(200, 40, 40));
  p.setPen(QColor(60, 60, 60));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) p.fillRect(7 + c * 5, 16 + r * 4, 3, 2, QColor(60, 60, 60));
  p.fillRect(9, 2, 3, 6, QColor(80, 80, 80));
  p.fillRect(20, 2, 3, 6, QColor(80, 80, 80));
  return img;
}

// A bitmap whose magenta background (its top-left colour) is transparent.
QImage StarBitmap() {
  QImage img(24, 24, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 180, 0));
  const QPointF star[] = {{12, 1}, {15, 9}, {23, 9}, {17, 14}, {19, 22}, {12, 17}, {5, 22}, {7, 14}, {1, 9}, {9, 9}};
  p.drawPolygon(star, 10);
  return img;
}

XPButton* MakeButton(QWidget* parent, const QString& caption, int look, int shape) {
  auto* b = new XPButton(parent);
  if (auto* host = dynamic_cast<FormHost*>(&b->Host())) host->SetUserMode(false);
  b->resize(shape >= ShapeSlantLeft && shape <= ShapeSlantBoth ? 96 : 88, 27);
  b->SetCaption(caption);
  b->SetButtonStyle(look);
  b->SetButtonShape(shape);
  return b;
}

void ApplyState(XPButton* b, int state) {
  switch (state) {
    case 1: b->PreviewState(Hovering, true, false); break;
    case 2: b->PreviewState(Pressed | Hovering, true, true); break;
    case 3: b->PreviewState(ShownAsDefault, false, false); break;
    case 4: b->SetEnabled(false); break;
    case 5:
      b->SetMode(ModeCheckBox);
      b->SetValue(true);
      break;
    default: break;
  }
}

QLabel* Label(const QString& text, QWidget* parent, bool bold = false) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(bold);
  l->setFont(f);
  return l;
}

QWidget* BuildSheet() {
  auto* sheet = new QWidget;
  sheet->setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(sheet);

  // looks x outlines x states, two looks side by side
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  constexpr int kBlockColumns = 1 + 6 + 1;  // outline label, six states, gap
  for (int look = 0; look < 8; ++look) {
    const int band = look / 2, side = look % 2;
    const int row0 = band * 9, col0 = side * kBlockColumns;
    grid->addWidget(Label(QStringLiteral("Look %1").arg(QLatin1String(kLooks[look])), sheet, true), row0, col0, 1, 3);
    for (int s = 0; s < 6; ++s) grid->addWidget(Label(QLatin1String(kStates[s]), sheet), row0 + 1, col0 + 1 + s);
    for (int shape = 0; shape <= 6; ++shape) {
      grid->addWidget(Label(QLatin1String(kShapes[shape]), sheet), row0 + 2 + shape, col0);
      for (int s = 0; s < 6; ++s) {
        XPButton* b = MakeButton(sheet, QStringLiteral("程序&主页"), look, shape);
        b->setFixedSize(b->size());
        ApplyState(b, s);
        grid->addWidget(b, row0 + 2 + shape, col0 + 1 + s);
      }
    }
    if (side == 0) grid->setColumnMinimumWidth(col0 + kBlockColumns - 1, 24);
  }
  outer->addLayout(grid);

  // pictures: each alignment in each size, in look 2 and look 0
  outer->addWidget(
      Label(QStringLiteral("Pictures (icon in look 2, transparent bitmap in look 0; each size enabled, then disabled)"),
            sheet, true));
  auto* pics = new QGridLayout;
  pics->setHorizontalSpacing(6);
  pics->setVerticalSpacing(4);
  const calvox::platform::gdi::Picture icon =
      calvox::platform::gdi::Picture::FromImage(CalendarIcon(), calvox::platform::gdi::Picture::kIcon);
  const calvox::platform::gdi::Picture bitmap =
      calvox::platform::gdi::Picture::FromImage(StarBitmap(), calvox::platform::gdi::Picture::kBitmap);
  for (int size = 0; size < 5; ++size)
    pics->addWidget(Label(QLatin1String(kPictureSizes[size]) + QStringLiteral(" (enabled, disabled)"), sheet), 0,
                    1 + size * 2, 1, 2);
  for (int row = 0; row < 12; ++row) {
    const int align = row % 6;
    const bool bitmapRow = row >= 6;
    pics->addWidget(
        Label(QLatin1String(kPictureAligns[align]) + (bitmapRow ? QStringLiteral(" (bitmap)") : QString()), sheet),
        1 + row, 0);
    for (int size = 0; size < 5; ++size) {
      for (int disabled = 0; disabled < 2; ++disabled) {
        XPButton* b =
            MakeButton(sheet, QStringLiteral("Caption"), bitmapRow ? StyleClassic : StyleRoundedBlue, ShapeRectangle);
        b->setFixedSize(align >= PictureTopCenter ? QSize(100, 64) : QSize(130, 44));
        b->SetPicture(bitmapRow ? bitmap : icon);
        b->SetPictureSize(size);
        b->SetPictureAlign(align);
        if (disabled) b->SetEnabled(false);
        pics->addWidget(b, 1 + row, 1 + size * 2 + disabled);
      }
    }
  }
  outer->addLayout(pics);

  // caption effects and gradients
  outer->addWidget(Label(QStringLiteral("Caption effects, gradients, alignment, multi-line"), sheet, true));
  auto* extras = new QHBoxLayout;
  for (int style = 0; style < 3; ++style) {
    XPButton* b = MakeButton(sheet, QStringLiteral("Effect %1").arg(style), StyleClassic, ShapeRectangle);
    b->setFixedSize(100, 30);
    b->SetBackColor(0x00C08040);
    b->SetCaptionStyle(style);
    extras->addWidget(b);
  }
  for (int mode = 1; mode <= 4; ++mode) {
    XPButton* b = MakeButton(sheet, QStringLiteral("Gradient %1").arg(mode),
                             mode % 2 ? StyleRoundedBlue : StyleBlackRim, ShapeRectangle);
    b->setFixedSize(100, 30);
    b->SetGradientColor(0x00FF8000);
    b->SetGradientMode(mode);
    extras->addWidget(b);
  }
  for (int align = 0; align < 3; ++align) {
    XPButton* b = MakeButton(sheet, QStringLiteral("Line one||line two"), StyleLightFrame, ShapeRectangle);
    b->setFixedSize(110, 44);
    b->SetCaptionAlign(align);
    extras->addWidget(b);
  }
  extras->addStretch();
  outer->addLayout(extras);
  return sheet;
}

QWidget* BuildLiveRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->addWidget(new QLabel(QStringLiteral("Live (design mode):")));
  XPButton* first = nullptr;
  for (int look = 0; look < 8; ++look) {
    XPButton* b = MakeButton(row, QStringLiteral("Look &%1").arg(look), look, ShapeRectangle);
    b->setFixedSize(88, 27);
    layout->addWidget(b);
    if (!first) first = b;
  }
  auto* reset = new QPushButton(QStringLiteral("ResetDefaultColors on the first"));
  QObject::connect(reset, &QPushButton::clicked, first, [first] {
    first->SetBackColor(0x000080FF);
    first->SetResetDefaultColors(true);
  });
  layout->addWidget(reset);
  auto* value = new QPushButton(QStringLiteral("Value = True on a command button"));
  QObject::connect(value, &QPushButton::clicked, first, [first] { first->SetValue(true); });
  layout->addWidget(value);
  layout->addStretch();
  return row;
}

// Whether the arguments ask for something that needs no screen: the help or a saved sheet.
bool WantsNoScreen(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--save" || arg.starts_with("--save=") || arg == "--help" || arg == "-h" || arg == "-?" ||
        arg == "--help-all")
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The help and the saved sheet draw nothing on a screen: they run on Qt's offscreen
  // platform, so that they work without a display (a choice of QT_QPA_PLATFORM wins).
  if (WantsNoScreen(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Calvox"));
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Write the sheet as a PNG and exit."),
                          QStringLiteral("file"));
  parser.addOption(save);
  parser.process(app);

  QWidget* sheet = BuildSheet();
  if (parser.isSet(save)) {
    sheet->adjustSize();
    sheet->setAttribute(Qt::WA_DontShowOnScreen);
    sheet->show();
    QApplication::processEvents();
    const bool ok = sheet->grab().save(parser.value(save), "PNG");
    return ok ? 0 : 1;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("XPButton gallery"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(BuildLiveRow());
  auto* scroll = new QScrollArea;
  scroll->setWidget(sheet);
  layout->addWidget(scroll);
  window.resize(1280, 800);
  window.show();
  return app.exec();
}

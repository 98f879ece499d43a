// The main window as designed: every control by its name, at its place, with its
// texts, looks and stacking, before any handler has run.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <string>
#include <string_view>

#include "QtApp.h"
#include "platform/Fonts.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"
#include "view/MainLayout.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

// The date is fixed so that a form built from this clock is the same on every run.
class FixedClock : public platform::Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2006, 10, 30), QTime(9, 30)); }
};

// Each test gets a fixture and a form of its own, so a test may change the form, as the stacking
// test does when it shows Frame1, without touching the others.
class frmMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application has to exist before the first widget is made, so this comes before the form.
    TestApp();
    form = std::make_unique<frmMain>(clock);
  }
  // Looks through all descendants, so controls inside Frame1 are found too. A wrong name or a
  // wrong type both give null. The failure is only recorded here, since a function that returns a
  // value cannot use ASSERT; callers that go on to use the pointer check it themselves.
  template <class T>
  T* Find(const QString& name) {
    T* found = form->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  // Declared before the form, so it is destroyed after it and outlives any use the form makes of
  // it.
  FixedClock clock;
  std::unique_ptr<frmMain> form;
};

struct Placed {
  const char* name;
  int left, top, width, height;
};

// "lblnumber(12)" is element 12 of lblnumber; "Label5" is no array.
struct ControlName {
  // A view into the text given to Split, valid only as long as that text is; the callers here pass
  // string literals.
  std::string_view name;
  // -1 marks a control that is no array element, and is also the index handed to the table for
  // such a row.
  int index = -1;
};
// For "lblnumber(12)" the bracket is at 9: the name is the first nine characters, and stoi reads
// "12)" up to the bracket, giving 12. A name without a bracket comes back whole with index -1.
ControlName Split(std::string_view full) {
  const auto open = full.find('(');
  if (open == std::string_view::npos) return {full};
  return {full.substr(0, open), std::stoi(std::string(full.substr(open + 1)))};
}

// Finds the table row that covers one control. The name alone is not enough: elements of one array
// can be spread over several rows, as Label2 is with its red, black and green weekdays, so the row
// must also hold the index. Returns null when no row does.
const layout::Control* RowOf(std::string_view full) {
  const ControlName wanted = Split(full);
  for (const layout::Control& row : layout::kControls)
    if (row.name == wanted.name && row.Holds(wanted.index)) return &row;
  return nullptr;
}

// The reverse of Split: row lblnumber with index 12 gives "lblnumber(12)". The index is ignored
// for a row that is no array. The table's text is passed with its length, as a string_view need
// not end in a zero.
QString ObjectNameOf(const layout::Control& row, int index) {
  const QString name = QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
  return row.IsArray() ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
}

// Turns a table colour into the one a widget should report. The system colours are asked for at
// run time, so the expected value follows the platform's setting; only an Rgb source uses the
// three stored numbers.
QColor ToQColor(const layout::Colour& colour) {
  switch (colour.source) {
    case layout::Colour::Source::WindowText: return platform::SysColor(platform::SystemColor::WindowText);
    case layout::Colour::Source::ButtonFace: return platform::SysColor(platform::SystemColor::ButtonFace);
    case layout::Colour::Source::Rgb: break;
  }
  return QColor(colour.rgb.R, colour.rgb.G, colour.rgb.B);
}

// The places the window was designed with, in twips, independent of the layout table,
// so a wrong row in the table fails here even though the window follows the table.
TEST_F(frmMainTest, ControlsSitWhereTheDesignPutsThemInTwips) {
  const Placed rows[] = {
      {"cboyear", 2040, 570, 1095, 330},       {"cbomonth", 3720, 570, 735, 330},
      {"Frame1", 5520, 600, 2655, 3855},       {"Picture1", 7680, 8640, 480, 480},
      {"Pmain", -240, 9600, 4065, 3270},       {"Label7", 360, 960, 4815, 375},
      {"Label2(0)", 240, 1080, 660, 255},      {"Label2(6)", 4560, 1080, 660, 255},
      {"Label1(0)", 360, 645, 1680, 255},      {"Label1(1)", 3120, 645, 480, 255},
      {"Label1(2)", 4440, 645, 480, 255},      {"lblnumber(0)", 240, 1440, 660, 240},
      {"lblnumber(12)", 3840, 1980, 660, 240}, {"lblnumber(30)", 1680, 3600, 660, 240},
      {"lblnumber(31)", 240, 1680, 660, 240},  {"lblnumber(61)", 1680, 3840, 660, 240},
      {"Label10", 5880, 4680, 585, 255},       {"Label13", 2400, 4290, 2895, 525},
      {"Imclose", 5400, 120, 255, 240},        {"Immin", 5040, 120, 255, 240},
      {"Imico", 240, 120, 240, 240},           {"IMBar", 720, 0, 4095, 375},
      {"ImMin1", 3960, 9720, 240, 240},        {"ImClose2", 4320, 10200, 240, 240},
      {"Label9", 5520, 4440, 1200, 780},       {"Label14", 960, 1980, 1695, 255},
      {"Label12", 120, 2340, 2415, 375},       {"Image2(0)", 165, 1500, 750, 750},
      {"Label4", 960, 1140, 1575, 375},        {"Label11", 120, 1140, 975, 375},
      {"Label8", 1680, 720, 855, 255},         {"Image1(0)", 1320, 660, 300, 300},
      {"Label3", 1080, 1620, 1455, 255},       {"lblday", 120, 690, 1095, 375},
      {"lbldate", 120, 240, 2415, 375},        {"Label5", 120, 2700, 2415, 1335},
      {"Image3", 720, 2160, 1875, 1650},       {"Image1(5)", 1680, 6240, 300, 300},
      {"Image2(12)", 8820, 6600, 750, 750},
  };
  for (const Placed& row : rows) {
    // Each place is checked twice, first in the table and then on the built widget, so a failure
    // shows whether the table or the building of the form is at fault.
    const layout::Control* table_row = RowOf(row.name);
    ASSERT_NE(table_row, nullptr) << row.name << " is not in the layout table";
    EXPECT_EQ(table_row->PlaceOf(Split(row.name).index), (layout::Place{row.left, row.top, row.width, row.height}))
        << row.name << " in the layout table";
    auto* widget = Find<QWidget>(QString::fromUtf8(row.name));
    ASSERT_NE(widget, nullptr);
    // The twips are kept by a class apart from QWidget, so only a run-time cast can get from one
    // to the other; it gives null for a widget without them.
    auto* geometry = dynamic_cast<platform::TwipsGeometry*>(widget);
    ASSERT_NE(geometry, nullptr) << row.name;
    // The twips must come back exactly as given, while the widget itself holds whole pixels.
    // Label7 is 4815 twips wide and 321 pixels.
    EXPECT_EQ(geometry->Left(), row.left) << row.name;
    EXPECT_EQ(geometry->Top(), row.top) << row.name;
    EXPECT_EQ(geometry->Width(), row.width) << row.name;
    EXPECT_EQ(geometry->Height(), row.height) << row.name;
    // 15 twips to the pixel, rounded
    EXPECT_EQ(widget->x(), platform::ToPixels(row.left)) << row.name;
    EXPECT_EQ(widget->width(), platform::ToPixels(row.width)) << row.name;
  }
  // the frame's children are placed inside the frame
  EXPECT_EQ(form->lbldate()->parentWidget(), form->Frame1());
  EXPECT_EQ(form->Image3()->parentWidget(), form->Frame1());
  // A line is described by its end points, not by a place and size, so it has no entry in the list
  // above.
  EXPECT_EQ(form->Line1()->X1(), 240);
  EXPECT_EQ(form->Line1()->X2(), 5040);
  EXPECT_EQ(form->Line1()->Y1(), 1320);
  // the places the view and the frame move controls to
  EXPECT_EQ(layout::kFestivalLineTop, 2760);
  EXPECT_EQ(layout::kSolarTermLineTop, 2500);
  // In pixels the form is 558 wide and 362 high.
  EXPECT_EQ(layout::kFormWidth, 8370);
  EXPECT_EQ(layout::kFormHeight, 5430);
}

// Every control of the table, element by element, is built as its row says: name,
// parent, place, font, colours, text, looks, visibility.
TEST_F(frmMainTest, EveryControlIsBuiltAsItsLayoutRowSays) {
  for (const layout::Control& row : layout::kControls) {
    for (int i = 0; i < row.count; ++i) {
      // A row stands for count elements numbered from first. With first 31, the third element has
      // i = 2 and index 33.
      const int index = row.IsArray() ? row.first + i : -1;
      const QString name = ObjectNameOf(row, index);
      SCOPED_TRACE(name.toStdString());
      auto* widget = Find<QWidget>(name);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->parentWidget(), row.parent == layout::Parent::Frame1 ? static_cast<QWidget*>(form->Frame1())
                                                                             : static_cast<QWidget*>(form.get()));
      // The form is never shown here, so isVisible() would be false throughout. isVisibleTo()
      // tells whether the widget would appear if its parent did, which is the setting the row
      // holds.
      EXPECT_EQ(widget->isVisibleTo(widget->parentWidget()), row.visible);
      // the button's pointer is one of its saved settings
      if (row.kind != layout::Kind::Button) {
        // A cursor made from a picture reports the shape BitmapCursor, so this tells the hand from
        // the standard pointers.
        EXPECT_EQ(widget->cursor().shape() == Qt::BitmapCursor, row.hand);
      }
      const layout::Place place = row.PlaceOf(index);
      // A line's place is read as its two end points: left and top are the start, right and bottom
      // the end. A line from 240 to 5040 thus has a width of 4800. The size and text checks below
      // do not apply to it.
      if (row.kind == layout::Kind::Line) {
        auto* line = qobject_cast<platform::Line*>(widget);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->X1(), place.left);
        EXPECT_EQ(line->Y1(), place.top);
        EXPECT_EQ(line->X2(), place.Right());
        EXPECT_EQ(line->Y2(), place.Bottom());
        EXPECT_EQ(line->BorderColor(), ToQColor(row.fore));
        continue;
      }
      EXPECT_EQ(widget->x(), platform::ToPixels(place.left));
      EXPECT_EQ(widget->y(), platform::ToPixels(place.top));
      // A label that sizes itself takes its width and height from its text and font, so the
      // designed size is not expected of it. Its left and top still are.
      if (!row.auto_size) {
        EXPECT_EQ(widget->width(), platform::ToPixels(place.width));
        EXPECT_EQ(widget->height(), platform::ToPixels(place.height));
      }
      // Not every kind of control keeps twips; one that does not is checked by its pixels alone.
      if (auto* geometry = dynamic_cast<platform::TwipsGeometry*>(widget)) {
        EXPECT_EQ(geometry->Left(), place.left);
        EXPECT_EQ(geometry->Top(), place.top);
        if (!row.auto_size) {
          EXPECT_EQ(geometry->Width(), place.width);
        }
      }
      // Numbered elements show their index plus one, so lblnumber(0) reads "1" and lblnumber(30)
      // reads "31". Others show the text of their row.
      const QString text = row.numbered ? QString::number(index + 1)
                                        : QString::fromUtf8(row.text.data(), static_cast<qsizetype>(row.text.size()));
      // 96 dots per inch; "Arial Black" has no regular weight and is drawn bold
      const int pixels = static_cast<int>(std::lround(row.font.points * 4 / 3));
      const bool bold = row.font.bold || row.font.family == layout::Font::Family::ArialBlack;
      // The checks from here on depend on the kind. Where a type of its own is expected, the cast
      // is asserted first, so a control built as the wrong kind stops the test before it is used.
      switch (row.kind) {
        case layout::Kind::Label: {
          auto* label = qobject_cast<platform::Label*>(widget);
          ASSERT_NE(label, nullptr);
          EXPECT_EQ(label->Caption(), text);
          EXPECT_EQ(label->ForeColor(), ToQColor(row.fore));
          EXPECT_EQ(label->BackColor(), ToQColor(row.back));
          EXPECT_EQ(label->Transparent(), row.transparent);
          EXPECT_EQ(label->AutoSize(), row.auto_size);
          EXPECT_EQ(label->font().pixelSize(), pixels);
          EXPECT_EQ(label->FontBold(), bold);
          // Any alignment in the table other than Centre or Right is expected as left, the
          // default.
          const platform::Alignment alignment = row.align == layout::Align::Centre  ? platform::Alignment::Center
                                                : row.align == layout::Align::Right ? platform::Alignment::RightJustify
                                                                                    : platform::Alignment::LeftJustify;
          EXPECT_EQ(label->TextAlignment(), alignment);
          break;
        }
        case layout::Kind::Image: {
          auto* image = qobject_cast<platform::Image*>(widget);
          ASSERT_NE(image, nullptr);
          // HasPicture() is already true for a picture still to be read, so this checks the
          // setting without reading the picture.
          EXPECT_EQ(image->HasPicture(), !row.picture.empty());
          EXPECT_EQ(image->ToolTipText().toStdString(), row.tooltip);
          break;
        }
        case layout::Kind::List:
          EXPECT_EQ(widget->font().pixelSize(), pixels);
          EXPECT_EQ(widget->font().bold(), bold);
          // the list's look gives it its colours when it is polished, before it is first shown
          widget->ensurePolished();
          // The back colour is looked up under the palette's Button role, where the list's look
          // puts it.
          EXPECT_EQ(widget->palette().color(QPalette::Button), ToQColor(row.back));
          break;
        case layout::Kind::Frame: {
          auto* frame = qobject_cast<platform::Frame*>(widget);
          ASSERT_NE(frame, nullptr);
          EXPECT_EQ(frame->Caption(), text);
          EXPECT_EQ(frame->ForeColor(), ToQColor(row.fore));
          EXPECT_EQ(frame->BackColor(), ToQColor(row.back));
          break;
        }
        case layout::Kind::PictureBox: {
          auto* box = qobject_cast<platform::PictureBox*>(widget);
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->BackColor(), ToQColor(row.back));
          // Unlike HasPicture() above, this asks for the picture itself, so a path that cannot be
          // loaded fails here too.
          EXPECT_EQ(box->Picture().isNull(), row.picture.empty());
          break;
        }
        case layout::Kind::Line:
        // Lines have left the loop already. For the button, the name, parent, place and visibility
        // checked above are all that is compared.
        case layout::Kind::Button: break;
      }
    }
  }
}

// Rows of one parent run front to back: the parent's children stack in the reverse order.
TEST_F(frmMainTest, ControlsStackInTheLayoutTablesOrder) {
  // Stacking is an order among children of one parent, so the form and the frame are compared
  // separately.
  for (QWidget* parent : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->Frame1())}) {
    const layout::Parent which = parent == form->Frame1() ? layout::Parent::Frame1 : layout::Parent::Form;
    QStringList front_to_back;
    for (const layout::Control& row : layout::kControls) {
      if (row.parent != which) continue;
      // Within a row the lower index is in front: lblnumber(0) comes before lblnumber(1).
      for (int i = 0; i < row.count; ++i) front_to_back << ObjectNameOf(row, row.IsArray() ? row.first + i : -1);
    }
    QStringList stacked;  // children() runs from the back to the front
    // Prepending turns Qt's back-to-front order round to match the table. Timers and other
    // children that are no widgets are left out, as are widgets the table does not name.
    for (QObject* child : parent->children())
      if (child->isWidgetType() && front_to_back.contains(child->objectName())) stacked.prepend(child->objectName());
    EXPECT_EQ(stacked, front_to_back) << parent->objectName().toStdString();
  }
}

TEST_F(frmMainTest, TextsColoursAndFontsAreTheDesigned) {
  EXPECT_EQ(form->Label2()[0]->Caption(), QStringLiteral("日"));
  EXPECT_EQ(form->Label2()[6]->Caption(), QStringLiteral("六"));
  // Sunday is red and Saturday green; element 3 stands for the black weekdays between.
  EXPECT_EQ(form->Label2()[0]->ForeColor(), QColor(255, 0, 0));
  EXPECT_EQ(form->Label2()[6]->ForeColor(), QColor(0, 128, 0));
  EXPECT_EQ(form->Label2()[3]->ForeColor(), QColor(Qt::black));
  EXPECT_EQ(form->Label1()[0]->Caption(), QStringLiteral("选择公历日期："));
  EXPECT_EQ(form->Label1()[0]->TextAlignment(), platform::Alignment::RightJustify);
  // The 62 labels are two halves of 31. Elements 0 to 30 carry the day numbers, 31 to 61 start
  // empty on white. At i = 30 the second half is read at 61, its last element.
  for (int i = 0; i <= 30; ++i) {
    EXPECT_EQ(form->lblnumber()[i]->Caption(), QString::number(i + 1));
    EXPECT_FALSE(form->lblnumber()[i]->Transparent());
    EXPECT_TRUE(form->lblnumber()[31 + i]->Caption().isEmpty());
    EXPECT_EQ(form->lblnumber()[31 + i]->BackColor(), QColor(Qt::white));
  }
  EXPECT_EQ(form->Label6()->Caption(), QStringLiteral("提示:本程序农历查询界限为1900年1月31日至2101年1月28日。"));
  EXPECT_EQ(form->Label6()->ForeColor(), QColor(128, 128, 128));
  EXPECT_TRUE(form->Label6()->AutoSize());
  EXPECT_EQ(form->Label10()->Caption(), QStringLiteral("今天"));
  EXPECT_EQ(form->Label10()->ForeColor(), QColor(0, 0, 128));
  EXPECT_EQ(form->Frame1()->Caption(), QStringLiteral("今天信息"));
  EXPECT_EQ(form->Frame1()->ForeColor(), QColor(64, 64, 64));
  EXPECT_EQ(form->Label5()->Caption(), QStringLiteral("节日"));
  EXPECT_EQ(form->Label5()->ForeColor(), QColor(128, 128, 255));
  EXPECT_EQ(form->Label11()->Caption(), QStringLiteral("农历:"));
  EXPECT_EQ(form->LbBL()->Caption(), QStringLiteral("左下提示框"));
  EXPECT_EQ(form->LbBR()->TextAlignment(), platform::Alignment::RightJustify);
  EXPECT_EQ(form->Imclose()->ToolTipText(), QStringLiteral("关闭"));
  EXPECT_EQ(form->Immin()->ToolTipText(), QStringLiteral("最小化"));

  // 9 pt at the layout's 96 dots per inch is 12 pixels; 10.5 pt is 14, 12 pt is 16
  EXPECT_EQ(form->lbldate()->font().pixelSize(), 14);
  EXPECT_TRUE(form->lbldate()->FontBold());
  EXPECT_EQ(form->Label4()->font().pixelSize(), 16);
  EXPECT_EQ(form->Label8()->font().pixelSize(), 12);
  EXPECT_FALSE(form->lblday()->FontBold());
  EXPECT_TRUE(form->lblnumber()[0]->FontBold()) << "Arial Black is drawn heavy";
  EXPECT_EQ(form->cboyear()->font().pixelSize(), 14);
  // Without this the palette might not hold the list's colours yet, since the form has not been
  // shown.
  form->cboyear()->ensurePolished();
  EXPECT_EQ(form->cboyear()->palette().color(QPalette::Button), QColor(192, 192, 255));
  EXPECT_EQ(form->XPButton1()->objectName(), QStringLiteral("XPButton1"));
}

TEST_F(frmMainTest, HiddenAndShownAsDesigned) {
  // Asked up to the form, so a control counts as hidden when it or a parent between them is
  // hidden. Label4, for one, stands inside the hidden Frame1.
  for (const char* hidden : {"Frame1", "Pmain", "Imico", "ImMin1", "ImMin2", "ImClose1", "ImClose2", "Label14",
                             "Image2(0)", "Label4", "Label11", "Label3", "Image1(1)", "Image2(12)"})
    EXPECT_FALSE(Find<QWidget>(QLatin1String(hidden))->isVisibleTo(form.get())) << hidden;
  for (const char* shown : {"cboyear", "cbomonth", "Label6", "LbBL", "LbBR", "lblnumber(0)", "lblnumber(61)", "Label10",
                            "IMBar", "Imclose", "Immin", "Picture1", "XPButton1"})
    EXPECT_TRUE(Find<QWidget>(QLatin1String(shown))->isVisibleTo(form.get())) << shown;
  // inside the hidden frame
  EXPECT_TRUE(form->Image1()[0]->isVisibleTo(form->Frame1()));
  // Asked only up to the frame, so the frame's own hiding does not count. Asked up to the form,
  // this would be false.
  EXPECT_TRUE(form->Label12()->isVisibleTo(form->Frame1()));
}

TEST_F(frmMainTest, PicturesHaveTheirDesignedSizes) {
  EXPECT_EQ(form->Pmain()->Picture().size(), QSize(271, 218));
  EXPECT_EQ(form->Imico()->Picture().size(), QSize(16, 16));
  EXPECT_EQ(form->Picture1()->Picture().size(), QSize(32, 32));
  for (auto* look : {form->ImMin1(), form->ImMin2(), form->ImClose1(), form->ImClose2()})
    EXPECT_EQ(look->Picture().size(), QSize(16, 16)) << look->objectName().toStdString();
  // Elements 1 to 12 hold the zodiac pictures. Element 0 is the one in the panel and is compared
  // on its own below.
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(form->Image1()[k]->Picture().size(), QSize(20, 20)) << k;
    EXPECT_EQ(form->Image2()[k]->Picture().size(), QSize(50, 50)) << k;
  }
  // the panel starts with the last zodiac picture
  EXPECT_EQ(form->Image2()[0]->Picture().toImage(), form->Image2()[12]->Picture().toImage());
  EXPECT_EQ(form->Image3()->Picture().size(), QSize(125, 110));
  // These two are shown without a picture, yet they still take the mouse at their place, as the
  // test of overlapping controls checks.
  EXPECT_FALSE(form->Imclose()->HasPicture());
  EXPECT_FALSE(form->IMBar()->HasPicture());
  EXPECT_EQ(frmMain::HandCursor().pixmap().size(), QSize(32, 32));
  EXPECT_EQ(form->lblnumber()[5]->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(form->Label10()->cursor().shape(), Qt::BitmapCursor);
  // Label7 keeps a standard pointer, which shows that the hand is given to chosen controls and not
  // to the whole form.
  EXPECT_NE(form->Label7()->cursor().shape(), Qt::BitmapCursor);
}

// Intervals are in milliseconds. Timer1 runs from the start and repeats every second; Timer4 and
// Timer9 have their intervals set but wait to be started.
TEST_F(frmMainTest, TimersAreArmedAsDesigned) {
  EXPECT_EQ(form->Timer1()->interval(), 1000);
  EXPECT_TRUE(form->Timer1()->isActive());
  EXPECT_FALSE(form->Timer1()->isSingleShot());
  EXPECT_EQ(form->Timer4()->interval(), 100);
  EXPECT_FALSE(form->Timer4()->isActive());
  EXPECT_EQ(form->Timer9()->interval(), 50);
  EXPECT_FALSE(form->Timer9()->isActive());
}

// Where controls overlap, the one listed first is in front and takes the mouse.
TEST_F(frmMainTest, EarlierControlsLieInFront) {
  // Gives the front child at a point of the form, with the point in twips as in the layout.
  // childAt() passes over hidden widgets and goes down into visible children.
  const auto at = [this](int x_twips, int y_twips) {
    return form->childAt(platform::ToPixels(x_twips), platform::ToPixels(y_twips));
  };
  // The point lies in both labels: Label10 covers 5880 to 6465 across and 4680 to 4935 down, and
  // Label9 surrounds it. The next point is left of 5880, so only Label9 is there.
  EXPECT_EQ(at(6000, 4750), form->Label10()) << "Label10 takes the mouse where it overlaps Label9";
  EXPECT_EQ(at(5600, 4500), form->Label9());
  // This point also lies in Label2(0), which starts at 240, 1080, so the result depends on the
  // stacking and not just on the places.
  EXPECT_EQ(at(400, 1150), form->Label7()) << "the weekday header row drags through Label7";
  EXPECT_EQ(at(300, 1500), form->lblnumber()[0]);
  EXPECT_EQ(at(2000, 50), form->IMBar());
  EXPECT_EQ(at(5450, 150), form->Imclose());
  // While the frame is hidden its children cannot be found at any point, so it is shown before
  // they are looked for.
  form->Frame1()->SetVisible(true);
  // The frame stands at 5520, 600. The point is 800, 300 inside it, within lbldate, which covers
  // 120 to 2535 across and 240 to 615 down.
  EXPECT_EQ(at(5520 + 800, 600 + 300), form->lbldate());
  EXPECT_EQ(form->Frame1()->childAt(platform::ToPixels(1400), platform::ToPixels(2800)), form->Label5())
      << "the festival label lies over the decoration picture";
}

TEST_F(frmMainTest, ArrayElementsAreNamedWithTheirIndex) {
  // The names matter beyond display: Find and the layout checks reach an element only by its name
  // and index in this form.
  for (int i = 0; i < 62; ++i) EXPECT_EQ(form->lblnumber()[i]->objectName(), QStringLiteral("lblnumber(%1)").arg(i));
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(form->Image1()[i]->objectName(), QStringLiteral("Image1(%1)").arg(i));
    EXPECT_EQ(form->Image2()[i]->objectName(), QStringLiteral("Image2(%1)").arg(i));
  }
  // The brackets are escaped to be matched as characters, and the anchors allow nothing around
  // them. Seven matches mean one label for each weekday and no element beyond.
  EXPECT_EQ(form->findChildren<platform::Label*>(QRegularExpression(QStringLiteral("^Label2\\(\\d\\)$"))).size(), 7);
}

}  // namespace
}  // namespace calvox::view

// The main window as designed: every control by its name, at its place, with its
// texts, looks and stacking, before any handler has run.
#include <gtest/gtest.h>

#include <QPushButton>

#include "QtApp.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "view/frmMain.h"

namespace calvox::view {
namespace {

class FixedClock : public platform::Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2006, 10, 30), QTime(9, 30)); }
};

class frmMainTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp(); form = std::make_unique<frmMain>(clock); }
  template <class T>
  T* Find(const QString& name) {
    T* found = form->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  FixedClock clock;
  std::unique_ptr<frmMain> form;
};

struct Placed {
  const char* name;
  int left, top, width, height;
};

TEST_F(frmMainTest, ControlsSitWhereTheDesignPutsThemInTwips) {
  const Placed rows[] = {
      {"cboyear", 2040, 570, 1095, 330},   {"cbomonth", 3720, 570, 735, 330},  {"Frame1", 5520, 600, 2655, 3855},
      {"Picture1", 7680, 8640, 480, 480},  {"Pmain", -240, 9600, 4065, 3270},  {"Label7", 360, 960, 4815, 375},
      {"Label2(0)", 240, 1080, 660, 255},  {"Label2(6)", 4560, 1080, 660, 255}, {"Label1(0)", 360, 645, 1680, 255},
      {"Label1(1)", 3120, 645, 480, 255},  {"Label1(2)", 4440, 645, 480, 255},  {"lblnumber(0)", 240, 1440, 660, 240},
      {"lblnumber(12)", 3840, 1980, 660, 240}, {"lblnumber(30)", 1680, 3600, 660, 240},
      {"lblnumber(31)", 240, 1680, 660, 240}, {"lblnumber(61)", 1680, 3840, 660, 240},
      {"Label10", 5880, 4680, 585, 255},   {"Label13", 2400, 4290, 2895, 525}, {"Imclose", 5400, 120, 255, 240},
      {"Immin", 5040, 120, 255, 240},      {"Imico", 240, 120, 240, 240},      {"IMBar", 720, 0, 4095, 375},
      {"ImMin1", 3960, 9720, 240, 240},    {"ImClose2", 4320, 10200, 240, 240}, {"Label9", 5520, 4440, 1200, 780},
      {"Label14", 960, 1980, 1695, 255},   {"Label12", 120, 2340, 2415, 375},  {"Image2(0)", 165, 1500, 750, 750},
      {"Label4", 960, 1140, 1575, 375},    {"Label11", 120, 1140, 975, 375},   {"Label8", 1680, 720, 855, 255},
      {"Image1(0)", 1320, 660, 300, 300},  {"Label3", 1080, 1620, 1455, 255},  {"lblday", 120, 690, 1095, 375},
      {"lbldate", 120, 240, 2415, 375},    {"Label5", 120, 2700, 2415, 1335},  {"Image3", 720, 2160, 1875, 1650},
      {"Image1(5)", 1680, 6240, 300, 300}, {"Image2(12)", 8820, 6600, 750, 750},
  };
  for (const Placed& row : rows) {
    auto* widget = Find<QWidget>(QString::fromUtf8(row.name));
    ASSERT_NE(widget, nullptr);
    auto* geometry = dynamic_cast<platform::TwipsGeometry*>(widget);
    ASSERT_NE(geometry, nullptr) << row.name;
    EXPECT_EQ(geometry->Left(), row.left) << row.name;
    EXPECT_EQ(geometry->Top(), row.top) << row.name;
    EXPECT_EQ(geometry->Width(), row.width) << row.name;
    EXPECT_EQ(geometry->Height(), row.height) << row.name;
    // 15 twips to the pixel, rounded
    EXPECT_EQ(widget->x(), platform::ToPixels(row.left)) << row.name;
    EXPECT_EQ(widget->width(), platform::ToPixels(row.width)) << row.name;
  }
  // the frame's children are placed inside the frame
  EXPECT_EQ(form->lbldate->parentWidget(), form->Frame1);
  EXPECT_EQ(form->Image3->parentWidget(), form->Frame1);
  EXPECT_EQ(form->Line1->X1(), 240);
  EXPECT_EQ(form->Line1->X2(), 5040);
  EXPECT_EQ(form->Line1->Y1(), 1320);
}

TEST_F(frmMainTest, TextsColoursAndFontsAreTheDesigned) {
  EXPECT_EQ(form->Label2[0]->Caption(), QStringLiteral("日"));
  EXPECT_EQ(form->Label2[6]->Caption(), QStringLiteral("六"));
  EXPECT_EQ(form->Label2[0]->ForeColor(), QColor(255, 0, 0));
  EXPECT_EQ(form->Label2[6]->ForeColor(), QColor(0, 128, 0));
  EXPECT_EQ(form->Label2[3]->ForeColor(), QColor(Qt::black));
  EXPECT_EQ(form->Label1[0]->Caption(), QStringLiteral("选择公历日期："));
  EXPECT_EQ(form->Label1[0]->TextAlignment(), platform::Alignment::RightJustify);
  for (int i = 0; i <= 30; ++i) {
    EXPECT_EQ(form->lblnumber[i]->Caption(), QString::number(i + 1));
    EXPECT_FALSE(form->lblnumber[i]->Transparent());
    EXPECT_TRUE(form->lblnumber[31 + i]->Caption().isEmpty());
    EXPECT_EQ(form->lblnumber[31 + i]->BackColor(), QColor(Qt::white));
  }
  EXPECT_EQ(form->Label6->Caption(), QStringLiteral("提示:本程序农历查询界限为1900年1月31日至2050年1月22日。"));
  EXPECT_EQ(form->Label6->ForeColor(), QColor(128, 128, 128));
  EXPECT_TRUE(form->Label6->AutoSize());
  EXPECT_EQ(form->Label10->Caption(), QStringLiteral("今天"));
  EXPECT_EQ(form->Label10->ForeColor(), QColor(0, 0, 128));
  EXPECT_EQ(form->Frame1->Caption(), QStringLiteral("今天信息"));
  EXPECT_EQ(form->Frame1->ForeColor(), QColor(64, 64, 64));
  EXPECT_EQ(form->Label5->Caption(), QStringLiteral("节日"));
  EXPECT_EQ(form->Label5->ForeColor(), QColor(128, 128, 255));
  EXPECT_EQ(form->Label11->Caption(), QStringLiteral("农历:"));
  EXPECT_EQ(form->LbBL->Caption(), QStringLiteral("左下提示框"));
  EXPECT_EQ(form->LbBR->TextAlignment(), platform::Alignment::RightJustify);
  EXPECT_EQ(form->Imclose->ToolTipText(), QStringLiteral("关闭"));
  EXPECT_EQ(form->Immin->ToolTipText(), QStringLiteral("最小化"));

  // 9 pt at the layout's 96 dots per inch is 12 pixels; 10.5 pt is 14, 12 pt is 16
  EXPECT_EQ(form->lbldate->font().pixelSize(), 14);
  EXPECT_TRUE(form->lbldate->FontBold());
  EXPECT_EQ(form->Label4->font().pixelSize(), 16);
  EXPECT_EQ(form->Label8->font().pixelSize(), 12);
  EXPECT_FALSE(form->lblday->FontBold());
  EXPECT_TRUE(form->lblnumber[0]->FontBold()) << "Arial Black is drawn heavy";
  EXPECT_EQ(form->cboyear->font().pixelSize(), 14);
  EXPECT_EQ(form->cboyear->palette().color(QPalette::Button), QColor(192, 192, 255));
  EXPECT_EQ(form->XPButton1->objectName(), QStringLiteral("XPButton1"));
}

TEST_F(frmMainTest, HiddenAndShownAsDesigned) {
  for (const char* hidden : {"Frame1", "Pmain", "Imico", "ImMin1", "ImMin2", "ImClose1", "ImClose2", "Label14",
                             "Image2(0)", "Label4", "Label11", "Label3", "Image1(1)", "Image2(12)"})
    EXPECT_FALSE(Find<QWidget>(QLatin1String(hidden))->isVisibleTo(form.get())) << hidden;
  for (const char* shown : {"cboyear", "cbomonth", "Label6", "LbBL", "LbBR", "lblnumber(0)", "lblnumber(61)",
                            "Label10", "IMBar", "Imclose", "Immin", "Picture1", "XPButton1"})
    EXPECT_TRUE(Find<QWidget>(QLatin1String(shown))->isVisibleTo(form.get())) << shown;
  // inside the hidden frame
  EXPECT_TRUE(form->Image1[0]->isVisibleTo(form->Frame1));
  EXPECT_TRUE(form->Label12->isVisibleTo(form->Frame1));
}

TEST_F(frmMainTest, PicturesHaveTheirDesignedSizes) {
  EXPECT_EQ(form->Pmain->Picture().size(), QSize(271, 218));
  EXPECT_EQ(form->Imico->Picture().size(), QSize(16, 16));
  EXPECT_EQ(form->Picture1->Picture().size(), QSize(32, 32));
  for (auto* look : {form->ImMin1, form->ImMin2, form->ImClose1, form->ImClose2})
    EXPECT_EQ(look->Picture().size(), QSize(16, 16)) << look->objectName().toStdString();
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(form->Image1[k]->Picture().size(), QSize(20, 20)) << k;
    EXPECT_EQ(form->Image2[k]->Picture().size(), QSize(50, 50)) << k;
  }
  // the panel starts with the last zodiac picture
  EXPECT_EQ(form->Image2[0]->Picture().toImage(), form->Image2[12]->Picture().toImage());
  EXPECT_EQ(form->Image3->Picture().size(), QSize(125, 110));
  EXPECT_FALSE(form->Imclose->HasPicture());
  EXPECT_FALSE(form->IMBar->HasPicture());
  EXPECT_EQ(frmMain::HandCursor().pixmap().size(), QSize(32, 32));
  EXPECT_EQ(form->lblnumber[5]->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(form->Label10->cursor().shape(), Qt::BitmapCursor);
  EXPECT_NE(form->Label7->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(frmMainTest, TimersAreArmedAsDesigned) {
  EXPECT_EQ(form->Timer1->interval(), 1000);
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_FALSE(form->Timer1->isSingleShot());
  EXPECT_EQ(form->Timer4->interval(), 100);
  EXPECT_FALSE(form->Timer4->isActive());
  EXPECT_EQ(form->Timer9->interval(), 50);
  EXPECT_FALSE(form->Timer9->isActive());
}

// Where controls overlap, the one listed first is in front and takes the mouse.
TEST_F(frmMainTest, EarlierControlsLieInFront) {
  const auto at = [this](int x_twips, int y_twips) {
    return form->childAt(platform::ToPixels(x_twips), platform::ToPixels(y_twips));
  };
  EXPECT_EQ(at(6000, 4750), form->Label10) << "Label10 takes the mouse where it overlaps Label9";
  EXPECT_EQ(at(5600, 4500), form->Label9);
  EXPECT_EQ(at(400, 1150), form->Label7) << "the weekday header row drags through Label7";
  EXPECT_EQ(at(300, 1500), form->lblnumber[0]);
  EXPECT_EQ(at(2000, 50), form->IMBar);
  EXPECT_EQ(at(5450, 150), form->Imclose);
  form->Frame1->SetVisible(true);
  EXPECT_EQ(at(5520 + 800, 600 + 300), form->lbldate);
  EXPECT_EQ(form->Frame1->childAt(platform::ToPixels(1400), platform::ToPixels(2800)), form->Label5)
      << "the festival label lies over the decoration picture";
}

TEST_F(frmMainTest, ArrayElementsAreNamedWithTheirIndex) {
  for (int i = 0; i < 62; ++i)
    EXPECT_EQ(form->lblnumber[i]->objectName(), QStringLiteral("lblnumber(%1)").arg(i));
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(form->Image1[i]->objectName(), QStringLiteral("Image1(%1)").arg(i));
    EXPECT_EQ(form->Image2[i]->objectName(), QStringLiteral("Image2(%1)").arg(i));
  }
  EXPECT_EQ(form->findChildren<platform::Label*>(QRegularExpression(QStringLiteral("^Label2\\(\\d\\)$"))).size(), 7);
}

}  // namespace
}  // namespace calvox::view

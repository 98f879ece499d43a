// "今天" and a clock anywhere: after the return to today the grid, the highlight and the
// whole panel describe today, and every list choice and click leaves the window showing
// the month the lists name with a panel about a day of it.
#include "ViewFixture.h"

namespace calvox::view::testing {
namespace {

std::vector<int> HighlightedDays(const frmMain& form) {
  std::vector<int> days;
  for (int i = 0; i < 31; ++i)
    if (form.lblnumber()[i]->BackColor() == kHighlight || form.lblnumber()[i + 31]->BackColor() == kHighlight)
      days.push_back(i + 1);
  return days;
}

class TodayTest : public MonthViewTest {
 protected:
  void ExpectPanelFor(int year, int month, int day, const char* weekday) {
    const QString date = QStringLiteral("公元:%1年%2月%3日").arg(year).arg(month).arg(day);
    EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(year, month, day));
    EXPECT_EQ(form->monthView()->Model().KeptDay(), day);
    EXPECT_EQ(Text(form->lbldate()), date);
    EXPECT_EQ(Text(form->lblday()), QString::fromUtf8(weekday));
    EXPECT_EQ(HighlightedDays(*form), std::vector<int>{day});
    Settle();
    EXPECT_TRUE(form->Frame1()->Visible());
    // the detail pass ran for the same day as the header
    EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(year, month, day));
    EXPECT_EQ(Text(form->lbldate()), date);
  }

  void ExpectShownMonth(int year, int month, int days) {
    EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(year, month, 1));
    EXPECT_EQ(form->cbomonth()->Text(), QString::number(month));
    if (year >= 1900 && year <= 2100) {
      EXPECT_EQ(form->cboyear()->Text(), QStringLiteral(" %1").arg(year));
    } else {
      EXPECT_EQ(form->cboyear()->ListIndex(), -1) << "the year list has no entry for " << year;
    }
    for (int d = 28; d <= 31; ++d) EXPECT_EQ(Day(d)->Visible(), d <= days) << year << "-" << month << " day " << d;
  }
};

// Today 2006-01-31, February then 2007 chosen: the year list goes first on the way back,
// through February 2006, which has no 31st.
TEST_F(TodayTest, TodayFromAnotherYearDescribesTodayWhateverWasShown) {
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Home" : "click on 今天");
    StartSettled(QDate(2006, 1, 31));
    form->cbomonth()->SetListIndex(1);
    form->cboyear()->SetListIndex(2007 - 1900);
    Settle();
    if (by_key) {
      QTest::keyClick(form->Picture1(), Qt::Key_Home);
    } else {
      QTest::mouseClick(form->Label10(), Qt::LeftButton);
    }
    ExpectShownMonth(2006, 1, 31);
    ExpectPanelFor(2006, 1, 31, "星期二");
    EXPECT_EQ(Text(form->Label4()), "正月初三");
    EXPECT_FALSE(Text(form->Label5()).contains("祭财神")) << Text(form->Label5()).toStdString();
    EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  }
}

TEST_F(TodayTest, TodayOutsideTheLunarRangeEmptiesTheStemBranchLine) {
  StartSettled(QDate(1900, 1, 15));
  ClickDay(31);
  Settle();
  ASSERT_TRUE(form->Label14()->Visible());
  ASSERT_FALSE(Text(form->Label14()).isEmpty());

  QTest::mouseClick(form->Label10(), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  for (const platform::Label* lunar : {form->Label14(), form->Label3(), form->Label4()}) {
    EXPECT_FALSE(lunar->Visible()) << lunar->objectName().toStdString();
    EXPECT_TRUE(Text(lunar).isEmpty()) << lunar->objectName().toStdString() << ": " << Text(lunar).toStdString();
  }
  EXPECT_FALSE(form->Image2()[0]->Visible());
  EXPECT_EQ(Text(form->lbldate()), "公元:1900年1月15日");
}

// A clock before and after the year list's 1900..2100.
TEST_F(TodayTest, AClockOutsideTheYearListKeepsEveryChoiceConsistent) {
  struct Row {
    QDate today;
    const char* weekday;
    int near_year;  // a listed year to choose, then a leap year next to it
    int leap_year;
  };
  const Row rows[] = {
      {QDate(2102, 3, 10), "星期五", 2099, 2096},
      {QDate(1899, 3, 10), "星期五", 1901, 1904},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.today.toString(Qt::ISODate).toStdString());
    const int year = row.today.year();
    StartSettled(row.today);
    ExpectShownMonth(year, 3, 31);
    EXPECT_TRUE(form->Frame1()->Visible());

    ClickDay(5);
    ExpectPanelFor(year, 3, 5, "星期日");

    form->cbomonth()->SetListIndex(1);  // February of the year on show
    ExpectShownMonth(year, 2, 28);
    ExpectPanelFor(year, 2, 5, "星期日");

    form->cboyear()->SetListIndex(row.near_year - 1900);  // the first year chosen counts
    ExpectShownMonth(row.near_year, 2, 28);
    EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(row.near_year, 2, 5));
    Settle();
    EXPECT_TRUE(form->Frame1()->Visible());

    form->cboyear()->SetListIndex(row.leap_year - 1900);
    ExpectShownMonth(row.leap_year, 2, 29);
    Settle();

    QTest::mouseClick(form->Label10(), Qt::LeftButton);
    ExpectShownMonth(year, 3, 31);
    ExpectPanelFor(year, 3, 10, row.weekday);
    EXPECT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
    form.reset();
  }
}

}  // namespace
}  // namespace calvox::view::testing

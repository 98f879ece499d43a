// The grid annotation pass: what every cell shows once Timer9 has fired.
#include "ViewFixture.h"
#include "engine/CellAnnotation.h"
#include "view/QtColours.h"

namespace calvox::view::testing {
namespace {

// Checks captions, colours and tooltips of the day cells, and the panel beside them, after a month
// or day is chosen. Each test starts the window with StartSettled(), makes its choice and calls
// Settle() so that the timer-driven passes run before the labels are read. CellTest does this for
// a table of dates on which several names or colour rules compete. Two later tests also look
// before Settle(), to pin what is still blank or hidden while a timer is pending.
struct Cell {
  int year, month, day;
  const char* text;
  QColor colour;
  bool bold;
  QColor dayColour;
};

// GoogleTest prints a failing row through this; without it the message would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << c.year << '-' << c.month << '-' << c.day << ' ' << c.text;
}

// Each row becomes a test with a fixture of its own, so no row sees the month another one chose.
class CellTest : public MonthViewTest, public ::testing::WithParamInterface<Cell> {};

TEST_P(CellTest, ShowsTheDaysAnnotationInItsColours) {
  const Cell c = GetParam();
  StartSettled();
  ChooseMonth(c.year, c.month);
  Settle();
  EXPECT_EQ(Text(Note(c.day)), QString::fromUtf8(c.text));
  EXPECT_EQ(Note(c.day)->ForeColor(), c.colour) << Note(c.day)->ForeColor().name().toStdString();
  EXPECT_EQ(Note(c.day)->FontBold(), c.bold);
  EXPECT_EQ(Day(c.day)->ForeColor(), c.dayColour) << Day(c.day)->ForeColor().name().toStdString();
}

// On Friday 5 June 2009 the festival replaces the term's text and colour but its bold stays, and
// the number turns blue. On Saturday 1 April 2006 the text is blue too, yet the number ends green.
// 除夕 follows the lunar month's last day: the 29th on 28 January 2006, but the 30th on 17 February
// 2007, so the 29th one day earlier stays plain.
INSTANTIATE_TEST_SUITE_P(
    Precedence, CellTest,
    ::testing::Values(Cell{2006, 2, 4, "立春", kSolarTerm, true, kGreen},  // a Saturday
                      Cell{2006, 1, 1, "元旦", kBlue, false, kRed},        // a Sunday, 腊月初二
                      Cell{2006, 4, 1, "愚人节", kBlue, false, kGreen},    // blue, then the Saturday rule
                      Cell{2006, 5, 14, "母亲节", kBlue, false, kRed},
                      Cell{2006, 5, 21, "助残日", kBlue, true, kRed},    // also 小满: bold stays
                      Cell{2009, 6, 5, "环境日", kBlue, true, kBlue},    // also 芒种
                      Cell{2012, 10, 1, "国庆节", kBlue, false, kRed},   // beats 住房日
                      Cell{2020, 10, 1, "中秋节", kRed, true, kRed},     // the lunar festival wins
                      Cell{2006, 2, 28, "二月", kBlack, false, kBlack},  // first day of a lunar month
                      Cell{2006, 8, 24, "闰七月", kBlack, false, kBlack},
                      Cell{2006, 3, 1, "龙抬头", kRed, true, kBlack},
                      Cell{2006, 1, 28, "除夕", kRed, true, kGreen},  // 腊月廿九 before 正月初一
                      Cell{2006, 1, 29, "春节", kRed, true, kRed}, Cell{2006, 1, 30, "初二", kBlack, false, kBlack},
                      Cell{2007, 2, 16, "廿九", kBlack, false, kBlack},  // 腊月廿九 before 腊月三十
                      Cell{2007, 2, 17, "除夕", kRed, true, kGreen},
                      Cell{2006, 9, 7, "十五", kBlack, false, kBlack},  // 闰七月十五 is no 中元节
                      Cell{2006, 8, 8, "中元节", kBlack, true, kBlack}, Cell{2050, 1, 22, "除夕", kRed, true, kGreen},
                      Cell{2100, 12, 31, "腊月", kBlack, false, kBlack},  // the last day the lists reach
                      Cell{1900, 1, 1, "元旦", kBlue, false, kRed}, Cell{1900, 1, 31, "春节", kRed, true, kRed}),
    [](const auto& row) {
      // GoogleTest needs unique names of letters, digits and underscores, here 2006_2_4 for the
      // first row. A date can therefore stand in the table only once.
      return std::to_string(row.param.year) + "_" + std::to_string(row.param.month) + "_" +
             std::to_string(row.param.day);
    });

TEST_F(MonthViewTest, SolarTermCellsTakeTheEnginesColourInWhichThePanelsTermLineIsDesigned) {
  StartSettled();
  const QColor termColour = palette::ToQColor(engine::kSolarTermColour);
  EXPECT_EQ(form->Label12()->ForeColor(), termColour);
  // Whatever the panel's label shows, a term cell is what the engine's record of the day says,
  // the record the command line prints too.
  form->Label12()->SetForeColor(kGreen);
  ChooseMonth(2006, 2);
  Settle();
  for (const int day : {4, 19}) {  // 立春, 雨水
    // A cell that copied its colour from Label12 would be green by now and fail.
    const engine::CellAnnotation cell =
        engine::CellAnnotationOf(engine::DayNumberOf(2006, 2, day), engine::DayOptions{});
    EXPECT_EQ(Note(day)->ForeColor(), palette::ToQColor(cell.TextColour)) << day;
    // The check above would also pass if the record itself carried a wrong colour; this one ties
    // it to the constant.
    EXPECT_EQ(Note(day)->ForeColor(), termColour) << day;
  }
}

TEST_F(MonthViewTest, TheMonthsSolarTermsAreListedLineByLine) {
  StartSettled();
  ChooseMonth(2006, 2);
  Settle();
  // A lone carriage return parts the lines, and none follows the last.
  EXPECT_EQ(Text(form->Label13()), "立春：2月4日\r雨水：2月19日");
  // The second month shows that the list is replaced, not added to.
  ChooseMonth(2006, 12);
  Settle();
  EXPECT_EQ(Text(form->Label13()), "大雪：12月7日\r冬至：12月22日");
}

TEST_F(MonthViewTest, BothLabelsOfACellCarryTheFullLunarDate) {
  StartSettled();
  ChooseMonth(2006, 1);
  Settle();
  EXPECT_EQ(Day(29)->ToolTipText(), CellTooltip("农历:正月初一", 2006, 1, 29));
  EXPECT_EQ(Note(29)->ToolTipText(), CellTooltip("农历:正月初一", 2006, 1, 29));
  EXPECT_EQ(Day(28)->ToolTipText(), CellTooltip("农历:腊月廿九", 2006, 1, 28));
  EXPECT_EQ(Note(1)->ToolTipText(), CellTooltip("农历:腊月初二", 2006, 1, 1));
  // 2006-01-29 is a new moon, 01-28 not
  EXPECT_TRUE(Day(29)->ToolTipText().contains(QStringLiteral("\n朔 "))) << Day(29)->ToolTipText().toStdString();
  // The week line follows the lunar date directly, so no moon phase stands between them. Week 1 of
  // 2006 begins on Monday 2 January, which puts the 28th in week 4.
  EXPECT_TRUE(Day(28)->ToolTipText().endsWith(QStringLiteral("农历:腊月廿九\n第4周")));
}

TEST_F(MonthViewTest, DaysBeforeTheLunarRangeHaveNoLunarTextOrTooltip) {
  StartSettled();
  ChooseMonth(1900, 1);
  Settle();
  for (int d = 1; d <= 30; ++d) {
    EXPECT_EQ(Day(d)->ToolTipText(), CellTooltip("", 1900, 1, d)) << d;
    EXPECT_EQ(Note(d)->ToolTipText(), CellTooltip("", 1900, 1, d)) << d;
    const QString text = Text(Note(d));
    // 元旦 goes by the solar calendar and shows on day 1 without lunar data. Solar terms do not need
    // it either, hence the two names allowed on the other days.
    if (d != 1) {
      EXPECT_TRUE(text.isEmpty() || text == "小寒" || text == "大寒") << d << ' ' << text.toStdString();
    }
  }
  EXPECT_EQ(Note(31)->ToolTipText(), CellTooltip("农历:正月初一", 1900, 1, 31));
}

TEST_F(MonthViewTest, NothingIsAnnotatedBeforeTimer9Fires) {
  StartSettled();
  ChooseMonth(2006, 2);
  EXPECT_TRUE(form->Timer9()->isActive());
  EXPECT_EQ(form->Timer9()->interval(), 50);
  // These 31 labels carry the annotations. Qt timers fire only from the event loop, so the pass
  // cannot slip in between these checks.
  for (int i = 31; i < 62; ++i) {
    EXPECT_TRUE(form->lblnumber()[i]->Caption().isEmpty()) << i;
    EXPECT_TRUE(form->lblnumber()[i]->ToolTipText().isEmpty()) << i;
    EXPECT_FALSE(form->lblnumber()[i]->FontBold()) << i;
  }
  EXPECT_TRUE(Text(form->Label13()).isEmpty());
  Settle();
  EXPECT_FALSE(form->Timer9()->isActive()) << "fires once per arming";
  EXPECT_EQ(Text(Note(4)), "立春");
  // A second month change resets the cells before the next pass.
  ChooseMonth(2006, 3);
  // Cell 4 was just bold with a term's text and colour. If the reset waited for the timer,
  // February's note would stand in March until then.
  EXPECT_TRUE(Text(Note(4)).isEmpty());
  EXPECT_EQ(Note(4)->ForeColor(), kBlack);
  EXPECT_FALSE(Note(4)->FontBold());
}

TEST_F(MonthViewTest, ThePanelDescribesTheLastOfSeveralQuickClicks) {
  StartSettled();
  ClickDay(3);
  ClickDay(5);
  ClickDay(9);
  // The earlier clicks leave no panel behind: it stays hidden while the timer is pending, and the
  // one result is for day 9.
  EXPECT_TRUE(form->Timer4()->isActive());
  EXPECT_FALSE(form->Frame1()->Visible());
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());
  // 中秋节, the 15th of the eighth lunar month, fell on 6 October 2006, so the 9th is the 18th.
  EXPECT_EQ(Text(form->Label4()), "八月十八");
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月9日");
}

}  // namespace
}  // namespace calvox::view::testing

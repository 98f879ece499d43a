// The month grid: its shapes, the lists, and selecting days with the mouse.
#include <algorithm>
#include <iterator>

#include "ViewFixture.h"
#include "view/MainLayout.h"

namespace calvox::view::testing {
namespace {

// The grid's places from the window's layout table; the window test holds the table to
// the design's numbers.
constexpr int ColumnLeft(int column) { return layout::kGridLeft + layout::kGridColumnStep * column; }
// Row 0 is the first week; a month can reach row 5.
constexpr int RowTop(int row) { return layout::kDayNumberTop + layout::kGridRowStep * row; }
// The distance from a day's number down to its annotation. Both stand in the one array lblnumber,
// the annotations after all the numbers, so day 1 has index 0 and index kCellCount.
constexpr int kNoteBelow = layout::PlaceOf("lblnumber", layout::kCellCount).top - layout::PlaceOf("lblnumber", 0).top;

// Counts the cells by their number label and at the same time expects the annotation, 31 places
// further on in the array, to be shown or hidden with it.
int VisibleDayCells(const frmMain& form) {
  int n = 0;
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(form.lblnumber()[i]->Visible(), form.lblnumber()[i + 31]->Visible()) << "cell " << i;
    if (form.lblnumber()[i]->Visible()) ++n;
  }
  return n;
}

// Counts by colour alone and ignores visibility, so a highlight on a hidden cell counts too. The
// test of a day the new month lacks relies on this.
int HighlightedCells(const frmMain& form) {
  int n = 0;
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(form.lblnumber()[i]->BackColor(), form.lblnumber()[i + 31]->BackColor()) << "cell " << i;
    if (form.lblnumber()[i]->BackColor() == kHighlight) ++n;
  }
  return n;
}

TEST_F(MonthViewTest, ListsHoldTheYearsWithALeadingBlankAndTheMonths) {
  StartSettled();
  // 1900 to 2100 inclusive makes 201 entries, and the index of a year is the year less 1900: 2050
  // stands at 150.
  ASSERT_EQ(form->cboyear()->ListCount(), 201);
  EXPECT_EQ(form->cboyear()->List(0), " 1900");
  EXPECT_EQ(form->cboyear()->List(150), " 2050");
  EXPECT_EQ(form->cboyear()->List(200), " 2100");
  ASSERT_EQ(form->cbomonth()->ListCount(), 12);
  EXPECT_EQ(form->cbomonth()->List(0), "1");
  EXPECT_EQ(form->cbomonth()->List(11), "12");
  EXPECT_EQ(form->cboyear()->Text(), " 2006");
  EXPECT_EQ(form->cbomonth()->Text(), "10");
}

// The row in lastRowTop follows from the other fields as (firstColumn + days - 1) / 7: April 2006
// gives (6 + 30 - 1) / 7 = 5, February 2009 gives (0 + 28 - 1) / 7 = 3.
struct MonthShape {
  int year, month;
  int firstColumn;  // 0 = Sunday .. 6 = Saturday
  int days;
  int lastRowTop;  // top of the day number of the month's last day
};

// GoogleTest finds this by its name and namespace and prints a failing parameter as 2006-4 instead
// of as raw bytes.
void PrintTo(const MonthShape& s, std::ostream* os) { *os << s.year << '-' << s.month; }

class MonthShapeTest : public MonthViewTest, public ::testing::WithParamInterface<MonthShape> {};

TEST_P(MonthShapeTest, PlacesTheDaysByWeekdayAndShowsOnlyTheMonthsDays) {
  const MonthShape s = GetParam();
  StartSettled();
  ChooseMonth(s.year, s.month);
  Settle();
  EXPECT_EQ(VisibleDayCells(*form), s.days);
  EXPECT_EQ(Day(1)->Left(), ColumnLeft(s.firstColumn));
  EXPECT_EQ(Day(1)->Top(), RowTop(0));
  EXPECT_EQ(Note(1)->Left(), Day(1)->Left());
  EXPECT_EQ(Note(1)->Top(), RowTop(0) + kNoteBelow);
  EXPECT_EQ(Day(s.days)->Top(), s.lastRowTop);
  EXPECT_EQ(Note(s.days)->Top(), s.lastRowTop + kNoteBelow);
  // Runs to 31 in short months as well, because the hidden cells are placed by the same rule. For
  // a month that begins on a Saturday, day 1 gets (6 + 0) % 7 = 6 and day 2 gets 7 % 7 = 0.
  for (int d = 1; d <= 31; ++d) {
    const int column = (s.firstColumn + d - 1) % 7;
    EXPECT_EQ(Day(d)->Left(), ColumnLeft(column)) << "day " << d;
    EXPECT_EQ(Note(d)->Left(), Day(d)->Left()) << "day " << d;
    EXPECT_EQ(Note(d)->Top(), Day(d)->Top() + kNoteBelow) << "day " << d;
    // Past the month's end only the places count; the colours are checked for the days on show.
    if (d > s.days) continue;
    // Weekend colours; the festivals of these months fall on no weekend except where listed.
    if (column == 0) {
      EXPECT_EQ(Day(d)->ForeColor(), kRed) << "Sunday " << d;
    } else if (column == 6 && Day(d)->ForeColor() != kRed) {
      // A Saturday that is already red is let through, since a red festival wins over the green.
      EXPECT_EQ(Day(d)->ForeColor(), kGreen) << "Saturday " << d;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Months, MonthShapeTest,
                         ::testing::Values(MonthShape{2006, 1, 0, 31, RowTop(4)},   // 1st on a Sunday
                                           MonthShape{2006, 4, 6, 30, RowTop(5)},   // 30 days from a Saturday: six rows
                                           MonthShape{2006, 12, 5, 31, RowTop(5)},  // 31 days from a Friday: six rows
                                           MonthShape{2007, 12, 6, 31, RowTop(5)},  // 31 days from a Saturday
                                           MonthShape{2006, 6, 4, 30, RowTop(4)},   // a 30-day month
                                           MonthShape{1900, 2, 4, 28, RowTop(4)},   // 1900 is no leap year
                                           MonthShape{2000, 2, 2, 29, RowTop(4)},   // 2000 is
                                           MonthShape{2004, 2, 0, 29, RowTop(4)},   // and so is 2004
                                           MonthShape{2009, 2, 0, 28, RowTop(3)}),  // four full rows
                         [](const auto& row) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and wants each one unique, so a year and month may stand in the list
                           // only once.
                           return std::to_string(row.param.year) + "_" + std::to_string(row.param.month);
                         });

TEST_F(MonthViewTest, FirstOnASaturdayIsGreenAndTheSecondOpensTheNextRowInRed) {
  StartSettled();
  ChooseMonth(2006, 4);
  Settle();
  EXPECT_EQ(Day(1)->Left(), ColumnLeft(6));
  EXPECT_EQ(Day(1)->ForeColor(), kGreen) << "愚人节 makes it blue, the Saturday rule green";
  ChooseMonth(2006, 7);  // 1 July 2006 is a Saturday too, 建党日 turns it red
  Settle();
  // Day 2 is a Sunday, hence column 0. The plain number, unlike ColumnLeft(0), does not move with
  // the layout table.
  EXPECT_EQ(Day(2)->Left(), 240);
  EXPECT_EQ(Day(2)->Top(), RowTop(1));
  EXPECT_EQ(Day(2)->ForeColor(), kRed);
  ChooseMonth(2007, 9);  // a Saturday without a festival
  Settle();
  EXPECT_EQ(Day(1)->Left(), ColumnLeft(6));
  EXPECT_EQ(Day(1)->ForeColor(), kGreen);
  EXPECT_EQ(Day(2)->ForeColor(), kRed);
}

// The weekend colours as Qt's own calendar counts the days, Monday 1 .. Sunday 7.
QColor WeekdayColour(QDate date) {
  // Looks at the weekday alone and knows no festivals; callers that check an annotated month must
  // sort those out first.
  if (date.dayOfWeek() == Qt::Sunday) return kRed;
  if (date.dayOfWeek() == Qt::Saturday) return kGreen;
  return kBlack;
}

TEST_F(MonthViewTest, TheLaidOutGridShowsTheWeekendColoursBeforeTheAnnotationPass) {
  StartSettled();
  for (const QDate first : {QDate(2006, 4, 1), QDate(2007, 9, 1), QDate(2006, 10, 1), QDate(2000, 2, 1)}) {
    ChooseMonth(first.year(), first.month());
    // While Timer9 is still running the colours come from the layout alone. If the pass had
    // already run, festival colours could be mixed in and the loop would test something else.
    ASSERT_TRUE(form->Timer9()->isActive()) << "the pass has not run yet";
    for (int d = 1; d <= first.daysInMonth(); ++d) {
      const QDate date(first.year(), first.month(), d);
      EXPECT_EQ(Day(d)->ForeColor(), WeekdayColour(date)) << date.toString(Qt::ISODate).toStdString();
    }
    // Lets the pending pass finish, so that the timer found active in the next round was started
    // by that round's month change.
    Settle();
  }
}

TEST_F(MonthViewTest, AfterTheAnnotationPassSundaysAreRedAndSaturdaysGreenUnlessARedDay) {
  // The red days of 2006: 元旦 and 国庆节 on Sundays, 春节 on a Sunday, 建党日 on a Saturday,
  // and 妇女节, 劳动节, 儿童节 and 建军节 on working days.
  const QDate redDays[] = {QDate(2006, 1, 1), QDate(2006, 1, 29), QDate(2006, 3, 8), QDate(2006, 5, 1),
                           QDate(2006, 6, 1), QDate(2006, 7, 1),  QDate(2006, 8, 1), QDate(2006, 10, 1)};
  StartSettled();
  for (int m = 1; m <= 12; ++m) {
    ChooseMonth(2006, m);
    Settle();
    for (int d = 1; d <= QDate(2006, m, 1).daysInMonth(); ++d) {
      const QDate date(2006, m, d);
      const QColor colour = Day(d)->ForeColor();
      const std::string at = date.toString(Qt::ISODate).toStdString() + " " + colour.name().toStdString();
      // The order of the cases matters. 1 July 2006 is a Saturday and a red day, so red days come
      // first; 1 April is a Saturday with a blue festival and must be green, so weekends come
      // before the case that accepts blue.
      if (std::find(std::begin(redDays), std::end(redDays), date) != std::end(redDays)) {
        EXPECT_EQ(colour, kRed) << at;
      } else if (WeekdayColour(date) != kBlack) {
        EXPECT_EQ(colour, WeekdayColour(date)) << at;
      } else {
        EXPECT_TRUE(colour == kBlack || colour == kBlue) << at << ": a working day is black, or blue for a festival";
      }
    }
  }
}

TEST_F(MonthViewTest, ClickingADaySelectsItAndMovesTheFocusOffTheLists) {
  StartSettled();
  ChooseMonth(2006, 10);
  // The focus is put on a list first, so that finding it on Picture1 afterwards is the click's
  // doing.
  form->cbomonth()->setFocus();
  ClickDay(12);
  EXPECT_EQ(HighlightedCells(*form), 1);
  EXPECT_EQ(Day(12)->BackColor(), kHighlight);
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 12);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 10, 12));
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月12日");
  EXPECT_EQ(Text(form->lblday()), "星期四");
  EXPECT_EQ(form->lblday()->ForeColor(), kBlack);
  EXPECT_EQ(Text(form->Frame1()), "所选日期信息");
  EXPECT_EQ(form->focusWidget(), form->Picture1());
  EXPECT_FALSE(form->Frame1()->Visible()) << "the panel waits for the detail pass";
  Settle();
  EXPECT_TRUE(form->Frame1()->Visible());

  ClickDay(12);  // again: still the one selected cell
  EXPECT_EQ(HighlightedCells(*form), 1);
  EXPECT_EQ(Day(12)->BackColor(), kHighlight);
}

TEST_F(MonthViewTest, TheWeekdayLineIsRedOnSundayAndGreenOnSaturday) {
  StartSettled();
  ClickDay(29);  // Sunday
  EXPECT_EQ(Text(form->lblday()), "星期日");
  EXPECT_EQ(form->lblday()->ForeColor(), kRed);
  ClickDay(28);  // Saturday
  EXPECT_EQ(Text(form->lblday()), "星期六");
  EXPECT_EQ(form->lblday()->ForeColor(), kGreen);
  // A working day comes last to show that the line goes back to black after red and green.
  ClickDay(27);
  EXPECT_EQ(Text(form->lblday()), "星期五");
  EXPECT_EQ(form->lblday()->ForeColor(), kBlack);
}

TEST_F(MonthViewTest, ClickingAnAnnotationSelectsItsDay) {
  StartSettled();
  // The click lands on the lower label of the cell, which must lead to the same day as the number
  // above it.
  ClickAnnotation(12);
  Settle();
  EXPECT_EQ(HighlightedCells(*form), 1);
  EXPECT_EQ(Note(12)->BackColor(), kHighlight);
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 12);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 10, 12));
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年10月12日");
  EXPECT_EQ(Text(form->Label4()), "八月廿一");
}

TEST_F(MonthViewTest, ADayTheNewMonthLacksLeavesTheSelectionAndTriesOneDayLessNextTime) {
  StartSettled();
  ChooseMonth(2006, 1);
  ClickDay(31);
  Settle();
  // Taken before the month changes, to compare with after the failed change.
  const auto selected = form->monthView()->Model().Selected();
  ASSERT_EQ(selected, engine::DayNumberOf(2006, 1, 31));

  ChooseMonth(2006, 2);
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 30);
  // No day was selected, so no detail pass is started, and the panel is still hidden after Settle.
  EXPECT_FALSE(form->Timer4()->isActive());
  Settle();
  EXPECT_FALSE(form->Frame1()->Visible());
  EXPECT_EQ(HighlightedCells(*form), 1);
  EXPECT_EQ(Day(31)->BackColor(), kHighlight) << "the highlight sits on the hidden cell";
  EXPECT_FALSE(Day(31)->Visible());
  EXPECT_EQ(form->monthView()->Model().Selected(), selected);
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年1月31日");
  EXPECT_EQ(VisibleDayCells(*form), 28);

  // March has a 31st, but the change tries the kept 30, so the day first clicked does not come
  // back.
  ChooseMonth(2006, 3);
  Settle();
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 30);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 3, 30));
  EXPECT_EQ(Day(30)->BackColor(), kHighlight);
  EXPECT_EQ(Text(form->lbldate()), "公元:2006年3月30日");
  EXPECT_TRUE(form->Frame1()->Visible());
}

// There is no Settle between the changes: the day is taken off during the month change itself, not
// in a timed pass.
TEST_F(MonthViewTest, EveryFailedMonthChangeTakesOneMoreDayOff) {
  StartSettled();
  ChooseMonth(2006, 3);
  ClickDay(31);
  ChooseMonth(2006, 2);  // 31 fails: 30
  ChooseMonth(2007, 2);  // 30 fails: 29
  ChooseMonth(2008, 2);  // 29 exists in 2008
  Settle();
  EXPECT_EQ(form->monthView()->Model().KeptDay(), 29);
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2008, 2, 29));
}

// Start-up sets the lists to the month it shows; the user's first choice of a year then
// counts, with the month on show.
TEST_F(MonthViewTest, TheListsFollowTheMonthOnShowAndTheFirstYearChoiceCounts) {
  StartSettled();
  EXPECT_EQ(form->cboyear()->Text(), " 2006");
  EXPECT_EQ(form->cbomonth()->Text(), "10");
  // A list index, not a year: 2007 - 1900 = 107.
  form->cboyear()->SetListIndex(2007 - 1900);
  EXPECT_TRUE(form->Timer9()->isActive());
  EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(2007, 10, 1));
  EXPECT_EQ(Text(form->Label6()), "提示:本程序农历查询界限为1900年1月31日至2101年1月28日。");
  Settle();
  // Index 4 is May, as the months start at index 0. The result must be May 2007, so the year
  // chosen just before has to survive a change of the month alone.
  form->cbomonth()->SetListIndex(4);
  EXPECT_EQ(form->monthView()->Model().MonthStart(), engine::DayNumberOf(2007, 5, 1)) << "the year on show kept";
}

TEST_F(MonthViewTest, AMonthChangeWritesTheRangeNoticeAndTheSelectedCaption) {
  StartSettled();
  // Makes sure that the caption for today is there at first, so the next check sees a real change.
  ASSERT_EQ(Text(form->Frame1()), "今天(本机日期)信息");
  ChooseMonth(2006, 11);
  EXPECT_EQ(Text(form->Frame1()), "所选日期信息");
  EXPECT_EQ(Text(form->Label6()), "提示:本程序农历查询界限为1900年1月31日至2101年1月28日。");
  EXPECT_EQ(form->monthView()->Model().Selected(), engine::DayNumberOf(2006, 11, 30)) << "the day number is kept";
}

}  // namespace
}  // namespace calvox::view::testing

namespace calvox::view::testing {
namespace {

TEST_F(MonthViewTest, EachLabelOfTheGridNamesItsCell) {
  StartSettled();
  const DayCells& cells = form->cells();
  for (int day = 1; day <= DayCells::kCount; ++day) {
    // Cells count from 0 and days from 1, so day 1 is cell 0 whichever of its two labels is asked
    // about.
    EXPECT_EQ(cells.CellOf(Day(day)), day - 1);
    EXPECT_EQ(cells.CellOf(Note(day)), day - 1);
    EXPECT_TRUE(cells.IsNumber(Day(day)) && !cells.IsNote(Day(day)));
    EXPECT_TRUE(cells.IsNote(Note(day)) && !cells.IsNumber(Note(day)));
    // Compares addresses: the accessor must give the very label on the form.
    EXPECT_EQ(&cells.Number(day - 1), Day(day));
    EXPECT_EQ(&cells.Note(day - 1), Note(day));
  }
  // A label outside the grid and a null pointer both belong to no cell.
  EXPECT_FALSE(cells.CellOf(form->Label5()));
  EXPECT_FALSE(cells.CellOf(nullptr));
}

}  // namespace
}  // namespace calvox::view::testing

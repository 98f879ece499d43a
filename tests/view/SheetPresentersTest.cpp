// One day's sheet through each presenter: the window's panel, calvox day (its lines and its
// JSON) and calvox ics find the same texts in it, since none of them puts a text together.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/Commands.h"
#include "cli/IcsCalendar.h"
#include "cli/Output.h"
#include "sheet/DaySheet.h"
#include "view/HolidayMarks.h"
#include "view/PersonalDates.h"
#include "ViewFixture.h"

namespace calvox::view::testing {
namespace {

namespace fs = std::filesystem;

std::string Std(const QString& text) { return text.toStdString(); }

// calvox ics's events of the sheet, their folded lines joined again.
std::string IcsOf(const sheet::DaySheet& sheet) {
  const fs::path file = fs::path(::testing::TempDir()) / ("calvox_sheet_ics_" + std::to_string(::getpid()));
  {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    {
      cli::Output out(fd);
      cli::WriteIcsEventsOf(out, sheet);
    }
    ::close(fd);
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(file);
  for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

std::vector<std::string> Lines(const std::string& text, char end = '\n') {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line, end);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

dates::PersonalDate Solar(std::string name, int month, int day, int first) {
  dates::PersonalDate d;
  d.Name = std::move(name);
  d.Calendar = dates::CalendarKind::Solar;
  d.Month = month;
  d.Day = day;
  d.FirstYear = first;
  return d;
}

class SheetPresenters : public MonthViewTest {};

TEST_F(SheetPresenters, ThePanelTheDayCommandAndTheExportShowOneSheetsTexts) {
  StartSettled(QDate(2026, 9, 1));
  holidays::HolidayCalendar holidays =
      holidays::HolidayCalendar(holidays::DefaultHolidayFolders(), [](std::string_view) {});
  const sheet::DayDates dates({Solar("妈妈生日", 9, 25, 1966), Solar("结婚", 9, 25, 2016)});
  struct Case {
    engine::DayNumber day;
    bool term;
  };
  // 中秋节 with two 纪念日; 国庆节, a holiday; 冬至, a term day.
  for (const Case c : {Case{engine::DayNumberOf(2026, 9, 25), false}, Case{engine::DayNumberOf(2026, 10, 1), false},
                       Case{engine::DayNumberOf(2026, 12, 22), true}}) {
    const sheet::DaySheet s = sheet::DaySheetOf(c.day, {}, {&holidays, &dates});
    SCOPED_TRACE(s.LongDate);

    form->monthView()->ShowSheet(s);
    const auto j = nlohmann::json::parse(cli::DayJson(s));
    const auto text = Lines(cli::DayPanelText(s));
    const auto ics = Lines(IcsOf(s));

    // The lunar date, the year and the month and day pairs.
    EXPECT_EQ(Std(Text(form->Label4())), j["lunarText"]);
    EXPECT_TRUE(Has(text, "农历:" + Std(Text(form->Label4()))));
    EXPECT_EQ(Std(Text(form->Label3())), j["yearText"]);
    EXPECT_EQ(Std(Text(form->Label14())), j["ganzhiLine"]);
    EXPECT_TRUE(Has(text, "月日干支:" + Std(Text(form->Label14()))));
    EXPECT_EQ(Std(form->Image2()[0]->ToolTipText()), j["zodiacTooltip"]);
    // The star sign and the term.
    EXPECT_EQ(Std(Text(form->Label8())), j["starSign"]);
    EXPECT_EQ(Std(form->Image1()[0]->ToolTipText()), j["starSignTooltip"]);
    EXPECT_EQ(Std(Text(form->Label12())), j["solarTermCaption"]);
    EXPECT_EQ(Std(form->Label12()->ToolTipText()), j["solarTermTooltip"]);
    EXPECT_EQ(!Text(form->Label12()).isEmpty(), c.term);
    if (c.term) {
      EXPECT_TRUE(Has(text, "节气:" + Std(form->Label12()->ToolTipText())));
    }
    // The festivals, the holiday line, the almanac line and the 纪念日.
    EXPECT_EQ(Std(Text(form->Label5())), j["festivalLine"]);
    if (!Text(form->Label5()).isEmpty()) {
      EXPECT_TRUE(Has(text, "节日:" + Std(Text(form->Label5()))));
    }
    const std::string holiday = Std(form->holidayMarks()->Line().Caption());
    EXPECT_EQ(holiday, j["holiday"].is_null() ? std::string() : j["holiday"]["line"].get<std::string>());
    if (!holiday.empty()) {
      EXPECT_TRUE(Has(text, holiday));
    }
    const std::string almanac = Std(form->almanacLine()->Line().Caption());
    EXPECT_EQ(almanac, j["almanac"]["line"]);
    if (!almanac.empty()) {
      EXPECT_TRUE(Has(text, almanac));
    }
    const std::string datesLine = Std(form->personalDates()->Line().Caption());
    EXPECT_EQ(datesLine, j["datesLine"]);
    if (!datesLine.empty()) {
      EXPECT_TRUE(Has(text, datesLine));
    }
    EXPECT_EQ(datesLine.empty(), c.day != engine::DayNumberOf(2026, 9, 25));
    // The heading the selection writes.
    const sheet::DayHeading heading = sheet::DayHeadingOf(c.day);
    EXPECT_EQ(text.front(), heading.DateLine + " " + std::string(heading.WeekdayName));
    EXPECT_EQ(heading.WeekdayName, j["weekdayName"]);

    // Every event of the day is described by the sheet's lunar date, and each festival and
    // term has its event.
    EXPECT_TRUE(Has(ics, "DESCRIPTION:" + s.LunarDescription)) << IcsOf(s);
    EXPECT_EQ(s.LunarDescription, "农历:" + std::string(s.Record.Lunar->LunarYearText) + Std(Text(form->Label4())));
    if (!s.Record.LunarFestivalName.empty()) {
      EXPECT_TRUE(Has(ics, "SUMMARY:" + std::string(s.Record.LunarFestivalName)));
    }
    for (const auto name : s.Record.GregorianFestivalNames) EXPECT_TRUE(Has(ics, "SUMMARY:" + std::string(name)));
    if (c.term) {
      EXPECT_TRUE(Has(ics, "SUMMARY:" + j["solarTerm"].get<std::string>()));
    }
  }
}

}  // namespace
}  // namespace calvox::view::testing

/*
 * Checks which records ValidationError accepts and how a date, its count and its reminder read as
 * Chinese text. Both parts start from one valid record and change it, so a result can be traced to
 * the fields that were touched. Validation is a table of small changes with the expected verdict.
 * The text tests alter one record step by step, so there the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "dates/PersonalDate.h"

namespace calvox::dates {
namespace {

// The base record for the tests below. It has to pass validation itself, or a row that expects a
// refusal would prove nothing; the first row of the table checks that.
PersonalDate Valid() {
  PersonalDate d;
  d.Name = "妈妈生日";
  d.Calendar = CalendarKind::Lunar;
  d.Month = 8;
  d.Day = 15;
  return d;
}

struct Row {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work on the
  // record they are given.
  void (*change)(PersonalDate&);
  bool valid;
};

// ValidationError gives no value for a record that can be kept and a message otherwise. Limits are
// tested from both sides: 40 and 41 characters of name, 200 and 201 of note, lunar day 30 and 31.
TEST(ValidationError, AcceptsWhatCanBeKeptAndRefusesTheRest) {
  const Row rows[] = {
      {"the plain lunar date", [](PersonalDate&) {}, true},
      {"40 Chinese characters",
       [](PersonalDate& d) {
         d.Name.clear();
         // The limit counts characters, not bytes: this character takes three bytes in UTF-8, so
         // the accepted name is 120 bytes long.
         for (int i = 0; i < 40; ++i) d.Name += "字";
       },
       true},
      {"41 characters",
       [](PersonalDate& d) {
         d.Name.clear();
         for (int i = 0; i < 41; ++i) d.Name += "字";
       },
       false},
      {"an empty name", [](PersonalDate& d) { d.Name.clear(); }, false},
      {"a name of blanks and ideographic spaces", [](PersonalDate& d) { d.Name = " \u3000 "; }, false},
      {"a name with a line break", [](PersonalDate& d) { d.Name = "a\nb"; }, false},
      {"a name with CSI, the 8-bit escape", [](PersonalDate& d) { d.Name = "\u009B31m红"; }, false},
      {"a name with NEL, the 8-bit line break", [](PersonalDate& d) { d.Name = "a\u0085b"; }, false},
      {"a name with the line separator", [](PersonalDate& d) { d.Name = "a\u2028b"; }, false},
      {"a note with the paragraph separator", [](PersonalDate& d) { d.Note = "a\u2029b"; }, false},
      {"a name of no-break spaces", [](PersonalDate& d) { d.Name = "\u00A0\u00A0"; }, false},
      {"a name of zero-width and thin spaces", [](PersonalDate& d) { d.Name = "\u200B\u2009\uFEFF"; }, false},
      {"a name with a no-break space in it", [](PersonalDate& d) { d.Name = "\u00A0妈妈"; }, true},
      {"a name that is not UTF-8", [](PersonalDate& d) { d.Name = "\xC3\x28"; }, false},
      {"an overlong UTF-8 form", [](PersonalDate& d) { d.Name = "\xE0\x80\xAF"; }, false},
      {"SQL in a name is just a name", [](PersonalDate& d) { d.Name = "'); DROP TABLE personal_dates; --"; }, true},
      {"200 characters of note", [](PersonalDate& d) { d.Note = std::string(200, 'n'); }, true},
      {"201 characters of note", [](PersonalDate& d) { d.Note = std::string(201, 'n'); }, false},
      {"lunar day 30", [](PersonalDate& d) { d.Day = 30; }, true},
      {"lunar day 31", [](PersonalDate& d) { d.Day = 31; }, false},
      {"lunar month 13", [](PersonalDate& d) { d.Month = 13; }, false},
      {"lunar month 0", [](PersonalDate& d) { d.Month = 0; }, false},
      {"闰四月 of 2020, which has it",
       [](PersonalDate& d) {
         d.Month = 4;
         d.Leap = true;
         d.FirstYear = 2020;
       },
       true},
      {"闰四月 of 2021, which has none",
       [](PersonalDate& d) {
         // The same date as in the row before; the first year alone decides, because a date cannot
         // have begun in a leap month its year did not have.
         d.Month = 4;
         d.Leap = true;
         d.FirstYear = 2021;
       },
       false},
      {"闰四月 without a first year: some year has it",
       [](PersonalDate& d) {
         // Without a first year there is no single year to check against, so it is enough that the
         // table has this leap month somewhere.
         d.Month = 4;
         d.Leap = true;
       },
       true},
      {"闰正月: no year of the table has it",
       [](PersonalDate& d) {
         d.Month = 1;
         d.Leap = true;
       },
       false},
      {"闰四月 of 1850, outside the table",
       [](PersonalDate& d) {
         // The table cannot tell which leap month 1850 had, so the record gets the benefit of the
         // doubt.
         d.Month = 4;
         d.Leap = true;
         d.FirstYear = 1850;
       },
       true},
      {"公历 02-29",
       [](PersonalDate& d) {
         // Accepted without a first year since leap years have the day. With one, that year must
         // have it too: 2024 does, 2023 does not.
         d.Calendar = CalendarKind::Solar;
         d.Month = 2;
         d.Day = 29;
       },
       true},
      {"公历 02-29 of 2024",
       [](PersonalDate& d) {
         d.Calendar = CalendarKind::Solar;
         d.Month = 2;
         d.Day = 29;
         d.FirstYear = 2024;
       },
       true},
      {"公历 02-29 of 2023",
       [](PersonalDate& d) {
         d.Calendar = CalendarKind::Solar;
         d.Month = 2;
         d.Day = 29;
         d.FirstYear = 2023;
       },
       false},
      {"公历 02-30",
       [](PersonalDate& d) {
         d.Calendar = CalendarKind::Solar;
         d.Month = 2;
         d.Day = 30;
       },
       false},
      {"公历 04-31",
       [](PersonalDate& d) {
         d.Calendar = CalendarKind::Solar;
         d.Month = 4;
         d.Day = 31;
       },
       false},
      {"a Gregorian leap month",
       [](PersonalDate& d) {
         // Month 8 and day 15 from the base record are fine in the Gregorian calendar, so the leap
         // flag is what gets this refused.
         d.Calendar = CalendarKind::Solar;
         d.Leap = true;
       },
       false},
      {"a reminder 3 days before", [](PersonalDate& d) { d.RemindDaysBefore = 3; }, true},
      {"a reminder 2 days before", [](PersonalDate& d) { d.RemindDaysBefore = 2; }, false},
      {"no reminder", [](PersonalDate& d) { d.RemindDaysBefore.reset(); }, true},
      {"first year 0", [](PersonalDate& d) { d.FirstYear = 0; }, false},
      {"first year 10000", [](PersonalDate& d) { d.FirstYear = 10000; }, false},
  };
  for (const auto& row : rows) {
    // A new record for each row, so that changes do not add up from one row to the next.
    PersonalDate d = Valid();
    row.change(d);
    const auto error = ValidationError(d);
    // On a mismatch the output shows the message of an unexpected refusal, or "accepted" where a
    // refusal was expected.
    EXPECT_EQ(!error.has_value(), row.valid) << row.what << ": " << error.value_or("accepted");
  }
}

// One record is carried through the whole test, so each expectation depends on the assignments
// above it.
TEST(PersonalDateTexts, NameTheDateAndTheCount) {
  PersonalDate d = Valid();
  EXPECT_EQ(DateText(d), "农历八月十五");
  d.Month = 4;
  d.Leap = true;
  EXPECT_EQ(DateText(d), "农历闰四月十五");
  d.Calendar = CalendarKind::Solar;
  // A Gregorian date with the leap flag is not a valid record, so the flag is cleared along with
  // the change of calendar.
  d.Leap = false;
  d.Month = 2;
  d.Day = 29;
  EXPECT_EQ(DateText(d), "公历2月29日");

  d.FirstYear = 1966;
  // The count is the year asked for less the first year: 2026 - 1966 gives 60, worded as an age
  // for the default kind and as 周年 for an anniversary.
  EXPECT_EQ(CountText(d, 2026), "60岁");
  EXPECT_EQ(CountText(d, 1966), "");  // the day itself counts nothing yet
  d.DateKind = Kind::Anniversary;
  EXPECT_EQ(CountText(d, 1976), "10周年");
  // Without a first year there is nothing to count from, so the text is empty.
  d.FirstYear.reset();
  EXPECT_EQ(CountText(d, 2026), "");
  // No value and 0 differ: the first means no reminder, the second a reminder on the day itself.
  EXPECT_EQ(ReminderText(std::nullopt), "不提醒");
  EXPECT_EQ(ReminderText(0), "当天");
  EXPECT_EQ(ReminderText(7), "提前7天");
}

TEST(PersonalDateTexts, NameAnOccurrenceAsThePanelDoes) {
  PersonalDate d = Valid();
  d.Name = "妈妈的生日";
  d.FirstYear = 1966;
  EXPECT_EQ(ItemText(d, 2026), "妈妈的生日（农历八月十五，60岁）");
  // In the first year the count is empty, and the comma before it has to go as well.
  EXPECT_EQ(ItemText(d, 1966), "妈妈的生日（农历八月十五）");
  // Head and tail joined must give the same text as the whole, so that code showing the two parts
  // separately cannot drift from ItemText.
  EXPECT_EQ(ItemHead(d) + ItemTail(d, 2027), ItemText(d, 2027));
}

}  // namespace
}  // namespace calvox::dates

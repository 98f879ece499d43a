// The direct iCalendar text writer against libical's own writing of the same properties:
// the same bytes for every kind of value calvox ics writes, and folding and escaping as
// RFC 5545 has them.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/IcsText.h"

namespace calvox::cli {
namespace {

std::string ByLibical(icalproperty* property) {
  char* text = icalproperty_as_ical_string_r(property);
  std::string s = text;
  std::free(text);
  icalproperty_free(property);
  return s;
}

std::string Direct(std::string_view name, std::string_view value) {
  std::string line(name);
  line += ':';
  AppendIcsText(line, value);
  std::string out;
  AppendFoldedLine(out, line);
  return out;
}

// Every physical line at most 75 octets, each ending in CRLF with no CR or LF elsewhere,
// continuations starting with a space and holding more than it; unfolded, `line`.
void ExpectWellFolded(const std::string& text, const std::string& line) {
  std::string unfolded;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string piece = text.substr(start, end - start);
    EXPECT_LE(piece.size(), 75u) << piece;
    EXPECT_EQ(piece.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF: " << piece;
    if (start > 0) {
      ASSERT_GE(piece.size(), 2u) << "an empty continuation in " << text;
      ASSERT_EQ(piece[0], ' ');
      EXPECT_NE(static_cast<unsigned char>(piece[1]) & 0xC0, 0x80u) << "a piece starts inside a character: " << piece;
    }
    unfolded += start > 0 ? piece.substr(1) : piece;
  }
  EXPECT_EQ(start, text.size()) << "the text ends with CRLF";
  EXPECT_EQ(unfolded, line);
}

bool WellFolded(const std::string& text) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string piece = text.substr(start, end - start);
    if (piece.size() > 75 || piece.find_first_of("\r\n") != std::string::npos || (start > 0 && piece.size() < 2))
      return false;
  }
  return start == text.size();
}

TEST(IcsText, WritesEveryValueAsLibicalDoes) {
  const std::string longChinese =
      "国务院办公厅关于2026年部分节假日安排的通知（国办发明电〔2025〕7号）：元旦放假调休，共3天。";
  const std::string values[] = {
      "冬至",
      "农历:丙午(马)年冬月初十",
      "元旦：2026年1月1日至2026年1月3日放假，共3天。" + longChinese,
      longChinese + longChinese + longChinese,
      std::string(62, 'a'),  // with "SUMMARY:" 70 octets, one line
      std::string(66, 'a'),  // 74
      std::string(67, 'a'),  // 75: folded
      std::string(140, 'b'),
      std::string(60, 'c') + " " + std::string(30, 'd'),
      std::string(60, 'c') + ";" + std::string(30, 'd'),
      std::string(60, 'c') + ":" + std::string(30, 'd'),
      std::string(65, 'e') + "冬至冬至",  // a character across the 75th octet
      "a,b;c\\d",
      "two\nlines",
  };
  for (const std::string& value : values) {
    EXPECT_EQ(Direct("SUMMARY", value), ByLibical(icalproperty_new_summary(value.c_str()))) << value;
    EXPECT_EQ(Direct("DESCRIPTION", value), ByLibical(icalproperty_new_description(value.c_str()))) << value;
  }
}

TEST(IcsText, ARestOf73Or74OctetsIsWrittenWholeWhereLibicalSplitsTheLineEnd) {
  // libical 3.0 counts the CRLF in the line and breaks inside it: "b\r\r\n \n", a bare CR
  // and LF, for a rest of 73 octets; an empty continuation for 74. Everywhere else the same.
  int differ = 0;
  std::vector<std::string> values;
  for (std::size_t n = 60; n <= 240; ++n) {
    values.emplace_back(n, 'b');
    std::string chinese(n % 3, 'c');  // three-octet characters from every offset
    for (std::size_t k = 0; k < n / 3; ++k) chinese += "节";
    values.push_back(chinese);
  }
  for (const std::string& value : values) {
    const std::string ours = Direct("SUMMARY", value);
    ExpectWellFolded(ours, "SUMMARY:" + value);
    const std::string theirs = ByLibical(icalproperty_new_summary(value.c_str()));
    if (WellFolded(theirs)) {
      EXPECT_EQ(ours, theirs) << value;
    } else {
      ++differ;
    }
  }
  EXPECT_GT(differ, 0) << "libical no longer splits the line end: the exception can go";
}

TEST(IcsText, FoldsIntoPiecesOfAtMost75OctetsAtCharacterBoundaries) {
  std::string text;
  for (int k = 0; k < 40; ++k) text += k % 3 ? "节气" : "a";
  ExpectWellFolded(Direct("DESCRIPTION", text), "DESCRIPTION:" + text);
}

TEST(IcsText, EscapesTheCharactersTextReserves) {
  const struct {
    const char* value;
    const char* written;
  } rows[] = {{"a,b", "a\\,b"},  {"a;b", "a\\;b"}, {"a\\b", "a\\\\b"},
              {"a\nb", "a\\nb"}, {"a\x01z", "az"}, {"a\tb", "a\tb"}};
  for (const auto& row : rows) {
    std::string out;
    AppendIcsText(out, row.value);
    EXPECT_EQ(out, row.written) << row.value;
  }
}

TEST(IcsText, DatesAndStamps) {
  EXPECT_EQ(IcsDate({2026, 1, 5}), "20260105");
  EXPECT_EQ(IcsDate({1900, 12, 31}), "19001231");
  EXPECT_EQ(IcsUtcStamp(1797552000), "20261218T000000Z");
  EXPECT_EQ(IcsUtcStamp(1797638399), "20261218T235959Z");
  EXPECT_EQ(IcsUtcStamp(0), "19700101T000000Z");
}

// A whole event, with and without its alarm, as libical writes the same component: the one
// writer of calvox ics, of --dates and of the calendar folder.
TEST(IcsText, AnEventWithItsAlarmIsWrittenAsLibicalWritesIt) {
  const std::time_t now = 1797552000;
  const icaltimetype stamp = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
  const engine::DayNumber day = engine::DayNumberOf(2026, 9, 25);
  const std::string summary = "妈妈生日（60岁）, a;b";
  const std::string description =
      "农历八月十五\n农历:丙午(马)年八月十五\n一条很长的备注，一条很长的备注，一条很长的备注，一条很长的备注";
  for (const std::optional<int> remind : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1},
                                          std::optional<int>{3}, std::optional<int>{7}}) {
    SCOPED_TRACE(remind ? std::to_string(*remind) : "none");
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid("date-1-2026@calvox"));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icaltimetype start = icaltime_null_date();
    start.year = 2026, start.month = 9, start.day = 25;
    icaltimetype end = start;
    end.day = 26;
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    icalcomponent_add_property(event, icalproperty_new_dtend(end));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(event, icalproperty_new_categories("生日"));
    icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_property(event, icalproperty_new_sequence(2));
    if (remind) {
      icalcomponent* alarm = icalcomponent_new_valarm();
      icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
      icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
      struct icaltriggertype trigger {};
      trigger.time = icaltime_null_time();
      trigger.duration = icaldurationtype_from_int((9 - 24 * *remind) * 3600);
      icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
      icalcomponent_add_component(event, alarm);
    }
    char* text = icalcomponent_as_ical_string_r(event);
    const std::string byLibical = text;
    std::free(text);
    icalcomponent_free(event);

    std::string direct;
    AppendIcsEvent(direct, {"date-1-2026@calvox", day, day, summary, "生日", description, remind, "SEQUENCE:2\r\n"},
                   IcsUtcStamp(now));
    EXPECT_EQ(direct, byLibical);
  }
}

}  // namespace
}  // namespace calvox::cli

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Colours.h"

namespace calvox::dates {

// What a 纪念日 is; the order is the order of the dialog's list and of the stored codes.
enum class Kind : std::uint8_t { Birthday, Anniversary, Memorial, Other };
inline constexpr std::array<std::string_view, 4> KindNames{"生日", "纪念日", "忌日", "其他"};

// The colour of a kind's mark in the grid.
inline constexpr std::array<engine::Rgb, 4> KindColours{engine::Rgb{255, 128, 0},   // 生日: orange
                                                        engine::Rgb{220, 0, 120},   // 纪念日: rose
                                                        engine::Rgb{96, 96, 96},    // 忌日: grey
                                                        engine::Rgb{0, 140, 140}};  // 其他: teal

std::string_view NameOf(Kind kind) noexcept;
std::optional<Kind> KindNamed(std::string_view name) noexcept;

enum class CalendarKind : std::uint8_t { Lunar, Solar };

// The days before an occurrence on which its reminder comes; no value means 不提醒.
inline constexpr std::array<int, 4> ReminderChoices{0, 1, 3, 7};
bool IsReminderChoice(int daysBefore) noexcept;
// 不提醒, 当天, 提前1天 ...
std::string ReminderText(std::optional<int> daysBefore);

inline constexpr int kMaxNameLength = 40;   // characters
inline constexpr int kMaxNoteLength = 200;  // characters
inline constexpr int kFirstYearMin = 1;
inline constexpr int kFirstYearMax = 9999;

// One 纪念日 as the user entered it. A lunar date is month 1..12, day 1..30 and the leap
// flag; a Gregorian date month 1..12 and a day that month has in a leap year. The first
// year (a lunar year for a lunar date) counts the age or the anniversaries.
struct PersonalDate {
  std::int64_t Id = 0;  // 0 until stored
  std::string Name;     // UTF-8, 1..40 characters
  Kind DateKind = Kind::Birthday;
  CalendarKind Calendar = CalendarKind::Lunar;
  int Month = 1;
  int Day = 1;
  bool Leap = false;  // lunar dates only
  std::optional<int> FirstYear;
  std::optional<int> RemindDaysBefore = 0;  // 当天
  std::string Note;                         // UTF-8, up to 200 characters

  friend bool operator==(const PersonalDate&, const PersonalDate&) = default;
};

// Characters (code points) of a UTF-8 text; empty when the text is not valid UTF-8.
std::optional<std::size_t> CharacterCount(std::string_view utf8) noexcept;

// Why the name cannot be stored, or empty: 1..40 characters of valid UTF-8, not only
// blanks, no control characters (a name is one line in every list).
std::optional<std::string> NameError(std::string_view name);

// Why the record cannot be stored, or empty. A leap month must exist: in the first year
// when that is a year of the lunar table, otherwise in some year of it. A Gregorian 02-29
// with a first year needs a leap year.
std::optional<std::string> ValidationError(const PersonalDate& date);

// 农历八月十五, 农历闰四月十五, 公历2月29日
std::string DateText(const PersonalDate& date);

// 60岁 for a birthday, 10周年 otherwise; empty without a first year or for the first year
// itself and the years before it.
std::string CountText(const PersonalDate& date, int occurrenceYear);

// How a 纪念日 is named wherever one occurrence of it is shown (the panel, the grid's tooltip,
// the events of a calendar folder): "妈妈生日（农历八月十五，60岁）", or "妈妈生日（农历八月十五）"
// without a count. In two parts for those that show many years of one date: the head
// "妈妈生日（农历八月十五" is the same every year, the tail "，60岁）" or "）" is the year's.
std::string ItemHead(const PersonalDate& date);
std::string ItemTail(const PersonalDate& date, int occurrenceYear);
std::string ItemText(const PersonalDate& date, int occurrenceYear);

}  // namespace calvox::dates

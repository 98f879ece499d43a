#include "dates/PersonalDate.h"

#include <algorithm>
#include <vector>

#include "engine/DayNumber.h"
#include "engine/Tables.h"

namespace calvox::dates {

std::string_view NameOf(Kind kind) noexcept { return KindNames[static_cast<std::size_t>(kind)]; }

std::optional<Kind> KindNamed(std::string_view name) noexcept {
  for (std::size_t i = 0; i < KindNames.size(); ++i)
    if (KindNames[i] == name) return static_cast<Kind>(i);
  return std::nullopt;
}

bool IsReminderChoice(int daysBefore) noexcept {
  return std::find(ReminderChoices.begin(), ReminderChoices.end(), daysBefore) != ReminderChoices.end();
}

std::string ReminderText(std::optional<int> daysBefore) {
  if (!daysBefore) return "不提醒";
  if (*daysBefore == 0) return "当天";
  return "提前" + std::to_string(*daysBefore) + "天";
}

std::optional<std::size_t> CharacterCount(std::string_view s) noexcept {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      length = 1;
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      cp = c & 0x1FU;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      cp = c & 0x0FU;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      cp = c & 0x07U;
    } else {
      return std::nullopt;
    }
    if (i + length > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0U) != 0x80U) return std::nullopt;
      cp = (cp << 6) | (next & 0x3FU);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;
    i += length;
  }
  return count;
}

namespace {

// The code points of text already known to be UTF-8.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < length && i + k < s.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    codes.push_back(code);
    i += length;
  }
  return codes;
}

// C0, DEL and C1 (CSI and the other 8-bit controls a terminal may obey), and the line and
// paragraph separators, which break a line where no line break is seen.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Blanks and characters that show nothing of their own: the spaces of every width, the
// zero-width characters, direction marks and fillers.
bool IsInvisible(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0xAD || c == 0x115F || c == 0x1160 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) || c == 0x202F || c == 0x205F || (c >= 0x2060 && c <= 0x2064) || c == 0x3000 ||
         c == 0x3164 || c == 0xFEFF || c == 0xFFA0;
}

std::optional<std::string> TextError(std::string_view what, std::string_view text, std::size_t max) {
  const auto count = CharacterCount(text);
  if (!count) return std::string(what) + " is not valid UTF-8";
  if (*count > max)
    return std::string(what) + " has " + std::to_string(*count) + " characters, at most " + std::to_string(max) +
           " are allowed";
  const auto codes = CodePoints(text);
  if (std::any_of(codes.begin(), codes.end(), IsControl)) return std::string(what) + " holds a control character";
  return std::nullopt;
}

bool LeapMonthExistsSomewhere(int month) {
  for (int i = 0; i < engine::kLastLunarYear - engine::kFirstLunarYear + 1; ++i)
    if (engine::LeapMonthOf(engine::LunarYearCodes[static_cast<std::size_t>(i)]) == month) return true;
  return false;
}

}  // namespace

std::optional<std::string> NameError(std::string_view name) {
  if (name.empty()) return std::string("the name is empty");
  if (auto e = TextError("the name", name, kMaxNameLength)) return e;
  const auto codes = CodePoints(name);
  if (std::all_of(codes.begin(), codes.end(), IsInvisible)) return std::string("the name has no visible character");
  return std::nullopt;
}

std::optional<std::string> ValidationError(const PersonalDate& d) {
  if (auto e = NameError(d.Name)) return e;
  if (auto e = TextError("the note", d.Note, kMaxNoteLength)) return e;
  if (static_cast<std::size_t>(d.DateKind) >= KindNames.size()) return std::string("unknown kind");
  if (d.RemindDaysBefore && !IsReminderChoice(*d.RemindDaysBefore))
    return "a reminder comes 0, 1, 3 or 7 days before, not " + std::to_string(*d.RemindDaysBefore);
  if (d.FirstYear && (*d.FirstYear < kFirstYearMin || *d.FirstYear > kFirstYearMax))
    return "the first year " + std::to_string(*d.FirstYear) + " is outside 1..9999";
  if (d.Month < 1 || d.Month > 12) return "there is no month " + std::to_string(d.Month);
  if (d.Calendar == CalendarKind::Lunar) {
    if (d.Day < 1 || d.Day > 30) return "a lunar month has no day " + std::to_string(d.Day);
    if (d.Leap) {
      const bool inTable =
          d.FirstYear && *d.FirstYear >= engine::kFirstLunarYear && *d.FirstYear <= engine::kLastLunarYear;
      if (inTable) {
        if (engine::LeapMonthOf(
                engine::LunarYearCodes[static_cast<std::size_t>(*d.FirstYear - engine::kFirstLunarYear)]) != d.Month)
          return "lunar year " + std::to_string(*d.FirstYear) + " has no leap month " + std::to_string(d.Month);
      } else if (!LeapMonthExistsSomewhere(d.Month)) {
        return "no lunar year from 1900 to 2100 has a leap month " + std::to_string(d.Month);
      }
    }
  } else {
    if (d.Leap) return "a Gregorian date has no leap month";
    // Any leap year serves to test the day; a first year must have the day itself.
    if (!engine::IsValidDate(2000, d.Month, d.Day))
      return "there is no Gregorian date " + std::to_string(d.Month) + "-" + std::to_string(d.Day);
    if (d.FirstYear && !engine::IsValidDate(*d.FirstYear, d.Month, d.Day))
      return "the year " + std::to_string(*d.FirstYear) + " has no " + std::to_string(d.Month) + "-" +
             std::to_string(d.Day);
  }
  return std::nullopt;
}

std::string DateText(const PersonalDate& d) {
  if (d.Calendar == CalendarKind::Solar) return "公历" + std::to_string(d.Month) + "月" + std::to_string(d.Day) + "日";
  std::string text = "农历";
  if (d.Leap) text += "闰";
  text += engine::LunarMonthNames[static_cast<std::size_t>(std::clamp(d.Month, 1, 12))];
  text += "月";
  text += engine::LunarDayNames[static_cast<std::size_t>(std::clamp(d.Day, 1, 30))];
  return text;
}

std::string CountText(const PersonalDate& d, int occurrenceYear) {
  if (!d.FirstYear || occurrenceYear <= *d.FirstYear) return {};
  const int count = occurrenceYear - *d.FirstYear;
  return std::to_string(count) + (d.DateKind == Kind::Birthday ? "岁" : "周年");
}

std::string ItemHead(const PersonalDate& d) { return d.Name + "（" + DateText(d); }

std::string ItemTail(const PersonalDate& d, int occurrenceYear) {
  const std::string count = CountText(d, occurrenceYear);
  return count.empty() ? std::string("）") : "，" + count + "）";
}

std::string ItemText(const PersonalDate& d, int occurrenceYear) { return ItemHead(d) + ItemTail(d, occurrenceYear); }

}  // namespace calvox::dates

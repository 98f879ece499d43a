#include "cli/DateArguments.h"

#include <ctime>
#include <vector>

namespace calvox::cli {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Splits year-month-day (or year-month, or a year) into its numbers: a year of 1 to 4
// digits, a month and a day of 1 or 2, nothing else (no sign, no blank, no longer run of
// leading zeros). False for anything else.
bool SplitNumbers(std::string_view text, std::vector<long>& parts, std::size_t count) {
  static constexpr std::size_t kMaxDigits[] = {4, 2, 2};
  parts.clear();
  std::size_t start = 0;
  while (parts.size() < count) {
    const std::size_t dash = text.find('-', start);
    const std::string_view part =
        text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
    if (part.empty() || part.size() > kMaxDigits[parts.size()]) return false;
    long value = 0;
    for (const char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    parts.push_back(value);
    if (dash == std::string_view::npos) return parts.size() == count;
    start = dash + 1;
  }
  return false;  // more parts than asked for
}

std::string YearError(long year) { return "year " + std::to_string(year) + " is outside 1..9999"; }

}  // namespace

std::variant<engine::DayNumber, DateError> ParseDate(std::string_view text) {
  std::vector<long> p;
  if (!SplitNumbers(text, p, 3)) return DateError{"malformed date " + Quoted(text) + ", expected YYYY-MM-DD"};
  if (p[0] < 1 || p[0] > 9999) return DateError{YearError(p[0])};
  if (!engine::IsValidDate(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])))
    return DateError{"no such date " + Quoted(text)};
  return engine::DayNumberOf(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]));
}

std::variant<engine::DayNumber, DateError> ParseMonth(std::string_view text) {
  std::vector<long> p;
  if (!SplitNumbers(text, p, 2)) return DateError{"malformed month " + Quoted(text) + ", expected YYYY-MM"};
  if (p[0] < 1 || p[0] > 9999) return DateError{YearError(p[0])};
  if (p[1] < 1 || p[1] > 12) return DateError{"no such month " + Quoted(text)};
  return engine::DayNumberOf(static_cast<int>(p[0]), static_cast<int>(p[1]), 1);
}

std::variant<int, DateError> ParseYear(std::string_view text) {
  std::vector<long> p;
  if (!SplitNumbers(text, p, 1)) return DateError{"malformed year " + Quoted(text) + ", expected YYYY"};
  if (p[0] < 1 || p[0] > 9999) return DateError{YearError(p[0])};
  return static_cast<int>(p[0]);
}

engine::DayNumber Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return engine::DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void AppendIsoDate(std::string& to, const engine::CivilDate& date) {
  char text[16];
  int y = date.Year;
  text[0] = static_cast<char>('0' + y / 1000);
  text[1] = static_cast<char>('0' + y / 100 % 10);
  text[2] = static_cast<char>('0' + y / 10 % 10);
  text[3] = static_cast<char>('0' + y % 10);
  text[4] = '-';
  text[5] = static_cast<char>('0' + date.Month / 10);
  text[6] = static_cast<char>('0' + date.Month % 10);
  text[7] = '-';
  text[8] = static_cast<char>('0' + date.Day / 10);
  text[9] = static_cast<char>('0' + date.Day % 10);
  to.append(text, 10);
}

std::string IsoDate(engine::DayNumber n) {
  std::string s;
  AppendIsoDate(s, engine::CivilDateOf(n));
  return s;
}

}  // namespace calvox::cli

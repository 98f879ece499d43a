#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace calvox::cli {

// calvox day --format TEMPLATE: literal text with the day's fields by name, as in
// "{lunar} {term}"; "{{" and "}}" stand for a brace of their own.
enum class DayField {
  Date,
  Weekday,
  Lunar,
  Year,
  Zodiac,
  Term,
  Festival,
  Holiday,
  Moon,
  PhaseTime,
  Week,
  Fu,
  Jiu,
  Mei,
  Dates
};
inline constexpr std::size_t kDayFieldCount = 15;

// The names, in DayField order.
inline constexpr std::array<std::string_view, kDayFieldCount> kDayFieldNames{
    "date", "weekday",    "lunar", "year", "zodiac", "term", "festival", "holiday",
    "moon", "phase_time", "week",  "fu",   "jiu",    "mei",  "dates"};

struct DayTemplate {
  struct Piece {
    std::string Text;       // literal text before the field
    bool HasField = false;  // false only for the text after the last field
    DayField Field = DayField::Date;
  };
  std::vector<Piece> Pieces;
  bool Uses(DayField field) const;
};

// The template, or the one-line reason it is not one (an unknown field, a lone brace).
std::variant<DayTemplate, std::string> ParseDayTemplate(std::string_view text);

// The day's value of each field, in DayField order; empty where the day has none.
using DayFieldValues = std::array<std::string, kDayFieldCount>;

std::string Expand(const DayTemplate& t, const DayFieldValues& values);

}  // namespace calvox::cli

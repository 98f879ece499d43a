#include "cli/DayTemplate.h"

namespace calvox::cli {
namespace {

std::string FieldList() {
  std::string list;
  for (auto name : kDayFieldNames) list.append(list.empty() ? "{" : ", {").append(name).append("}");
  return list;
}

}  // namespace

std::variant<DayTemplate, std::string> ParseDayTemplate(std::string_view text) {
  DayTemplate t;
  std::string literal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal.push_back(c);
      ++i;
      continue;
    }
    if (c == '}') return "a lone \"}\" in --format (write \"}}\" for one)";
    if (c != '{') {
      literal.push_back(c);
      continue;
    }
    const std::size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) return "a \"{\" without its \"}\" in --format (write \"{{\" for one)";
    const std::string_view name = text.substr(i + 1, close - i - 1);
    std::size_t field = 0;
    while (field < kDayFieldNames.size() && kDayFieldNames[field] != name) ++field;
    if (field == kDayFieldNames.size())
      return "unknown field {" + std::string(name) + "} in --format; the fields are " + FieldList();
    t.Pieces.push_back({std::move(literal), true, static_cast<DayField>(field)});
    literal.clear();
    i = close;
  }
  t.Pieces.push_back({std::move(literal), false, DayField::Date});
  return t;
}

std::string Expand(const DayTemplate& t, const DayFieldValues& values) {
  std::string s;
  for (const auto& piece : t.Pieces) {
    s += piece.Text;
    if (piece.HasField) s += values[static_cast<std::size_t>(piece.Field)];
  }
  return s;
}

}  // namespace calvox::cli

namespace calvox::cli {

bool DayTemplate::Uses(DayField field) const {
  for (const auto& piece : Pieces)
    if (piece.HasField && piece.Field == field) return true;
  return false;
}

}  // namespace calvox::cli

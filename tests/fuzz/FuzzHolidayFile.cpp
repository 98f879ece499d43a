// A user's holiday year file, as a damaged, hand-edited or hostile file would hold it. The
// parser either gives the first fault with its line, in text that is safe on a terminal, or
// an arrangement that keeps the promises its readers rely on: every date inside the year's
// range, every period in order, no day both off and working.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <variant>

#include "holidays/Arrangement.h"

namespace {

using calvox::holidays::Arrangement;
using calvox::holidays::FirstDayOf;
using calvox::holidays::LastDayOf;
using calvox::holidays::ParseArrangement;
using calvox::holidays::ParseError;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the year the file is read as, so both the installed years and the
  // years around them are reached; the rest is the file.
  if (size < 1) return 0;
  const int year = 2000 + data[0] % 40;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto parsed = ParseArrangement(text, year);
  if (const auto* error = std::get_if<ParseError>(&parsed)) {
    Require(error->Line >= 0 && !error->Message.empty());
    for (const unsigned char c : error->Message)
      Require((c >= 0x20 && c != 0x7f) || c == '\t');  // one line, no escapes
    return 0;
  }
  const Arrangement& a = std::get<Arrangement>(parsed);
  Require(a.Year == year);
  std::set<calvox::engine::DayNumber> off;
  for (const auto& p : a.Periods) {
    Require(p.From <= p.To && p.From >= FirstDayOf(year) && p.To <= LastDayOf(year) && p.Line > 0);
    for (auto d = p.From; d <= p.To; ++d) Require(off.insert(d).second);  // a day off once
  }
  for (const auto& w : a.WorkingDays) {
    Require(w.Day >= FirstDayOf(year) && w.Day <= LastDayOf(year) && w.Line > 0);
    Require(off.count(w.Day) == 0);  // never both off and working
  }
  return 0;
}

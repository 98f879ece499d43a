// The command line as a hostile shell would hand it over: the date, month and year
// parsers on any bytes, then the whole argument parser on an argument vector.
//
// Input: arguments separated by NUL bytes. Every date the parsers accept must come back
// from its day number as the same calendar date.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/Cli.h"
#include "cli/DateArguments.h"

namespace {

using calvox::cli::DateError;

void Check(bool condition, const char* what, std::string_view input) {
  if (condition) return;
  std::fprintf(stderr, "%s for input \"%.*s\"\n", what, static_cast<int>(input.size()), input.data());
  std::abort();
}

void CheckDateParsers(std::string_view text) {
  const auto date = calvox::cli::ParseDate(text);
  if (const auto* day = std::get_if<calvox::engine::DayNumber>(&date)) {
    const auto again = calvox::cli::ParseDate(calvox::cli::IsoDate(*day));
    Check(
        std::holds_alternative<calvox::engine::DayNumber>(again) && std::get<calvox::engine::DayNumber>(again) == *day,
        "a parsed date does not read back from its ISO form", text);
  } else {
    Check(!std::get<DateError>(date).Message.empty(), "a date error without a message", text);
  }
  const auto month = calvox::cli::ParseMonth(text);
  if (const auto* first = std::get_if<calvox::engine::DayNumber>(&month)) {
    Check(calvox::engine::CivilDateOf(*first).Day == 1, "a month that does not start on the 1st", text);
  }
  const auto year = calvox::cli::ParseYear(text);
  if (const auto* y = std::get_if<int>(&year)) {
    Check(*y >= 1 && *y <= 9999, "a year outside 1..9999", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The subcommands print, and nearly every input earns a one-line error on std::cerr;
  // both would flood the log. The fuzzer's and the sanitizers' own reports write to the
  // stderr descriptor directly, which stays open.
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) ::dup2(null, STDOUT_FILENO);
  std::cerr.setstate(std::ios::badbit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckDateParsers(input);

  std::vector<std::string> args{"calvox"};
  std::size_t start = 0;
  while (start <= input.size() && args.size() < 16) {
    const std::size_t nul = input.find('\0', start);
    args.emplace_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    CheckDateParsers(args[i]);
    // The dump and the calendar file write a line or an event per day of their span;
    // their arguments go through the same date and year parsers checked above.
    if (args[i] == "dump" || args[i] == "ics") return 0;
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Without a subcommand the program would open its window; that is not for here.
  (void)calvox::cli::Run(static_cast<int>(args.size()), argv.data());
  return 0;
}

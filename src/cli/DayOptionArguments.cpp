#include "cli/DayOptionArguments.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace calvox::cli {
namespace {

template <std::size_t N>
std::vector<std::string> Words(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

}  // namespace

void DayOptionArguments::AddTo(CLI::App& command) {
  command.add_option("--terms", terms_, "Solar terms by the closed formula (default) or by the Sun's longitude")
      ->check(CLI::IsMember(Words(engine::kSolarTermModeNames)));
  command.add_option("--ganzhi", ganzhi_, "Year and month stem-branch by lunar month (default) or by the 节")
      ->check(CLI::IsMember(Words(engine::kGanzhiModeNames)));
}

engine::DayOptions DayOptionArguments::Options() const {
  engine::DayOptions options;
  options.SolarTerms = engine::SolarTermModeNamed(terms_).value_or(options.SolarTerms);
  options.Ganzhi = engine::GanzhiModeNamed(ganzhi_).value_or(options.Ganzhi);
  return options;
}

}  // namespace calvox::cli

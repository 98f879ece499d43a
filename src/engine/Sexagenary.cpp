#include "engine/Sexagenary.h"

#include <cstddef>

#include "engine/Tables.h"

namespace calvox::engine {
namespace {

constexpr auto kPairs = [] {
  // Each pair is two three-byte characters.
  std::array<std::array<char, 6>, 60> pairs{};
  for (std::size_t k = 0; k < 60; ++k) {
    const auto stem = HeavenlyStems[k % 10];
    const auto branch = EarthlyBranches[k % 12];
    for (std::size_t b = 0; b < 3; ++b) {
      pairs[k][b] = stem[b];
      pairs[k][3 + b] = branch[b];
    }
  }
  return pairs;
}();

static_assert(HeavenlyStems[0].size() == 3 && EarthlyBranches[0].size() == 3);

}  // namespace

std::string_view GanzhiPairOf(int k) noexcept {
  if (k < 0 || k >= 60) return {};
  return {kPairs[static_cast<std::size_t>(k)].data(), 6};
}

std::string_view NayinOf(std::string_view yearText) noexcept {
  // Textual, as the panel reads the year text: the last row whose pair occurs wins. A year
  // text holds one pair and nothing else two stem-branch characters could form.
  std::string_view result;
  for (int row = 0; row < 30; ++row) {
    if (yearText.find(GanzhiPairOf(2 * row)) != std::string_view::npos ||
        yearText.find(GanzhiPairOf(2 * row + 1)) != std::string_view::npos)
      result = NayinTexts[static_cast<std::size_t>(row)];
  }
  return result;
}

int ZodiacNumberOf(std::string_view yearText) noexcept {
  int number = 0;
  for (std::size_t k = 0; k < ZodiacMarkers.size(); ++k)
    if (yearText.find(ZodiacMarkers[k]) != std::string_view::npos) number = static_cast<int>(k) + 1;
  return number;
}

}  // namespace calvox::engine

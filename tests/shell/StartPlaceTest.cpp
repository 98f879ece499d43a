// Where the window opens: centred on the first start, where it was left afterwards,
// always clamped onto the screen; stored texts that are no number count as missing.
#include <gtest/gtest.h>

#include "shell/WindowPosition.h"

namespace calvox::shell {
namespace {

TEST(StoredCoordinate, ReadsDecimalTextAndRejectsEverythingElse) {
  struct Row {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Row rows[] = {
      {"2160", 2160},
      {"-120", -120},
      {"+45", 45},
      {" 2160 ", 2160},
      {"0", 0},
      {"2160.4", 2160},
      {"2160.6", 2161},
      {"2160.5", 2160},  // halves to even
      {"2161.5", 2162},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"12 34", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"１２", std::nullopt},  // full-width digits
  };
  for (const Row& row : rows)
    EXPECT_EQ(ParseStoredCoordinate(QString::fromUtf8(row.text)), row.expected) << '"' << row.text << '"';
}

TEST(StartPlace, CentresThenClampsInTheOrderLeftTopRightBottom) {
  // a 1280 x 800 screen is 19200 x 12000 twips
  const ScreenAndWindow screen{19200, 12000, 8370, 5430};
  struct Row {
    const char* name;
    const char* left;
    const char* top;
    std::int32_t expected_left, expected_top;
  };
  const Row rows[] = {
      {"first start: centred", "", "", 5415, 3285},
      {"where it was left", "2160", "1200", 2160, 1200},
      {"negative left and top", "-300", "-15", 0, 0},
      {"beyond the right and bottom edges", "15000", "9000", 10830, 6570},
      {"not a number: centred", "left", "12px", 5415, 3285},
      {"outside 32 bits: centred", "4294967296", "-4294967296", 5415, 3285},
  };
  for (const Row& row : rows) {
    const StartPlace place = ComputeStartPlace(screen, QString::fromUtf8(row.left), QString::fromUtf8(row.top));
    EXPECT_EQ(place.StartLeft, row.expected_left) << row.name;
    EXPECT_EQ(place.StartTop, row.expected_top) << row.name;
  }
}

TEST(StartPlace, CentringHalvesTowardZero) {
  // (19215 - 8370) / 2 = 5422.5 and (12015 - 5430) / 2 = 3292.5: both truncate
  const StartPlace place = ComputeStartPlace({19215, 12015, 8370, 5430}, QString(), QString());
  EXPECT_EQ(place.StartLeft, 5422);
  EXPECT_EQ(place.StartTop, 3292);
}

TEST(StartPlace, WindowLargerThanTheScreenEndsWithANegativeCoordinate) {
  // 500 x 300 pixels: the last two rules win after the first two
  const StartPlace place = ComputeStartPlace({7500, 4500, 8370, 5430}, QStringLiteral("100"), QStringLiteral("50"));
  EXPECT_EQ(place.StartLeft, -870);
  EXPECT_EQ(place.StartTop, -930);
  // so does a centred start
  const StartPlace centred = ComputeStartPlace({7515, 4515, 8370, 5430}, QString(), QString());
  EXPECT_EQ(centred.StartLeft, -855);
  EXPECT_EQ(centred.StartTop, -915);
}

}  // namespace
}  // namespace calvox::shell

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LunarYearTable.h"
#include "engine/DayNumber.h"
#include "engine/PublishedLunarMonths.h"

namespace calvox::engine {
namespace {

std::string Iso(DayNumber n) {
  const CivilDate d = CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

const std::vector<tools::ComputedLunarMonth>& Computed() {
  static const auto months = tools::ComputeLunarMonths();
  return months;
}

TEST(LunarYearTable, RegeneratingItGivesTheCommittedFile) {
  std::ifstream file(CALVOX_LUNAR_YEAR_TABLE, std::ios::binary);
  ASSERT_TRUE(file) << CALVOX_LUNAR_YEAR_TABLE;
  std::ostringstream committed;
  committed << file.rdbuf();
  const std::string generated = tools::GenerateLunarYearTable();
  ASSERT_EQ(generated.size(), committed.str().size());
  EXPECT_TRUE(generated == committed.str()) << "run tools/generate-lunar-year-table";
}

// The year codes of lunar 1900..2049 the calendar was built on before its months were
// computed, as almanacs have printed them for decades (with 2033's leap month after the
// eleventh). The computation must give every one of their months.
constexpr std::array<std::uint32_t, 150> kPrintedCodes{
    0x8096D, 0x4AE,   0xA57,   0x50A4D, 0xD26,   0xD95,   0x40D55, 0x56A,   0x9AD,   0x2095D,  // 1900
    0x4AE,   0x6149B, 0xA4D,   0xD25,   0x51AA5, 0xB54,   0xD6A,   0x212DA, 0x95B,   0x70937,  // 1910
    0x497,   0xA4B,   0x5164B, 0x6A5,   0x6D4,   0x415B5, 0x2B6,   0x957,   0x2092F, 0x497,    // 1920
    0x60C96, 0xD4A,   0xEA5,   0x50DA9, 0x5AD,   0x2B6,   0x3126E, 0x92E,   0x7192D, 0xC95,    // 1930
    0xD4A,   0x61B4A, 0xB55,   0x56A,   0x4155B, 0x25D,   0x92D,   0x2192B, 0xA95,   0x71695,  // 1940
    0x6CA,   0xB55,   0x50AB5, 0x4DA,   0xA5B,   0x30A57, 0x52B,   0x8152A, 0xE95,   0x6AA,    // 1950
    0x615AA, 0xAB5,   0x4B6,   0x414AE, 0xA57,   0x526,   0x31D26, 0xD95,   0x70B55, 0x56A,    // 1960
    0x96D,   0x5095D, 0x4AD,   0xA4D,   0x41A4D, 0xD25,   0x81AA5, 0xB54,   0xB6A,   0x612DA,  // 1970
    0x95B,   0x49B,   0x41497, 0xA4B,   0xA164B, 0x6A5,   0x6D4,   0x615B4, 0xAB6,   0x957,    // 1980
    0x5092F, 0x497,   0x64B,   0x30D4A, 0xEA5,   0x80D65, 0x5AC,   0xAB6,   0x5126D, 0x92E,    // 1990
    0xC96,   0x41A95, 0xD4A,   0xDA5,   0x20B55, 0x56A,   0x7155B, 0x25D,   0x92D,   0x5192B,  // 2000
    0xA95,   0xB4A,   0x416AA, 0xAD5,   0x90AB5, 0x4BA,   0xA5B,   0x60A57, 0x52B,   0xA93,    // 2010
    0x40E95, 0x6AA,   0xAD5,   0x209B5, 0x4B6,   0x614AE, 0xA4E,   0xD26,   0x51D26, 0xD53,    // 2020
    0x5AA,   0x30D6A, 0x96D,   0xB095D, 0x4AD,   0xA4D,   0x61A4B, 0xD25,   0xD52,   0x51B54,  // 2030
    0xB5A,   0x56D,   0x2095B, 0x49B,   0x71497, 0xA4B,   0xAA5,   0x516A5, 0x6D2,   0xADA,    // 2040
};

TEST(LunarYearTable, GivesEveryMonthOfThePrintedTable) {
  std::vector<tools::ComputedLunarMonth> printed;
  DayNumber start = kFirstLunarDay;
  for (std::size_t i = 0; i < kPrintedCodes.size(); ++i) {
    const std::uint32_t c = kPrintedCodes[i];
    const int count = c >= 4095 ? 13 : 12;
    const int leap = static_cast<int>(c >> 16);
    for (int q = 1; q <= count; ++q) {
      tools::ComputedLunarMonth m;
      m.Start = start;
      m.Year = 1900 + static_cast<int>(i);
      m.Number = count == 12 || q <= leap ? q : q - 1;
      m.Leap = count == 13 && q == leap + 1;
      m.Length = 29 + static_cast<int>((c >> (count - q)) & 1U);
      printed.push_back(m);
      start += m.Length;
    }
  }
  ASSERT_EQ(start, DayNumberOf(2050, 1, 23));
  ASSERT_GE(Computed().size(), printed.size());
  for (std::size_t j = 0; j < printed.size(); ++j) {
    const auto& want = printed[j];
    const auto& got = Computed()[j];
    ASSERT_EQ(got.Start, want.Start) << "month " << j << ": " << Iso(got.Start) << " for " << Iso(want.Start);
    ASSERT_EQ(got.Year, want.Year) << Iso(want.Start);
    ASSERT_EQ(got.Number, want.Number) << Iso(want.Start);
    ASSERT_EQ(got.Leap, want.Leap) << Iso(want.Start);
    ASSERT_EQ(got.Length, want.Length) << Iso(want.Start);
  }
}

// The months whose day the published calendar gives are exactly the rows with a source, and
// the near-midnight ones are the new moons minutes from midnight on a predicted ΔT.
TEST(LunarYearTable, PublishedMonthsAreTheOnesTheRowsName) {
  std::vector<std::string> published;
  for (const auto& m : Computed())
    if (m.Published) {
      published.push_back(Iso(m.Start));
      const bool nearMidnight = m.NewMoonSeconds < 180 || m.NewMoonSeconds > 86400 - 180;
      EXPECT_EQ(nearMidnight && m.DeltaTPredicted, m.Start > DayNumberOf(2000, 1, 1)) << Iso(m.Start);
    }
  std::vector<std::string> rows;
  for (const PublishedLunarMonth& row : kPublishedLunarMonths) {
    rows.push_back(Iso(DayNumberOf(row.Start.Year, row.Start.Month, row.Start.Day)));
    EXPECT_FALSE(row.Source.empty());
  }
  EXPECT_EQ(published, rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"1914-11-17", "1916-02-03", "1920-11-10", "2057-09-28", "2089-09-04",
                                            "2097-08-07"}));
}

}  // namespace
}  // namespace calvox::engine

#pragma once
#include <array>
#include <string_view>

namespace calvox::engine {

// Row r names the Nayin element of the pairs 2r and 2r+1 of the sexagenary cycle.
inline constexpr std::array<std::string_view, 30> NayinTexts{
    "[海中金]", "[炉中火]", "[大林木]", "[路旁土]", "[剑锋金]", "[山头火]", "[涧下水]", "[城头土]",
    "[白腊金]", "[杨柳木]", "[泉中水]", "[屋上土]", "[霹雳火]", "[松柏木]", "[长流水]", "[沙中金]",
    "[山下火]", "[平地木]", "[壁上土]", "[金箔金]", "[佛灯火]", "[天河水]", "[大驿土]", "[钗钏金]",
    "[桑柘木]", "[大溪水]", "[沙中土]", "[天上火]", "[石柳木]", "[大海水]"};

// The zodiac markers inside a year text; marker k-1 has the number k, the index of the
// zodiac picture (1 鼠 .. 12 猪).
inline constexpr std::array<std::string_view, 12> ZodiacMarkers{"(鼠)", "(牛)", "(虎)", "(兔)", "(龙)", "(蛇)",
                                                                "(马)", "(羊)", "(猴)", "(鸡)", "(狗)", "(猪)"};

// The tooltip of the panel's year line and month-and-day line.
inline constexpr std::string_view kGanzhiConventionNote = "年月干支按照农历月(未按节气)划分";
// The same note when the year and month pairs follow the solar terms.
inline constexpr std::string_view kJieqiGanzhiConventionNote = "年月干支按照节气划分(立春换年，交节换月)";

// The stem-branch pair k (0..59) of the cycle as text: 0 is 甲子, 59 癸亥.
std::string_view GanzhiPairOf(int k) noexcept;

// The bracketed Nayin text of the pair in a year text (甲子(鼠)年 → [海中金]), or an empty text.
// The panel appends it to the year text in the zodiac picture's tooltip.
std::string_view NayinOf(std::string_view yearText) noexcept;

// 1..12, the zodiac marker found in a year text, or 0 when none is: the panel's zodiac picture.
int ZodiacNumberOf(std::string_view yearText) noexcept;

}  // namespace calvox::engine

// Misuses of the lunar date type that must not compile. The build compiles this file once
// per MISUSE value; 0 is the correct use and must compile, so that a failure of the others
// is the misuse's own and not a broken include.
#include "engine/LunarConversion.h"

using calvox::engine::LunarMonthNumber;
using calvox::engine::LunarMonthOf;
using calvox::engine::LunarYmd;
using calvox::engine::NextLunarDay;

#if MISUSE == 0
constexpr LunarMonthNumber kLeapSeventh{7, true};
static_assert(kLeapSeventh.ok() && kLeapSeventh.leap() && kLeapSeventh.number() == 7);
constexpr LunarYmd kDate{2006, LunarMonthNumber{7, true}, 1};
static_assert(kDate.ok());
const auto kSpan = LunarMonthOf(2006, LunarMonthNumber{7, true});
const auto kNext = NextLunarDay({2006, LunarMonthNumber{7}, 29});
#elif MISUSE == 1
// A leap month written the old way, as a negated number.
constexpr LunarMonthNumber kMonth = -7;
#elif MISUSE == 2
// A month read back as a bare number.
constexpr int kNumber = LunarMonthNumber{7};
#elif MISUSE == 3
// A month compared with a number, which cannot say whether the leap month is meant.
constexpr bool kSame = LunarMonthNumber{7} == 7;
#elif MISUSE == 4
// A date given its month as a number.
constexpr LunarYmd kDate{2006, 7, 1};
#elif MISUSE == 5
// A month looked up by its old negated number.
const auto kSpan = LunarMonthOf(2006, -7);
#elif MISUSE == 6
// A day stepped from a date whose month is a number.
const auto kNext = NextLunarDay({2006, 7, 29});
#else
#error "unknown MISUSE"
#endif

// A notice as a user might paste or save it, damaged or not: decoded, read, and when it
// reads, written as a year file that the loader must read back to the same arrangement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "holidays/NoticeReader.h"
#include "holidays/YearFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace calvox::holidays;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = DecodeNotice(bytes);
  if (std::holds_alternative<NoticeError>(decoded)) return 0;
  auto read = ReadNotice(std::get<NoticeText>(decoded), "https://www.gov.cn/fuzz");
  if (const auto* reading = std::get_if<NoticeReading>(&read)) {
    const auto again =
        ParseArrangement(YearFileTextOf(reading->Result, reading->ItemOfPeriod, "fuzz"), reading->Result.Year);
    if (!std::holds_alternative<Arrangement>(again) ||
        EntryLinesOf(std::get<Arrangement>(again)) != EntryLinesOf(reading->Result))
      std::abort();
  }
  return 0;
}

#pragma once
#include <string>
#include <vector>

#include "dates/Occurrence.h"
#include "dates/PersonalDate.h"
#include "engine/DayNumber.h"

namespace calvox::sheet {

// The panel's 纪念日 line: "纪念日：" and the day's items joined by "；".
inline constexpr std::string_view kDatesPrefix = "纪念日：";
inline constexpr std::string_view kDatesSeparator = "；";

// The 纪念日 a sheet names, indexed by the days they fall on. The head of each item (its
// name and date, the same every year) is written the first time it is shown and kept.
class DayDates {
 public:
  DayDates() = default;
  explicit DayDates(std::vector<dates::PersonalDate> dates);

  const std::vector<dates::PersonalDate>& All() const noexcept { return dates_; }
  const dates::DayIndex& Index() const noexcept { return index_; }
  bool Empty() const noexcept { return index_.Empty(); }

  // The items of the dates on day n, in the order of All(): "妈妈生日（农历八月十五，60岁）".
  std::vector<std::string> ItemsOn(engine::DayNumber n) const;

 private:
  std::vector<dates::PersonalDate> dates_;
  dates::DayIndex index_;
  mutable std::vector<std::string> heads_;  // ItemHead of each of dates_, once shown
};

// "纪念日：妈妈生日（农历八月十五，60岁）；…", or empty without items.
std::string DatesLineOf(const std::vector<std::string>& items);

}  // namespace calvox::sheet

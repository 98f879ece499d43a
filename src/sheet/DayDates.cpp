#include "sheet/DayDates.h"

namespace calvox::sheet {

DayDates::DayDates(std::vector<dates::PersonalDate> dates)
    : dates_(std::move(dates)), index_(dates_), heads_(dates_.size()) {}

std::vector<std::string> DayDates::ItemsOn(engine::DayNumber n) const {
  std::vector<std::string> items;
  if (index_.Empty()) return items;
  for (const auto& hit : index_.On(n)) {
    const dates::PersonalDate& date = dates_[hit.Index];
    std::string& head = heads_[hit.Index];
    if (head.empty()) head = dates::ItemHead(date);
    items.push_back(head + dates::ItemTail(date, hit.Year));
  }
  return items;
}

std::string DatesLineOf(const std::vector<std::string>& items) {
  std::string line;
  for (const auto& item : items) line.append(line.empty() ? kDatesPrefix : kDatesSeparator).append(item);
  return line;
}

}  // namespace calvox::sheet

#pragma once
#include <QObject>
#include <optional>

#include "platform/Label.h"
#include "view/MainLayout.h"

namespace calvox::view {

// The grid's cells, each a day number over the line under it: lblnumber(i) and
// lblnumber(i + kCount) are cell i, the (i + 1)-th day of the month on show. A feature that
// marks or reads the cells is given this look-up, not the window.
class DayCells {
 public:
  static constexpr int kCount = layout::kCellCount;  // [28, 31] of them show a day

  // The window's lblnumber array, filled before the first look-up.
  explicit DayCells(platform::Label* const (&labels)[2 * kCount]) : labels_(labels) {}

  platform::Label& Number(int cell) const { return *labels_[cell]; }
  platform::Label& Note(int cell) const { return *labels_[cell + kCount]; }

  // Label `index` of the array, [0, 2 * kCount): the day numbers, then the lines under them.
  platform::Label& At(int index) const { return *labels_[index]; }

  // The cell a label of the grid belongs to, either half; none for any other object.
  std::optional<int> CellOf(const QObject* label) const {
    for (int i = 0; i < 2 * kCount; ++i)
      if (labels_[i] == label) return i % kCount;
    return std::nullopt;
  }
  // Whether it is a cell's day number, or the line under it.
  bool IsNumber(const QObject* label) const {
    const auto cell = CellOf(label);
    return cell && labels_[*cell] == label;
  }
  bool IsNote(const QObject* label) const { return CellOf(label) && !IsNumber(label); }

  // Installs the filter on every cell's two labels, or on the day numbers or the lines alone.
  enum class Half { Both, Numbers, Notes };
  void InstallEventFilter(QObject* filter, Half half = Half::Both) const {
    for (int i = 0; i < 2 * kCount; ++i) {
      const bool number = i < kCount;
      if (half == Half::Both || (half == Half::Numbers) == number) labels_[i]->installEventFilter(filter);
    }
  }

 private:
  platform::Label* const* labels_;
};

}  // namespace calvox::view

// Prints the main window's layout table as JSON, so the end-to-end cases find the
// controls where the window puts them instead of keeping numbers of their own.
#include <iostream>
#include <string_view>

#include "platform/Twips.h"
#include "view/MainLayout.h"

namespace {

using namespace calvox::view::layout;

std::string_view ParentName(Parent parent) { return parent == Parent::Frame1 ? "Frame1" : "form"; }

}  // namespace

int main() {
  std::cout << "{\n  \"twips_per_pixel\": " << calvox::platform::TwipsPerPixel << ",\n"
            << "  \"form\": {\"width\": " << kFormWidth << ", \"height\": " << kFormHeight << "},\n"
            << "  \"frame_parts\": {\"status_side_gap\": " << kStatusSideGap
            << ", \"status_bottom_gap\": " << kStatusBottomGap << ", \"title_bar_right_gap\": " << kTitleBarRightGap
            << ", \"min_from_right\": " << kMinFromRight << ", \"close_from_right\": " << kCloseFromRight
            << ", \"title_button_top\": " << kTitleButtonTop << "},\n"
            << "  \"festival_line_top\": " << kFestivalLineTop << ",\n"
            << "  \"solar_term_line_top\": " << kSolarTermLineTop << ",\n"
            << "  \"controls\": [\n";
  // Names are the controls' ASCII names: nothing to escape.
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const Control& row = kControls[i];
    std::cout << "    {\"name\": \"" << row.name << "\", \"parent\": \"" << ParentName(row.parent)
              << "\", \"first\": " << row.first << ", \"count\": " << row.count << ", \"columns\": " << row.columns
              << ", \"column_step\": " << row.column_step << ", \"row_step\": " << row.row_step
              << ", \"left\": " << row.place.left << ", \"top\": " << row.place.top
              << ", \"width\": " << row.place.width << ", \"height\": " << row.place.height << "}"
              << (i + 1 < kControls.size() ? ",\n" : "\n");
  }
  std::cout << "  ]\n}\n";
  return std::cout.good() ? 0 : 1;
}

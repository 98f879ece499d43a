#pragma once
// The main window's controls as the window is built: for each control its name (the
// objectName tests and tools find), its parent, place and size in twips, font, colours,
// first text and looks. frmMain builds the window from this table; the month view, the
// panel's lines, the skinned frame and the tests read the places here, so a control's
// place is written once.
//
// Rows of one parent run front to back: where two controls overlap, the earlier lies in
// front and takes the mouse. A row with count > 1 is a control array laid on a grid:
// element first + i sits at left + i % columns * column_step, top + i / columns * row_step.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Colours.h"
#include "engine/DayNumber.h"
#include "view/Palette.h"

namespace calvox::view::layout {

// The window's size in twips: 558 x 362 pixels at the fixed 15 twips to the pixel.
inline constexpr int kFormWidth = 8370;
inline constexpr int kFormHeight = 5430;

enum class Kind : std::uint8_t { Label, Image, PictureBox, List, Frame, Line, Button };
enum class Parent : std::uint8_t { Form, Frame1 };
enum class Align : std::uint8_t { Left, Right, Centre };

// Where a control lies in its parent's area: wholly inside; inside at the top but running
// past the bottom edge, which clips it; or wholly outside (picture stores, the focus sink,
// and frame parts that the skinned frame moves in on every resize).
enum class Fit : std::uint8_t { Inside, PastBottom, Outside };

// Left, top, width, height in twips; a line runs from (left, top) to (left + width, top + height).
struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  constexpr int Right() const noexcept { return left + width; }
  constexpr int Bottom() const noexcept { return top + height; }
  constexpr bool Contains(const Place& inner) const noexcept {
    return left <= inner.left && inner.Right() <= Right() && top <= inner.top && inner.Bottom() <= Bottom();
  }
  friend constexpr bool operator==(const Place&, const Place&) = default;
};

// A colour as the creation sets it: a triple, or one of the platform's named colours.
struct Colour {
  enum class Source : std::uint8_t { Rgb, WindowText, ButtonFace };
  Source source = Source::WindowText;
  engine::Rgb rgb{};
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};
// The window's colours by their names in the palette (view/Palette.h).
constexpr Colour Of(engine::Rgb rgb) noexcept { return {Colour::Source::Rgb, rgb}; }
inline constexpr Colour kWindowText{Colour::Source::WindowText, {}};
inline constexpr Colour kButtonFace{Colour::Source::ButtonFace, {}};
inline constexpr Colour kWhite = Of(palette::kWindowBack);

// Sizes in points at the 96 dots per inch the layout was drawn for. Default is the
// window's default font, "宋体" 9 pt regular.
struct Font {
  enum class Family : std::uint8_t { Default, SongTi, ArialBlack };
  Family family = Family::Default;
  double points = 9;
  bool bold = false;
  friend constexpr bool operator==(const Font&, const Font&) = default;
};
inline constexpr Font kDefaultFont{};
inline constexpr Font kSong9Bold{Font::Family::SongTi, 9, true};
inline constexpr Font kSong105{Font::Family::SongTi, 10.5, false};
inline constexpr Font kSong105Bold{Font::Family::SongTi, 10.5, true};
inline constexpr Font kSong12Bold{Font::Family::SongTi, 12, true};
inline constexpr Font kArialBlack9{Font::Family::ArialBlack, 9, false};

struct Control {
  std::string_view name{};  // the objectName; array elements are named "name(index)"
  int first = -1;           // index of the first element of an array; -1: not an array
  int count = 1;            // elements in the array
  int columns = 1;          // elements in a grid row
  int column_step = 0;      // twips from one column to the next
  int row_step = 0;         // twips from one grid row to the next
  Kind kind = Kind::Label;
  Parent parent = Parent::Form;
  Fit fit = Fit::Inside;
  Place place{};  // of the first element
  Font font{};
  Colour fore = kWindowText;  // text colour; a line's colour
  Colour back = kWhite;
  std::string_view text{};     // caption; empty for none
  bool numbered = false;       // the caption is the element's index + 1
  std::string_view picture{};  // resource; "%1" stands for the element's index in two digits
  std::string_view tooltip{};
  Align align = Align::Left;
  bool transparent = true;  // labels: draw no background
  bool auto_size = false;   // labels: fit to the text, keeping left and top
  bool hand = false;        // the hand pointer: the control acts on a click
  bool visible = true;

  constexpr bool IsArray() const noexcept { return first >= 0; }
  constexpr bool Holds(int index) const noexcept {
    return IsArray() ? first <= index && index < first + count : index < 0;
  }
  // The place of element `index` (of the control itself when not an array).
  constexpr Place PlaceOf(int index) const noexcept {
    if (!IsArray()) return place;
    const int i = index - first;  // [0, count)
    return {place.left + i % columns * column_step, place.top + i / columns * row_step, place.width, place.height};
  }
};

// The month grid: seven columns, Sunday first, under the weekday headers.
inline constexpr int kGridLeft = 240;
inline constexpr int kGridColumnStep = 720;
inline constexpr int kGridRowStep = 540;
inline constexpr int kCellWidth = 660;
inline constexpr int kCellHeight = 240;
inline constexpr int kDayNumberTop = 1440;
inline constexpr int kCellCount = 31;  // lblnumber(0..30) the day numbers, (31..61) the line under each

constexpr Control WeekdayHeader(int index, std::string_view text, Colour fore) noexcept {
  return {.name = "Label2",
          .first = index,
          .place = {kGridLeft + kGridColumnStep * index, 1080, kCellWidth, 255},
          .font = kSong105Bold,
          .fore = fore,
          .text = text,
          .align = Align::Centre};
}

inline constexpr std::array kControls = {
    // ---- on the window, front to back ----
    Control{.name = "cboyear",
            .kind = Kind::List,
            .place = {2040, 570, 1095, 330},
            .font = kSong105Bold,
            .back = Of(palette::kListBack)},
    Control{.name = "cbomonth",
            .kind = Kind::List,
            .place = {3720, 570, 735, 330},
            .font = kSong105Bold,
            .back = Of(palette::kListBack)},
    Control{.name = "Frame1",
            .kind = Kind::Frame,
            .place = {5520, 600, 2655, 3855},
            .fore = Of(palette::kFrameCaption),
            .text = "今天信息",
            .visible = false},  // the first detail pass shows it
    Control{.name = "Picture1",
            .kind = Kind::PictureBox,
            .fit = Fit::Outside,
            .place = {7680, 8640, 480, 480},
            .back = Of(palette::kFocusSinkBack),
            .picture = ":/pictures/icon-32.png"},
    // exactly the skin's 271 x 218 pixels
    Control{.name = "Pmain",
            .kind = Kind::PictureBox,
            .fit = Fit::Outside,
            .place = {-240, 9600, 4065, 3270},
            .picture = ":/pictures/skin.png",
            .visible = false},
    // its looks come from its saved settings (resources/forms/frmMain.frm)
    Control{.name = "XPButton1", .kind = Kind::Button, .place = {6960, 4560, 1095, 375}, .back = kButtonFace},
    Control{.name = "Label7", .place = {360, 960, 4815, 375}},
    Control{.name = "Line1", .kind = Kind::Line, .place = {240, 1320, 4800, 0}},
    WeekdayHeader(0, "日", Of(palette::kSundayHeader)),
    WeekdayHeader(1, "一", kWindowText),
    WeekdayHeader(2, "二", kWindowText),
    WeekdayHeader(3, "三", kWindowText),
    WeekdayHeader(4, "四", kWindowText),
    WeekdayHeader(5, "五", kWindowText),
    WeekdayHeader(6, "六", Of(palette::kSaturdayHeader)),
    Control{.name = "Label1",
            .first = 0,
            .place = {360, 645, 1680, 255},
            .font = kSong9Bold,
            .text = "选择公历日期：",
            .align = Align::Right},
    Control{.name = "Label1",
            .first = 1,
            .place = {3120, 645, 480, 255},
            .font = kSong9Bold,
            .text = "年",
            .align = Align::Centre},
    Control{.name = "lblnumber",
            .first = 0,
            .count = kCellCount,
            .columns = 7,
            .column_step = kGridColumnStep,
            .row_step = kGridRowStep,
            .place = {kGridLeft, kDayNumberTop, kCellWidth, kCellHeight},
            .font = kArialBlack9,
            .numbered = true,
            .align = Align::Centre,
            .transparent = false,
            .hand = true},
    Control{.name = "Label6",
            .place = {240, 4800, 4950, 180},
            .fore = Of(palette::kNotice),
            .text = engine::kRangeNotice,
            .auto_size = true},
    Control{.name = "Label10",
            .place = {5880, 4680, 585, 255},
            .font = kSong105Bold,
            .fore = Of(palette::kTodayLink),
            .text = "今天",
            .align = Align::Centre,
            .hand = true},
    Control{.name = "Image1",
            .first = 1,
            .count = 12,
            .columns = 12,
            .column_step = 360,
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {240, 6240, 300, 300},
            .picture = ":/pictures/star-%1.png",
            .visible = false},
    Control{.name = "Image2",
            .first = 1,
            .count = 12,
            .columns = 12,
            .column_step = 780,
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {240, 6600, 750, 750},
            .picture = ":/pictures/zodiac-%1.png",
            .visible = false},
    Control{.name = "lblnumber",
            .first = kCellCount,
            .count = kCellCount,
            .columns = 7,
            .column_step = kGridColumnStep,
            .row_step = kGridRowStep,
            .place = {kGridLeft, kDayNumberTop + kCellHeight, kCellWidth, kCellHeight},
            .align = Align::Centre,
            .transparent = false,
            .hand = true},
    Control{.name = "Label13", .place = {2400, 4290, 2895, 525}},
    Control{.name = "Label1",
            .first = 2,
            .place = {4440, 645, 480, 255},
            .font = kSong9Bold,
            .text = "月",
            .align = Align::Centre},
    // the skinned frame moves the status lines and the title-bar images in on every resize
    Control{.name = "LbBL",
            .fit = Fit::Outside,
            .place = {4080, 10680, 900, 180},
            .text = "左下提示框",
            .auto_size = true,
            .hand = true},
    Control{.name = "LbBR",
            .fit = Fit::Outside,
            .place = {4080, 11040, 900, 180},
            .text = "右下提示框",
            .align = Align::Right,
            .auto_size = true,
            .hand = true},
    Control{.name = "Imclose", .kind = Kind::Image, .place = {5400, 120, 255, 240}, .tooltip = "关闭", .hand = true},
    Control{.name = "Immin", .kind = Kind::Image, .place = {5040, 120, 255, 240}, .tooltip = "最小化", .hand = true},
    Control{.name = "Imico",
            .kind = Kind::Image,
            .place = {240, 120, 240, 240},
            .picture = ":/pictures/icon-16.png",
            .visible = false},
    Control{.name = "IMBar", .kind = Kind::Image, .place = {720, 0, 4095, 375}},
    Control{.name = "ImMin1",
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {3960, 9720, 240, 240},
            .picture = ":/pictures/min-hover.png",
            .visible = false},
    Control{.name = "ImMin2",
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {4320, 9720, 240, 240},
            .picture = ":/pictures/min-pressed.png",
            .visible = false},
    Control{.name = "ImClose2",
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {4320, 10200, 240, 240},
            .picture = ":/pictures/close-pressed.png",
            .visible = false},
    Control{.name = "ImClose1",
            .kind = Kind::Image,
            .fit = Fit::Outside,
            .place = {3960, 10200, 240, 240},
            .picture = ":/pictures/close-hover.png",
            .visible = false},
    Control{.name = "Label9",
            .place = {5520, 4440, 1200, 780},
            .font = kSong105Bold,
            .fore = Of(palette::kTodaySurround),
            .align = Align::Centre},

    // ---- in the information panel Frame1, relative to it, front to back ----
    Control{.name = "Label14",
            .parent = Parent::Frame1,
            .place = {960, 1980, 1695, 255},
            .font = kSong105,
            .fore = Of(palette::kStemBranches),
            .text = "农历月、日干支",
            .align = Align::Centre,
            .visible = false},
    Control{.name = "Label12",
            .parent = Parent::Frame1,
            .place = {120, 2340, 2415, 375},
            .font = kSong105Bold,
            .fore = Of(palette::kSolarTermLine),
            .text = "节气",
            .align = Align::Centre},
    // the panel starts with the last zodiac picture
    Control{.name = "Image2",
            .first = 0,
            .kind = Kind::Image,
            .parent = Parent::Frame1,
            .place = {165, 1500, 750, 750},
            .picture = ":/pictures/zodiac-12.png",
            .visible = false},
    Control{.name = "Label4",
            .parent = Parent::Frame1,
            .place = {960, 1140, 1575, 375},
            .font = kSong12Bold,
            .fore = Of(palette::kLunarDate),
            .text = "农历",
            .align = Align::Centre,
            .visible = false},
    Control{.name = "Label11",
            .parent = Parent::Frame1,
            .place = {120, 1140, 975, 375},
            .font = kSong12Bold,
            .text = "农历:",
            .align = Align::Centre,
            .visible = false},
    Control{.name = "Label8", .parent = Parent::Frame1, .place = {1680, 720, 855, 255}, .fore = Of(palette::kStarSign)},
    Control{.name = "Image1",
            .first = 0,
            .kind = Kind::Image,
            .parent = Parent::Frame1,
            .place = {1320, 660, 300, 300},
            .picture = ":/pictures/star-01.png"},
    Control{.name = "Label3",
            .parent = Parent::Frame1,
            .place = {1080, 1620, 1455, 255},
            .font = kSong105Bold,
            .fore = Of(palette::kStemBranches),
            .text = "农历年干支",
            .align = Align::Centre,
            .visible = false},
    Control{.name = "lblday",
            .parent = Parent::Frame1,
            .place = {120, 690, 1095, 375},
            .font = kSong105,
            .fore = Of(palette::kWeekdayLine),
            .align = Align::Centre},
    Control{.name = "lbldate",
            .parent = Parent::Frame1,
            .place = {120, 240, 2415, 375},
            .font = kSong105Bold,
            .align = Align::Centre},
    // the festival line; its height reaches past the panel's bottom edge
    Control{.name = "Label5",
            .parent = Parent::Frame1,
            .fit = Fit::PastBottom,
            .place = {120, 2700, 2415, 1335},
            .font = kSong105Bold,
            .fore = Of(palette::kFestivalLine),
            .text = "节日"},
    Control{.name = "Image3",
            .kind = Kind::Image,
            .parent = Parent::Frame1,
            .place = {720, 2160, 1875, 1650},
            .picture = ":/pictures/decoration.png"},
};

// The row that holds the control `name`, element `index` of an array (-1: not an array).
consteval const Control& Find(std::string_view name, int index = -1) {
  for (const Control& row : kControls)
    if (row.name == name && row.Holds(index)) return row;
  throw "no such control in the layout";
}
consteval Place PlaceOf(std::string_view name, int index = -1) { return Find(name, index).PlaceOf(index); }

// The area a row's places are measured in.
constexpr Place AreaOf(Parent parent) noexcept {
  if (parent == Parent::Form) return {0, 0, kFormWidth, kFormHeight};
  const Control* frame = nullptr;
  for (const Control& row : kControls)
    if (row.name == "Frame1") frame = &row;
  return {0, 0, frame->place.width, frame->place.height};
}

// The festival line Label5 moves between two tops: in the solar-term line when the day
// has no term, below it otherwise.
inline constexpr int kFestivalLineTop = 2760;
inline constexpr int kSolarTermLineTop = 2500;

// Where the skinned frame puts its parts on every resize, from the window's edges.
inline constexpr int kStatusSideGap = 120;     // LbBL from the left edge, LbBR from the right
inline constexpr int kStatusBottomGap = 75;    // both status lines above the bottom edge
inline constexpr int kTitleBarRightGap = 675;  // IMBar ends this far from the right edge
inline constexpr int kMinFromRight = 630;      // Immin's left
inline constexpr int kCloseFromRight = 315;    // Imclose's left
inline constexpr int kTitleButtonTop = 75;     // both title-bar images

// ---- what the table must satisfy ----
namespace check {

constexpr bool NamesAreUnique() {
  for (std::size_t a = 0; a < kControls.size(); ++a)
    for (std::size_t b = a + 1; b < kControls.size(); ++b) {
      const Control& x = kControls[a];
      const Control& y = kControls[b];
      if (x.name != y.name) continue;
      if (!x.IsArray() || !y.IsArray()) return false;
      if (x.first < y.first + y.count && y.first < x.first + x.count) return false;  // overlapping elements
    }
  return true;
}

constexpr bool FitsItsParent(const Control& row) {
  const Place area = AreaOf(row.parent);
  for (int i = 0; i < row.count; ++i) {
    const Place p = row.PlaceOf(row.IsArray() ? row.first + i : -1);
    const bool inside = area.Contains(p);
    const bool outside = p.left >= area.Right() || p.top >= area.Bottom() || p.Right() <= 0 || p.Bottom() <= 0;
    const bool past_bottom = area.Contains({p.left, p.top, p.width, 0}) && p.Bottom() > area.Bottom();
    if (row.fit == Fit::Inside && !inside) return false;
    if (row.fit == Fit::Outside && !outside) return false;
    if (row.fit == Fit::PastBottom && !past_bottom) return false;
  }
  return true;
}

constexpr bool EveryControlFitsItsParent() {
  for (const Control& row : kControls)
    if (!FitsItsParent(row)) return false;
  return true;
}

constexpr bool ArraysAreWellFormed() {
  for (const Control& row : kControls) {
    if (row.count < 1 || row.columns < 1 || row.columns > row.count) return false;
    if (!row.IsArray() && row.count != 1) return false;
    // elements of one array never overlap
    if (row.count > 1 && row.column_step < row.place.width) return false;
    if (row.count > row.columns && row.row_step < row.place.height) return false;
    if (row.numbered && !row.text.empty()) return false;
  }
  return true;
}

// The window builds Frame1 before the controls it holds.
constexpr bool FrameComesBeforeItsChildren() {
  bool frame_seen = false;
  for (const Control& row : kControls) {
    if (row.name == "Frame1") frame_seen = true;
    if (row.parent == Parent::Frame1 && !frame_seen) return false;
  }
  return frame_seen;
}

static_assert(NamesAreUnique(), "two rows name the same control or array element");
static_assert(FrameComesBeforeItsChildren(), "a child of Frame1 is listed before the frame");
static_assert(EveryControlFitsItsParent(), "a control lies where its row's Fit says it does not");
static_assert(ArraysAreWellFormed(), "an array's grid is malformed or its elements overlap");

// The line under each day number lies right under it, column for column.
static_assert(PlaceOf("lblnumber", kCellCount) ==
              Place{PlaceOf("lblnumber", 0).left, PlaceOf("lblnumber", 0).Bottom(), kCellWidth, kCellHeight});
static_assert(PlaceOf("lblnumber", 2 * kCellCount - 1).left == PlaceOf("lblnumber", kCellCount - 1).left);
// "今天" lies inside its hover surround, which restores its colour when the mouse leaves it.
static_assert(PlaceOf("Label9").Contains(PlaceOf("Label10")));
// Label5 moves up into the solar-term line Label12 and back to below it.
static_assert(PlaceOf("Label12").top <= kSolarTermLineTop && kSolarTermLineTop < PlaceOf("Label12").Bottom());
static_assert(kFestivalLineTop >= PlaceOf("Label12").Bottom());
// The skinned frame's title-bar images stay inside the window and clear of each other.
static_assert(kFormWidth - kCloseFromRight + PlaceOf("Imclose").width <= kFormWidth);
static_assert(kMinFromRight - kCloseFromRight >= PlaceOf("Immin").width);

}  // namespace check
}  // namespace calvox::view::layout

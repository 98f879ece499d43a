#pragma once
#include "engine/Colours.h"

namespace calvox::view::palette {

// The window's colours, named once by what they colour.
//
// The calendar's colours are the engine's (engine/Colours.h): the cells' back and text
// colours and the highlight, the weekend colours (engine::WeekdayColourOf), the festival
// colours and the solar-term colour. The view takes them as the engine hands them out, in
// each cell's annotation or by name below where a control is designed in one of them.
// The colours here are the window's own. The platform's system colours (window text,
// button face) are the desktop's, not fixed values, and come from platform/.
// Plain triples, so the layout table and the tools that read it need no Qt; QtColours.h
// turns them into the colours the labels take.

// ---- calendar colours the design gives to controls ----
inline constexpr engine::Rgb kSundayHeader = engine::WeekdayColourOf(1);    // Label2(0) "日"
inline constexpr engine::Rgb kSaturdayHeader = engine::WeekdayColourOf(7);  // Label2(6) "六"
// Label12, the panel's solar-term line: the grid's solar-term cells share its colour.
inline constexpr engine::Rgb kSolarTermLine = engine::kSolarTermColour;
// lblday before its first date: a working day's colour (the line then follows its weekday).
inline constexpr engine::Rgb kWeekdayLine = engine::WeekdayColourOf(2);

// ---- the window's own colours ----
inline constexpr engine::Rgb kWindowBack{255, 255, 255};       // the window, Frame1, the labels' back
inline constexpr engine::Rgb kListBack{192, 192, 255};         // cboyear, cbomonth
inline constexpr engine::Rgb kFrameCaption{64, 64, 64};        // Frame1's caption
inline constexpr engine::Rgb kFocusSinkBack{224, 224, 224};    // Picture1, off the visible window
inline constexpr engine::Rgb kNotice{128, 128, 128};           // Label6, the notice line
inline constexpr engine::Rgb kTodayLink{0, 0, 128};            // Label10 "今天" at rest
inline constexpr engine::Rgb kTodayLinkHover{255, 0, 0};       // Label10 under the mouse
inline constexpr engine::Rgb kTodaySurround{0, 0, 255};        // Label9 around Label10
inline constexpr engine::Rgb kLunarDate{0, 0, 255};            // Label4, the lunar month and day
inline constexpr engine::Rgb kStemBranches{192, 0, 0};         // Label3 and Label14, the stem-branch lines
inline constexpr engine::Rgb kStarSign{0, 0, 128};             // Label8
inline constexpr engine::Rgb kFestivalLine{128, 128, 255};     // Label5
inline constexpr engine::Rgb kOnSkin{255, 255, 255};           // the title, LbBL and LbBR on the painted frame
inline constexpr engine::Rgb kDialogHint{192, 0, 0};           // the 纪念日 dialog's hint line
inline constexpr engine::Rgb kAlmanacLine{0, 96, 96};          // the panel's line of the Moon, 三伏 and 数九
inline constexpr engine::Rgb kPersonalDatesLine{200, 0, 100};  // the panel's 纪念日 line
// The panel's holiday line: a day off in the red of the stem-branch lines, the notice of
// a year without data in the notice line's grey (a working day takes the badge's grey).
inline constexpr engine::Rgb kHolidayOffLine = kStemBranches;
inline constexpr engine::Rgb kHolidayNotice = kNotice;

}  // namespace calvox::view::palette

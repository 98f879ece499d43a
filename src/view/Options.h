#pragma once
#include <QString>

#include "engine/DayOptions.h"

namespace calvox::view {

// The window's preferences: the group [Options] of the settings file that also holds the
// window position.
//   SolarTerms=formula|astronomical   (default formula)
//   Ganzhi=lunar|jieqi                (default lunar)
//   Holidays=show|hide                (default show)
//   Almanac=show|hide                 (default show)
// A key that is missing, or holds anything but one of its words (case and surrounding blanks
// aside), reads as its default. Reading never writes the file; storing one key keeps every
// other key of every group.
struct Options {
  engine::DayOptions Day;    // SolarTerms and Ganzhi
  bool ShowHolidays = true;  // Holidays
  bool ShowAlmanac = true;   // Almanac
  friend bool operator==(const Options&, const Options&) = default;
};

inline const QString kOptionsSection = QStringLiteral("Options");
inline const QString kSolarTermsKey = QStringLiteral("SolarTerms");
inline const QString kGanzhiKey = QStringLiteral("Ganzhi");
inline const QString kHolidaysKey = QStringLiteral("Holidays");
inline const QString kAlmanacKey = QStringLiteral("Almanac");

Options ReadOptions();

// Each stores one key. On failure the file is as it was, the result is false and `error`
// holds the reason.
bool SaveSolarTermMode(engine::SolarTermMode mode, QString* error = nullptr);
bool SaveGanzhiMode(engine::GanzhiMode mode, QString* error = nullptr);
bool SaveShowHolidays(bool show, QString* error = nullptr);
bool SaveShowAlmanac(bool show, QString* error = nullptr);

}  // namespace calvox::view

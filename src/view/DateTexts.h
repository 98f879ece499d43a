#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace calvox::view {

// The program speaks Simplified Chinese whatever the user's locale is, so its "long date"
// and "general date and time" are the Chinese forms, written here once.

// Long date without weekday: 2006年10月30日 (no leading zeros).
QString LongDateText(int year, int month, int day);
QString LongDateText(QDate date);

// General date and time: 2006/10/30 14:05:09, 2007/2/5 9:03:07.
QString GeneralDateTimeText(const QDateTime& moment);

}  // namespace calvox::view

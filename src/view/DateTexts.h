#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace calvox::view {

// The program speaks Simplified Chinese whatever the user's locale is, so its "general date
// and time" is the Chinese form, written here once (a day's long date is the sheet's).

// General date and time: 2006/10/30 14:05:09, 2007/2/5 9:03:07.
QString GeneralDateTimeText(const QDateTime& moment);

}  // namespace calvox::view

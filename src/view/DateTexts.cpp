#include "view/DateTexts.h"

namespace calvox::view {

QString GeneralDateTimeText(const QDateTime& moment) {
  const QDate d = moment.date();
  const QTime t = moment.time();
  return QStringLiteral("%1/%2/%3 %4:%5:%6")
      .arg(d.year())
      .arg(d.month())
      .arg(d.day())
      .arg(t.hour())
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'));
}

}  // namespace calvox::view

/*
 * Turns a time text into a time value, trying seconds, then minutes, then a bare day taken as its
 * midnight; text that fits none comes back trimmed, as text.
 */
#include "appserver/rules/reception/reception_sql.h"

#include <QDateTime>

namespace ReceptionSql {

Variant TimeBound(const QString& aText) {
  const QString t = aText.trimmed();
  QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!d.isValid()) {
    const QDate day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) d = QDateTime(day, QTime(0, 0));
  }
  return d.isValid() ? Variant(TDateTime::fromQDateTime(d)) : Variant(t);
}

}  // namespace ReceptionSql

#include "appserver/rules/members/birthday_rows.h"

#include <QDate>

#include "platform/variant.h"

namespace {

// "MMDD" of a stored date; empty for none.
QString MonthDay(TDatabase& db, const QVariant& value) {
  if (value.isNull() || value.toString().isEmpty()) return QString();
  const Variant v = db.FromDb(value, TColumnKind::DateTime);
  return v.isEmptyOrNull() ? QString() : v.toDateTime().toQDate().toString(QStringLiteral("MMdd"));
}

// A month-day in the window from start to end, which may run over the new
// year (1225 to 0105).
bool InMonthDays(const QString& md, const QString& start, const QString& end) {
  if (md.isEmpty() || start.isEmpty() || end.isEmpty()) return false;
  return start <= end ? start <= md && md <= end : md >= start || md <= end;
}

// The window from a day to the day before it: no day (a reminder of 0 days
// ahead), not the whole year. Its lunar window comes from the same two days.
bool EmptyWindow(const QString& start, const QString& end) {
  const QDate first = QDate::fromString(QStringLiteral("2000") + start, QStringLiteral("yyyyMMdd"));
  if (!first.isValid()) return false;
  return end == first.addDays(-1).toString(QStringLiteral("MMdd")) ||
         (start == u"0301" && end == u"0228");  // a year without 29 February
}

}  // namespace

QStringList BirthdayIds(TDatabase& db, QSqlQuery& rows, const QString& start, const QString& end,
                        const QString& lunarStart, const QString& lunarEnd) {
  QStringList ids;
  if (EmptyWindow(start, end)) return ids;
  while (rows.next())
    if (InMonthDays(MonthDay(db, rows.value(1)), start, end) ||
        InMonthDays(MonthDay(db, rows.value(2)), lunarStart, lunarEnd))
      ids << rows.value(0).toString();
  return ids;
}

#include "appserver/rules/members/birthday_rows.h"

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

}  // namespace

QStringList BirthdayIds(TDatabase& db, QSqlQuery& rows, const QString& start, const QString& end,
                        const QString& lunarStart, const QString& lunarEnd) {
  QStringList ids;
  while (rows.next())
    if (InMonthDays(MonthDay(db, rows.value(1)), start, end) ||
        InMonthDays(MonthDay(db, rows.value(2)), lunarStart, lunarEnd))
      ids << rows.value(0).toString();
  return ids;
}

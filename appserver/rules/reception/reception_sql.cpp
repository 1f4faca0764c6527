#include "appserver/rules/reception/reception_sql.h"

#include <QDateTime>

namespace ReceptionSql {

QString ShopListIs(const QString& aColumn, const QString& aShopList, std::vector<Variant>& aParams) {
  const QStringList shops = UnquotedList(aShopList);
  if (shops.isEmpty()) return QStringLiteral("1=1");
  return InCondition(aColumn, shops, aParams);
}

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

QSqlQuery Run(TDatabase& aDb, const QString& aSql, const std::vector<Variant>& aParams) {
  QSqlQuery q = aDb.Prepare(aSql);
  for (const Variant& p : aParams) {
    TColumnKind kind = TColumnKind::Text;
    if (p.type() == TVarType::DateTime) kind = TColumnKind::DateTime;
    else if (p.type() == TVarType::Integer || p.type() == TVarType::Int64) kind = TColumnKind::Integer;
    else if (p.type() == TVarType::Currency) kind = TColumnKind::Money;
    q.addBindValue(aDb.ToDb(p, kind));
  }
  TDatabase::Exec(q);
  return q;
}

QString SystemParameter(TDatabase& aDb, const QString& aName) {
  QSqlQuery q = Run(aDb, QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {Variant(aName)});
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace ReceptionSql

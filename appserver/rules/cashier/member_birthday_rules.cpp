// Members whose birthday falls in a window of month-days ("MMDD"), by the
// calendar or by the lunar calendar: the cashier's birthday notice asks
// for today's.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

namespace {

// Whether month-day md lies between from and to; a window that runs over
// the year's end ("1225" to "0105") holds the days after from and those up
// to to. An empty bound leaves the window open on that side.
bool InWindow(const QString& md, const QString& from, const QString& to) {
  if (md.isEmpty()) return false;
  if (from.isEmpty() && to.isEmpty()) return false;
  if (from.isEmpty()) return md <= to;
  if (to.isEmpty()) return md >= from;
  return from <= to ? (md >= from && md <= to) : (md >= from || md <= to);
}

}  // namespace

Variant srv::TClientRule::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  // The shops come as a list of ids, each plain or quoted.
  std::vector<Variant> params;
  QString sql = QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE "
                               "(F_BORNDATE IS NOT NULL OR F_LUNARYBORNDATE IS NOT NULL)");
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("F_SHOPID"), shops, params);
  QVariantList values;
  for (const Variant& v : params) values << v.toQVariant();
  auto monthDay = [this](const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty()) return QString();
    const Variant d = Db().FromDb(v, TColumnKind::DateTime);
    return d.isEmptyOrNull() ? QString() : d.toDateTime().toQDateTime().toString(QStringLiteral("MMdd"));
  };
  QStringList ids;
  QSqlQuery q = Db().Exec(sql, values);
  while (q.next())
    if (InWindow(monthDay(q.value(1)), aStartMmDd.trimmed(), aEndMmDd.trimmed()) ||
        InWindow(monthDay(q.value(2)), aLunaryStartMmDd.trimmed(), aLunaryEndMmDd.trimmed()))
      ids << q.value(0).toString();
  if (ids.isEmpty())
    return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE 1 = 0"), {}, {QStringLiteral("T_CLIENT")});
  std::vector<Variant> idParams;
  const QString in = InCondition(QStringLiteral("F_ID"), ids, idParams);
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE ") + in + QStringLiteral(" ORDER BY F_ID"), idParams,
                         {QStringLiteral("T_CLIENT")});
}

// The member analyses: the members grouped by an attribute or by age, and
// the members' consumptions per day of the month and per hour, with the
// operations on dormant cards. Everything is grouped and summed in SQL;
// F_NAME is the group's key.
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

namespace {

// The members joined in the period (by their date of joining) in the listed
// shops; an empty bound is open.
QString MembersWhere(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShops, QVariantList& values) {
  const TPeriod p = PeriodOf(NotNullText(aStart), NotNullText(aEnd), QString(), QString());
  values << DbTime(db, p.start) << DbTime(db, p.end);
  return QStringLiteral(" WHERE (m.F_DATE IS NULL OR (m.F_DATE >= ? AND m.F_DATE <= ?)) AND ") +
         InIds(QStringLiteral("m.F_SHOPID"), UnquotedList(NotNullText(aShops)), values);
}

// The members' checkouts of the period, counted per member and per value of
// a time unit, as columns F_<prefix><n> for n in [aFirst, aLast].
struct TMemberUnits {
  std::map<QString, std::map<int, int>> counts;
};
TMemberUnits MemberCheckouts(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShops,
                             const QString& aClientId, const QString& aPart) {
  const TPeriod p = PeriodOf(NotNullText(aStart), NotNullText(aEnd), QString(), QString());
  const QString unit = UnitOf(db, aPart, QStringLiteral("F_CHECKOUTDATETIME"));
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  QString sql = QStringLiteral("SELECT F_CLIENTID, ") + unit +
                QStringLiteral(", COUNT(*) FROM T_CHECKOUT WHERE F_CLIENTID IS NOT NULL AND F_CLIENTID <> '' AND "
                               "F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? AND ") +
                InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShops)), values);
  if (!NotNullText(aClientId).isEmpty()) {
    sql += QStringLiteral(" AND F_CLIENTID = ?");
    values << NotNullText(aClientId);
  }
  sql += QStringLiteral(" GROUP BY F_CLIENTID, ") + unit;
  QSqlQuery q = db.Exec(sql, values);
  TMemberUnits r;
  while (q.next()) r.counts[TextAt(q, 0)][q.value(1).toInt()] += q.value(2).toInt();
  return r;
}

// One row per member: F_CLIENTID, F_<n> for n in [aFirst, aLast], F_TOTAL
// and, with aAverage, F_AVG (the total over the units with a checkout).
Variant MemberUnitRows(const TMemberUnits& aUnits, int aFirst, int aLast, bool aAverage) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_CLIENTID"), 20);
  for (int n = aFirst; n <= aLast; ++n) b.Integer(QStringLiteral("F_%1").arg(n));
  b.Integer(QStringLiteral("F_TOTAL"));
  if (aAverage) b.Money(QStringLiteral("F_AVG"));
  for (const auto& [client, counts] : aUnits.counts) {
    std::vector<Variant> row{Variant(client)};
    int total = 0;
    for (int n = aFirst; n <= aLast; ++n) {
      const auto it = counts.find(n);
      const int count = it == counts.end() ? 0 : it->second;
      total += count;
      row.emplace_back(int32_t(count));
    }
    row.emplace_back(int32_t(total));
    if (aAverage)
      row.emplace_back(Currency::fromDouble(counts.empty() ? 0.0 : std::round(total * 100.0 / double(counts.size())) / 100.0));
    b.Row(std::move(row));
  }
  return b.Packet();
}

}  // namespace

// Members joined in the period per attribute: the shop, the sex, or the
// name of the source, the card type or the area.
Variant srv::TClientRule::GetGroupByPart(const QString& aStartDate, const QString& aEndDate, const QString& aPart,
                                         const QString& aShopID) {
  TDatabase& db = Db();
  const struct {
    const char *part, *key, *join;
  } parts[] = {{"F_SHOPID", "m.F_SHOPID", ""},
               {"F_SEX", "m.F_SEX", ""},
               {"F_SOURCENAME", "s.F_NAME", " LEFT JOIN T_SOURCE s ON s.F_ID = m.F_SOURCEID"},
               {"F_CARDTYPENAME", "t.F_NAME", " LEFT JOIN T_CARDTYPE t ON t.F_ID = m.F_CARDTYPEID"},
               {"F_AREANAME", "a.F_NAME", " LEFT JOIN T_AREA a ON a.F_ID = m.F_AREAID"}};
  for (const auto& g : parts) {
    if (NotNullText(aPart) != QLatin1String(g.part)) continue;
    const QString key = QStringLiteral("COALESCE(%1, '')").arg(QString::fromLatin1(g.key));
    QVariantList values;
    const QString sql = QStringLiteral("SELECT ") + key + QStringLiteral(", COUNT(*) FROM T_CLIENT m") +
                        QString::fromLatin1(g.join) + MembersWhere(db, aStartDate, aEndDate, aShopID, values) +
                        QStringLiteral(" GROUP BY ") + key + QStringLiteral(" ORDER BY 1");
    return GroupRows(db, sql, values, QStringLiteral("F_AMOUNT"), false);
  }
  throw std::runtime_error(QStringLiteral("未知的分析类型: %1").arg(NotNullText(aPart)).toStdString());
}

// Members joined in the period per age in the year aNowYear (members
// without a birth date left out).
Variant srv::TClientRule::GetGroupByAge(const QString& aStartDate, const QString& aEndDate, const QString& aNowYear,
                                        const QString& aShopID) {
  TDatabase& db = Db();
  bool ok = false;
  const int year = NotNullText(aNowYear).toInt(&ok);
  if (!ok) throw std::runtime_error(QStringLiteral("年份不正确: %1").arg(NotNullText(aNowYear)).toStdString());
  const QString born = IsSqlite(db) ? QStringLiteral("CAST(SUBSTR(m.F_BORNDATE, 1, 4) AS INTEGER)")
                                    : QStringLiteral("CAST(EXTRACT(YEAR FROM m.F_BORNDATE) AS INTEGER)");
  const QString age = QStringLiteral("(? - ") + born + u')';
  QVariantList values{year};
  QString sql = QStringLiteral("SELECT CAST(") + age + QStringLiteral(" AS VARCHAR(10)), COUNT(*) FROM T_CLIENT m") +
                MembersWhere(db, aStartDate, aEndDate, aShopID, values) +
                QStringLiteral(" AND m.F_BORNDATE IS NOT NULL GROUP BY ") + born + QStringLiteral(" ORDER BY ") + born +
                QStringLiteral(" DESC");
  return GroupRows(db, sql, values, QStringLiteral("F_AMOUNT"), false);
}

// Per member, the checkouts on each day of the month (F_1 .. F_31), their
// total and the average over the days with a checkout.
Variant srv::TClientRule::GetClientDailyConsumeReport(const QString& aStartDate, const QString& aEndDate,
                                                      const QString& aShopID, const QString& aClientId) {
  return MemberUnitRows(MemberCheckouts(Db(), aStartDate, aEndDate, aShopID, aClientId, QStringLiteral("Day")), 1, 31, true);
}

// Per member, the checkouts in each hour of the day (F_0 .. F_23) and their total.
Variant srv::TClientRule::GetClientTimeConsumeReport(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID, const QString& aClientId) {
  return MemberUnitRows(MemberCheckouts(Db(), aStartDate, aEndDate, aShopID, aClientId, QStringLiteral("Hour")), 0, 23, false);
}

// The dormant cards: members whose last visit (their latest checkout) lies
// at least aDayCount days back, or who never came, each with the operations
// of its state log (one row without an operation when it has none), latest
// first.
Variant srv::TClientRule::GetClientControlLogReport(int aDayCount) {
  TDatabase& db = Db();
  const TDateTime now = ServerNow();
  const TDateTime limit = now.IncDay(-std::max(0, aDayCount));
  QSqlQuery q = db.Exec(QStringLiteral("SELECT m.F_ID, v.F_LAST, l.F_CONTENT, l.F_DATETIME, l.F_USERID FROM T_CLIENT m "
                                       "LEFT JOIN (SELECT F_CLIENTID, MAX(F_CHECKOUTDATETIME) AS F_LAST FROM T_CHECKOUT "
                                       "WHERE F_CLIENTID IS NOT NULL GROUP BY F_CLIENTID) v ON v.F_CLIENTID = m.F_ID "
                                       "LEFT JOIN T_CLIENTSTATECHANGELOG l ON l.F_CLIENTID = m.F_ID "
                                       "WHERE v.F_LAST IS NULL OR v.F_LAST <= ? "
                                       "ORDER BY m.F_ID, l.F_DATETIME DESC"),
                        {DbTime(db, limit)});
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ClientID"), 20).DateTime(QStringLiteral("F_LastDATE")).Integer(QStringLiteral("F_NoDay"));
  b.Text(QStringLiteral("F_TYPE"), 10).DateTime(QStringLiteral("F_DATETIME")).Text(QStringLiteral("F_USERID"), 20);
  while (q.next()) {
    const Variant last = DateAt(db, q, 1);
    const Variant noDay = last.isEmptyOrNull()
                              ? Variant()
                              : Variant(int32_t(std::floor(now.value()) - std::floor(last.toDateTime().value())));
    b.Row({Variant(TextAt(q, 0)), last, noDay, Variant(TextAt(q, 2).left(10)), DateAt(db, q, 3), Variant(TextAt(q, 4))});
  }
  return b.Packet();
}

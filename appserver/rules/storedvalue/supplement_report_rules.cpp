// The recharge reads of the report windows (TSupplementRule): recharges by
// pay type and by card type, the reversals and the recharges of a period.
#include <QSqlQuery>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/supplement_rule.h"

using namespace report_rows;

namespace {

// FROM and WHERE of the recharges of the period, of one operator when given.
QString RechargesFrom(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                      const QString& aUserID, const QString& aExtra, QVariantList& values) {
  const TPeriod p = PeriodOf(aStart, aEnd, QString(), QString());
  // The times are bound first because their placeholders lead the WHERE; ShopAndUser then gets the
  // same list for its own conditions.
  values << DbTime(db, p.start) << DbTime(db, p.end);
  QString sql = QStringLiteral("FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                ShopAndUser(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("F_USERID"),
                            NotNullText(aUserID), values);
  // aExtra goes into the statement as it stands, with nothing bound for it, so it must be fixed
  // SQL without placeholders, as Reversal is. An empty one adds nothing.
  if (!aExtra.isEmpty()) sql += QStringLiteral(" AND ") + aExtra;
  return sql;
}

// The one SELECT behind the row lists and the reversal count, so these agree on period, shops and
// order. The pay type is the recharge's F_TYPE, or F_PAYMENT where F_TYPE is null or empty.
QSqlQuery Recharges(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                    const QString& aUserID, const QString& aExtra = QString()) {
  QVariantList values;
  // This call also fills values, so it has to come before the Exec that binds them.
  const QString from = RechargesFrom(db, aStart, aEnd, aShopID, aUserID, aExtra, values);
  return db.Exec(QStringLiteral("SELECT F_ID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, F_SUPPLEMENTTYPE, "
                                "COALESCE(NULLIF(F_TYPE, ''), F_PAYMENT), F_SHOPID ") +
                     from + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                 values);
}

// Cells are read by position: the columns declared here, the indexes 0 to 8 and the SELECT list in
// Recharges must change together. The query is read forward once to its end, and one without rows
// gives a packet with the columns alone.
Variant RechargeRows(TDatabase& db, QSqlQuery q) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 30).DateTime(QStringLiteral("F_DATETIME")).Text(QStringLiteral("F_CLIENTID"), 20);
  b.Text(QStringLiteral("F_USERID"), 20).Money(QStringLiteral("F_MONEY")).Money(QStringLiteral("F_FACTMONEY"));
  b.Text(QStringLiteral("F_SUPPLEMENTTYPE"), 20).Text(QStringLiteral("F_PAYMENT"), 50).Text(QStringLiteral("F_SHOPID"), 10);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), DateAt(db, q, 1), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)), Variant(MoneyAt(db, q, 4)),
           Variant(MoneyAt(db, q, 5)), Variant(TextAt(q, 6)), Variant(TextAt(q, 7)), Variant(TextAt(q, 8))});
  return b.Packet();
}

// Recharges saved with this F_SUPPLEMENTTYPE are the reversals. The text must match the stored
// value exactly.
const QString Reversal = QStringLiteral("F_SUPPLEMENTTYPE = '反充值'");

}  // namespace

// Recharges by pay type: count, paid and credited. A recharge paid in
// several ways counts under each; its credited amount is shared by what
// each way paid, the rest of the rounding on its last way.
Variant srv::TSupplementRule::GetSupplementAnalyse(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID, const QString& aUserID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  // The loop below relies on this order: s.F_ID keeps the rows of one recharge together, and
  // p.F_ID settles which payment is its last and so takes the remainder.
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT s.F_ID, ") + RechargePayType() + QStringLiteral(", ") + RechargePayMoney() +
                              QStringLiteral(", s.F_MONEY, s.F_FACTMONEY ") + RechargePaysFrom() +
                              QStringLiteral(" WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
                              ShopAndUser(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)),
                                          QStringLiteral("s.F_USERID"), NotNullText(aUserID), values) +
                              QStringLiteral(" ORDER BY s.F_ID, p.F_ID"),
                          values);
  // A null and an empty pay type are one, in name order.
  std::map<QString, std::tuple<int, Currency, Currency>> sums;
  QString recharge;
  Currency credited, shared;
  // Points at the totals of the pay type seen last. It stays valid while sums grows, because
  // inserting into a std::map does not move its elements; a hash or vector container would break
  // this.
  std::tuple<int, Currency, Currency>* last = nullptr;
  while (q.next()) {
    // A new id closes the recharge before it: what its shares left of the credited amount goes to
    // its last pay type. For the first recharge last is still null and there is nothing to close.
    if (TextAt(q, 0) != recharge) {
      if (last) std::get<2>(*last) += credited - shared;
      recharge = TextAt(q, 0);
      credited = MoneyAt(Db(), q, 4);
      shared = Currency();
    }
    auto& s = sums[TextAt(q, 1)];
    const Currency paid = MoneyAt(Db(), q, 2), whole = MoneyAt(Db(), q, 3);
    // With 100 credited on a recharge of 300 paid in three parts of 100, each share is 33.3333 at
    // four decimals, and the missing 0.0001 goes to the last part. A recharge of 0 money cannot be
    // divided, so its shares are 0 and the remainder puts the whole credited amount on its last
    // way.
    const Currency share = whole.isZero() ? Currency() : credited * paid / whole;
    // Counts payment rows, so the counts of all pay types together can exceed the number of
    // recharges.
    std::get<0>(s) += 1;
    std::get<1>(s) += paid;
    std::get<2>(s) += share;
    shared += share;
    last = &s;
  }
  // No later row closes the final recharge, so its remainder is added here. Without rows last is
  // null and the packet stays empty.
  if (last) std::get<2>(*last) += credited - shared;
  TPacketBuilder b;
  b.Text(QStringLiteral("F_PAYMENT"), 50).Integer(QStringLiteral("F_COUNT")).Money(QStringLiteral("F_MONEY"));
  b.Money(QStringLiteral("F_FACTMONEY"));
  for (const auto& [pay, s] : sums) b.Row({Variant(pay), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s))});
  return b.Packet();
}

// Card changes are not recorded by this system yet: the structure alone.
Variant srv::TSupplementRule::GetCardChangeAnalyse(const QString&, const QString&, const QString&, const QString&) {
  // None of the four arguments is read; a caller finds the three columns and no rows.
  TPacketBuilder b;
  b.Text(QStringLiteral("F_TYPE"), 20).Integer(QStringLiteral("F_COUNT")).Money(QStringLiteral("F_MONEY"));
  return b.Packet();
}

// The reversal rows of the period.
Variant srv::TSupplementRule::GetVByModifyByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, QString(), Reversal));
}

// Counts by stepping through the same rows GetVByModifyByDate lists, since QSqlQuery::size() gives
// -1 with drivers that cannot report a size.
int srv::TSupplementRule::GetUnSupplementCount(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  QSqlQuery q = Recharges(Db(), aStartDate, aEndDate, aShopID, QString(), Reversal);
  int n = 0;
  while (q.next()) ++n;
  return n;
}

Variant srv::TSupplementRule::GetVSupplementByDateAndUserId(const QString& aStartDate, const QString& aEndDate,
                                                            const QString& aShopID, const QString& aUserID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, aUserID));
}

// An empty operator means no operator filter. Reversal rows are listed too, as no extra condition
// is passed.
Variant srv::TSupplementRule::GetVSupplementByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, QString()));
}

// Recharges by card type: count, paid and credited.
Variant srv::TSupplementRule::GetSupplementCardType(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  // A recharge with a null card type counts under the member's present one, and under the empty id
  // when that is null as well. The name is looked up by the same rule and is empty for a card type
  // that is not found.
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT COALESCE(s.F_CARDTYPEID, m.F_CARDTYPEID, ''), COALESCE(k.F_NAME, ''), COUNT(*), ") +
          MoneySum(QStringLiteral("s.F_MONEY")) + QStringLiteral(", ") + MoneySum(QStringLiteral("s.F_FACTMONEY")) +
          QStringLiteral(" FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID "
                         "LEFT JOIN T_CARDTYPE k ON k.F_ID = COALESCE(s.F_CARDTYPEID, m.F_CARDTYPEID) "
                         "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("s.F_USERID"), NotNullText(aUserID), values) +
          QStringLiteral(" GROUP BY 1, 2"),
      values);
  // Keyed by card type id, which also sets the order of the output, as the statement has no ORDER
  // BY. Groups that arrive with the same id are added together, and the name read last stays.
  std::map<QString, std::tuple<QString, int, Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    std::get<0>(s) = TextAt(q, 1);
    std::get<1>(s) += q.value(2).toInt();
    std::get<2>(s) += MoneySumAt(q, 3);
    std::get<3>(s) += MoneySumAt(q, 4);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_CARDTYPEID"), 10).Text(QStringLiteral("F_CARDTYPENAME"), 50).Integer(QStringLiteral("F_COUNT"));
  b.Money(QStringLiteral("F_MONEY")).Money(QStringLiteral("F_FACTMONEY"));
  for (const auto& [id, s] : sums)
    b.Row({Variant(id), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s)), Variant(std::get<3>(s))});
  return b.Packet();
}

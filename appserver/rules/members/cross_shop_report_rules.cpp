// The cross-shop consumption reads (TClientRule): the checkouts and
// recharges of members whose card belongs to one side of a shop list while
// the bill or the recharge was made on the other.
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

namespace {

// The checkouts and recharges of the period of members whose card belongs
// to one side of the shop list while the bill or the recharge was made on
// the other: members of the listed shops in other shops (aMembersOfShops)
// or members of other shops in the listed shops. A checkout carries its
// amounts and the member's actual discount, a recharge its paid and
// credited amounts as the top-up columns. The balance is the one after the
// row (BalanceAfter); a recharge that stored none holds the column's 0.
Variant CrossShopConsume(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                         bool aMembersOfShops) {
  static const QByteArray balance =
      BalanceAfter(QStringLiteral("x.F_ID"), QStringLiteral("x.F_BALANCE"), QStringLiteral("x.F_CLIENTID"),
                   QStringLiteral("x.F_DATETIME"), QStringLiteral("m.F_CANCOSTMONEY"))
          .toUtf8();
  static const std::vector<TColumn> columns = {
      {"F_DATETIME", 'D', 0, "x.F_DATETIME"}, {"F_TYPE", 'T', 4, "x.F_TYPE"},
      {"F_CLIENTID", 'T', 20, "x.F_CLIENTID"}, {"F_NAME", 'T', 50, "m.F_NAME"},
      {"F_CLIENTSHOPID", 'T', 10, "m.F_SHOPID"}, {"F_CLIENTSHOPNAME", 'T', 50, "ms.F_NAME"},
      {"F_MONEY", 'M', 0, "x.F_MONEY"}, {"F_CANCOSTMONEY", 'M', 0, "x.F_CANCOSTMONEY"},
      {"F_USERID", 'T', 50, "x.F_USERID"}, {"F_SHOPID", 'T', 10, "x.F_SHOPID"}, {"F_SHOPNAME", 'T', 50, "cs.F_NAME"},
      {"F_ID", 'T', 30, "x.F_ID"}, {"F_REBATE", 'M', 0, "x.F_REBATE"},
      {"F_CLIENTCANCOSTMONEY", 'M', 0, balance.constData()}, {"F_ADDSUPPLEMENTMONEY", 'M', 0, "x.F_ADDSUPPLEMENTMONEY"},
      {"F_ADDFACTSUPPLEMENTMONEY", 'M', 0, "x.F_ADDFACTSUPPLEMENTMONEY"}};
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QVariantList values{QStringLiteral("消费"), Stored, DbTime(db, p.start), DbTime(db, p.end),
                      QStringLiteral("充值"), DbTime(db, p.start), DbTime(db, p.end)};
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString member = QStringLiteral("m.F_SHOPID"), bill = QStringLiteral("x.F_SHOPID");
  QString where = InIds(aMembersOfShops ? member : bill, shops, values);
  where += QStringLiteral(" AND NOT (") + InIds(aMembersOfShops ? bill : member, shops, values) + u')';
  return ReadRows(
      db, columns,
      QStringLiteral(
          "FROM (SELECT co.F_CHECKOUTDATETIME AS F_DATETIME, CAST(? AS VARCHAR(4)) AS F_TYPE, co.F_CLIENTID AS F_CLIENTID, "
          "co.F_GATHERINGSUM AS F_MONEY, (SELECT SUM(pay.F_GATHERING) FROM T_CHECKOUTPAYMENT pay "
          "WHERE pay.F_CHECKOUTID = co.F_ID AND pay.F_TYPE = ?) AS F_CANCOSTMONEY, co.F_USERID AS F_USERID, "
          "co.F_SHOPID AS F_SHOPID, co.F_ID AS F_ID, co.F_CLIENTREBATE AS F_REBATE, "
          "CAST(NULL AS NUMERIC(18,4)) AS F_ADDSUPPLEMENTMONEY, CAST(NULL AS NUMERIC(18,4)) AS F_ADDFACTSUPPLEMENTMONEY, "
          "co.F_CLIENTCANCOSTMONEY AS F_BALANCE "
          "FROM T_CHECKOUT co WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
          "UNION ALL SELECT s.F_DATETIME, CAST(? AS VARCHAR(4)), s.F_CLIENTID, NULL, NULL, s.F_USERID, s.F_SHOPID, s.F_ID, "
          "NULL, s.F_MONEY, s.F_FACTMONEY, NULLIF(s.F_CLIENTCANCOSTMONEY, 0) FROM T_SUPPLEMENT s WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ?) x "
          "JOIN T_CLIENT m ON m.F_ID = x.F_CLIENTID LEFT JOIN T_SHOP ms ON ms.F_ID = m.F_SHOPID "
          "LEFT JOIN T_SHOP cs ON cs.F_ID = x.F_SHOPID WHERE ") +
          where + QStringLiteral(" ORDER BY x.F_DATETIME, x.F_ID"),
      values);
}

}  // namespace

Variant srv::TClientRule::GetVClientConsumeIsShopID(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID) {
  return CrossShopConsume(Db(), aStartDate, aEndDate, aShopID, true);
}

Variant srv::TClientRule::GetVClientConsumeNotShopID(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  return CrossShopConsume(Db(), aStartDate, aEndDate, aShopID, false);
}

// Recharge reads of a period: the recharges and their totals by pair of
// shops across a chain, one member's recharges for the member overview and
// the recharges that qualify for a recharge promotion.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "platform/date_time.h"
#include "srv/members/supplement_rule.h"

using namespace report_rows;

// The recharges of a period (both moments included) in the shops of the list.
Variant srv::TSupplementRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  static const std::vector<TColumn> columns = {
      {"F_ID", 'T', 30, "s.F_ID"},           {"F_CLIENTID", 'T', 20, "s.F_CLIENTID"},
      {"F_DATETIME", 'D', 0, "s.F_DATETIME"}, {"F_SHOPID", 'T', 10, "s.F_SHOPID"},
      {"F_MONEY", 'M', 0, "s.F_MONEY"},      {"F_FACTMONEY", 'M', 0, "s.F_FACTMONEY"},
      {"F_DEDUCT", 'M', 0, "s.F_DEDUCT"},    {"F_SUPPLEMENTTYPE", 'T', 20, "s.F_SUPPLEMENTTYPE"},
      {"F_PAYMENT", 'T', 50, "COALESCE(NULLIF(s.F_TYPE, ''), s.F_PAYMENT)"}, {"F_USERID", 'T', 20, "s.F_USERID"},
  };
  TDatabase& db = Db();
  QVariantList values;
  const QString shop = PeriodAndShops(db, aStartDate, aEndDate, QStringLiteral("s.F_SHOPID"), aShopID, values);
  return ReadRows(db, columns,
                  QStringLiteral("FROM T_SUPPLEMENT s WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") + shop +
                      QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID"),
                  values);
}

// Recharge totals of a period by pair of shops.
Variant srv::TSupplementRule::GetGroupByShopIDByDate(const QString& aStartDate, const QString& aEndDate) {
  TDatabase& db = Db();
  return ShopPairs(db,
                   QStringLiteral("SELECT s.F_SHOPID, m.F_SHOPID, ") + MoneySum(QStringLiteral("COALESCE(s.F_MONEY, 0)")) +
                       QStringLiteral(" FROM T_SUPPLEMENT s JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID "
                                      "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? GROUP BY s.F_SHOPID, m.F_SHOPID "
                                      "ORDER BY s.F_SHOPID, m.F_SHOPID"),
                   {CrossShopTime(db, aStartDate), CrossShopTime(db, aEndDate)}, {QStringLiteral("F_MONEY")});
}

// The member's recharges with the member's name: each with the stored value
// it added, the balance after it, its shares' summary and its card type
// (the member's when the recharge chose none).
Variant srv::TSupplementRule::GetVByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT s.F_ID, s.F_CLIENTID, c.F_NAME, t.F_NAME AS F_CARDTYPENAME, s.F_DATETIME, s.F_MONEY, "
                     "s.F_CANCOSTMONEY, s.F_CLIENTCANCOSTMONEY, s.F_WORKERDEDUCT, "
                     "s.F_REMARK, s.F_SHOPID, s.F_USERID FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                     "LEFT JOIN T_CARDTYPE t ON t.F_ID = COALESCE(NULLIF(s.F_CARDTYPEID, ''), c.F_CARDTYPEID) "
                     "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND s.F_CLIENTID = ? ORDER BY s.F_DATETIME, s.F_ID"),
      HistoryParams(aStartDate, aEndDate, aID));
}

// The recharges of the card type at the shop from aStartDate to before
// aEndDate; reversals and reversed recharges do not qualify.
Variant srv::TSupplementRule::GetUsePromotionDataByDate(const QString& aShopID, const QString& aStartDate,
                                                        const QString& aEndDate, const QString& aCardTypeID) {
  return Packets().Query(
      QStringLiteral("SELECT s.F_ID, s.F_DATETIME, s.F_CLIENTID, s.F_CARDTYPEID, s.F_MONEY FROM T_SUPPLEMENT s "
                     "WHERE s.F_SHOPID = ? AND s.F_DATETIME >= ? AND s.F_DATETIME < ? AND s.F_CARDTYPEID = ? "
                     "AND (s.F_UNSUPPLEMENTID IS NULL OR s.F_UNSUPPLEMENTID = '') "
                     "AND NOT EXISTS (SELECT 1 FROM T_SUPPLEMENT r WHERE r.F_UNSUPPLEMENTID = s.F_ID) "
                     "ORDER BY s.F_DATETIME, s.F_ID"),
      {Variant(NotNullText(aShopID).trimmed()), Variant::fromQVariant(PromotionTime(Db(), aStartDate)),
       Variant::fromQVariant(PromotionTime(Db(), aEndDate)),
       Variant(NotNullText(aCardTypeID).trimmed())},
      {QStringLiteral("T_SUPPLEMENT")});
}

// Member checkouts of a period: the checkouts and their totals by pair of
// shops across a chain (where the money was taken, the member's own shop),
// summed exactly on both databases, and one member's checkouts for the
// member overview.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "platform/date_time.h"
#include "srv/frontdesk/check_out_rule.h"

using namespace report_rows;

namespace {

// The receivable of a checkout: total less deposit, discount, odd money and vouchers.
const char* const Receivable =
    "(COALESCE(co.F_CONSUME, 0) - COALESCE(co.F_EARNEST, 0) - COALESCE(co.F_REBATEMONEY, 0) - "
    "COALESCE(co.F_ODDMENT, 0) - COALESCE(co.F_TICKET, 0))";

}  // namespace

// The member checkouts of a period (by checkout time) in the shops of the list,
// read from the index of members' checkouts alone.
Variant srv::TCheckOutRule::GetVIPCardByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  static const std::vector<TColumn> columns = {
      {"F_ID", 'T', 30, "co.F_ID"},
      {"F_CLIENTID", 'T', 20, "co.F_CLIENTID"},
      {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_SHOPID", 'T', 10, "co.F_SHOPID"},
      {"F_CONSUME", 'M', 0, "co.F_CONSUME"},
      {"F_EARNEST", 'M', 0, "co.F_EARNEST"},
      {"F_REBATEMONEY", 'M', 0, "co.F_REBATEMONEY"},
      {"F_ODDMENT", 'M', 0, "co.F_ODDMENT"},
      {"F_TICKET", 'M', 0, "co.F_TICKET"},
      {"F_GATHERING", 'M', 0, "co.F_GATHERING"},
      {"F_CLIENTREBATE", 'M', 0, "COALESCE(co.F_CLIENTREBATE, 100)"},
      {"F_OTHERINFO", 'T', 200, "NULL"},
      {"F_TYPE", 'T', 200, "co.F_TYPE"},
      {"F_USERID", 'T', 20, "co.F_USERID"},
  };
  TDatabase& db = Db();
  QVariantList values;
  const QString shop = PeriodAndShops(db, aStartDate, aEndDate, QStringLiteral("co.F_SHOPID"), aShopID, values);
  return ReadRows(
      db, columns,
      QStringLiteral("FROM T_CHECKOUT co WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND "
                     "co.F_CLIENTID IS NOT NULL AND co.F_CLIENTID <> '' AND ") +
          shop + QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID"),
      values);
}

// Member consumption of a period by pair of shops: the receivable, and the
// actual amount, what the members' stored value paid.
Variant srv::TCheckOutRule::GetGroupByShopIDByDate(const QString& aStartDate, const QString& aEndDate) {
  TDatabase& db = Db();
  return ShopPairs(
      db,
      QStringLiteral("SELECT co.F_SHOPID, m.F_SHOPID, ") + MoneySum(QString::fromLatin1(Receivable)) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("COALESCE((SELECT SUM(p.F_GATHERING) FROM T_CHECKOUTPAYMENT p WHERE p.F_CHECKOUTID = co.F_ID "
                                  "AND p.F_TYPE = ?), 0)")) +
          QStringLiteral(" FROM T_CHECKOUT co JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID WHERE co.F_CHECKOUTDATETIME >= ? "
                         "AND co.F_CHECKOUTDATETIME <= ? GROUP BY co.F_SHOPID, m.F_SHOPID ORDER BY co.F_SHOPID, m.F_SHOPID"),
      {QStringLiteral(u"储值卡"), CrossShopTime(db, aStartDate), CrossShopTime(db, aEndDate)},
      {QStringLiteral("F_Gatheringed"), QStringLiteral("F_Gatheringed1")});
}

Variant srv::TCheckOutRule::GetByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ? "
                                        "ORDER BY F_DATETIME, F_ID"),
                         HistoryParams(aStartDate, aEndDate, aID), {QStringLiteral("T_CHECKOUT")});
}

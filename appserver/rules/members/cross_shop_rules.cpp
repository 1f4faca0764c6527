// Members' money across the shops of a chain: the period's recharges and
// member checkouts, and their totals by pair of shops (where the money was
// taken, the member's own shop), summed exactly on both databases.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "platform/date_time.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/supplement_rule.h"

using namespace report_rows;

namespace {

// A moment typed "yyyy-MM-dd HH:mm:ss" (or a date alone, its start); a bad
// text refuses the read.
QVariant CrossShopTime(TDatabase& db, const QString& aText) {
  TDateTime t;
  const QString text = NotNullText(aText).trimmed();
  if (!TDateTime::TryStrToDateTime(text, &t) && !TDateTime::TryStrToDate(text, &t))
    throw std::runtime_error(QStringLiteral(u"日期格式错误: %1").arg(text).toStdString());
  return DbTime(db, t);
}

// The bound period (two moments) and the condition on aColumn for the shops
// of the list (every shop for an empty text), its values appended.
QString PeriodAndShops(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aColumn,
                       const QString& aShops, QVariantList& oValues) {
  oValues = {CrossShopTime(db, aStart), CrossShopTime(db, aEnd)};
  std::vector<Variant> shops;
  const QString condition = ShopCondition(aColumn, NotNullText(aShops), shops);
  for (const Variant& v : shops) oValues << v.toQVariant();
  return condition;
}

// The receivable of a checkout: total less deposit, discount, odd money and vouchers.
const char* const Receivable =
    "(COALESCE(co.F_CONSUME, 0) - COALESCE(co.F_EARNEST, 0) - COALESCE(co.F_REBATEMONEY, 0) - "
    "COALESCE(co.F_ODDMENT, 0) - COALESCE(co.F_TICKET, 0))";

// Pairs (shop of the money, member's shop, sums...) of a grouped statement.
Variant ShopPairs(TDatabase& db, const QString& aSql, const QVariantList& aValues, const QStringList& aSums) {
  QSqlQuery q = db.Exec(aSql, aValues);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOPID"), 10).Text(QStringLiteral("F_ClientSHOPID"), 10);
  for (const QString& s : aSums) b.Money(s);
  while (q.next()) {
    std::vector<Variant> row{Variant(TextAt(q, 0)), Variant(TextAt(q, 1))};
    for (int i = 0; i < aSums.size(); ++i) row.emplace_back(MoneySumAt(q, 2 + i));
    b.Row(std::move(row));
  }
  return b.Packet();
}

}  // namespace

// The recharges of a period (both moments included) in the shops of the list.
Variant srv::TSupplementRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  static const std::vector<TColumn> columns = {
      {"F_ID", 'T', 30, "s.F_ID"},           {"F_CLIENTID", 'T', 20, "s.F_CLIENTID"},
      {"F_DATETIME", 'D', 0, "s.F_DATETIME"}, {"F_SHOPID", 'T', 10, "s.F_SHOPID"},
      {"F_MONEY", 'M', 0, "s.F_MONEY"},      {"F_FACTMONEY", 'M', 0, "s.F_FACTMONEY"},
      {"F_DEDUCT", 'M', 0, "s.F_DEDUCT"},    {"F_SUPPLEMENTTYPE", 'T', 20, "s.F_SUPPLEMENTTYPE"},
      {"F_PAYMENT", 'T', 50, "s.F_PAYMENT"}, {"F_USERID", 'T', 20, "s.F_USERID"},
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

// The member checkouts of a period (by checkout time) in the shops of the list.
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
  return ReadRows(db, columns,
                  QStringLiteral("FROM T_CHECKOUT co WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND "
                                 "COALESCE(co.F_CLIENTID, '') <> '' AND ") +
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

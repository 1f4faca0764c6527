// The checkout reads of the report windows (TCheckOutRule, TTicketRule):
// takings, card sales and the guests' feedback per time unit, the counts of
// re-opened and deleted bills, the vouchers of the period's checkouts, and
// the journal's change of a checkout's pay type.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/reports/pay_type_change.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/ticket_rule.h"

using namespace report_rows;

namespace {

// The checkouts of a period in the listed shops, grouped by a time unit of
// their moment; aValue sums per group.
Variant CheckoutsByUnit(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aPart,
                        const QString& aShops, const QString& aValue, const QString& aExtra, QVariantList aExtraValues,
                        const QString& aValueName, bool aKeyNumber) {
  const TPeriod p = PeriodOf(NotNullText(aStart), NotNullText(aEnd), QString(), QString());
  const QString unit = UnitOf(db, aPart, QStringLiteral("F_CHECKOUTDATETIME"));
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  QString sql = QStringLiteral("SELECT ") + unit + QStringLiteral(", ") + aValue +
                QStringLiteral(" FROM T_CHECKOUT WHERE F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? AND ") +
                InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShops)), values) + aExtra;
  values << aExtraValues;
  sql += QStringLiteral(" GROUP BY ") + unit + QStringLiteral(" ORDER BY 1");
  return GroupRows(db, sql, values, aValueName, aKeyNumber);
}

// The received sum in yuan, exact on both databases.
const QString Gathering = MoneySum(QStringLiteral("F_GATHERINGSUM")) + QStringLiteral(" / 10000.0");

}  // namespace

// Yuan received per time unit, rounded to whole yuan.
Variant srv::TCheckOutRule::GetMoneyByPart(const QString& aStartDate, const QString& aEndDate, const QString& aPart,
                                           const QString& aShopID) {
  return CheckoutsByUnit(Db(), aStartDate, aEndDate, NotNullText(aPart), aShopID, Gathering, QString(), {},
                         QStringLiteral("F_AMOUNT"), false);
}

// The same of the checkouts paid by the pay type aCardType ("储值卡").
Variant srv::TCheckOutRule::GetCardSaleByPart(const QString& aStartDate, const QString& aEndDate, const QString& aPart,
                                              const QString& aShopID, const QString& aCardType) {
  return CheckoutsByUnit(Db(), aStartDate, aEndDate, NotNullText(aPart), aShopID, Gathering,
                         QStringLiteral(" AND F_TYPE = ?"), {NotNullText(aCardType)}, QStringLiteral("F_AMOUNT"), false);
}

// The guests' feedback of the period's checkouts: each name chosen
// (F_NAME) and how many checkouts chose it (F_AMOUNT).
Variant srv::TCheckOutRule::GetGroupByEffect(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  TDatabase& db = Db();
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  const QString sql = QStringLiteral("SELECT F_EFFECT, COUNT(*) FROM T_CHECKOUT WHERE F_CHECKOUTDATETIME >= ? AND "
                                     "F_CHECKOUTDATETIME <= ? AND ") +
                      InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                      QStringLiteral(" AND COALESCE(F_EFFECT, '') <> '' GROUP BY F_EFFECT ORDER BY 1");
  return GroupRows(db, sql, values, QStringLiteral("F_AMOUNT"), false);
}

// Takings per weekday (0 Sunday) or day of the month, in hundreds of yuan
// (rounded); F_NAME and F_SUM integers.
Variant srv::TCheckOutRule::GetConsumeByPart(const QString& aStartDate, const QString& aEndDate, const QString& aPart,
                                             const QString& aShopID) {
  return CheckoutsByUnit(Db(), aStartDate, aEndDate, NotNullText(aPart), aShopID, Gathering + QStringLiteral(" / 100.0"),
                         QString(), {}, QStringLiteral("F_SUM"), true);
}

// Re-opening and deleting a checked-out bill are not built yet, so none
// happened.
int srv::TCheckOutRule::GetReCheckoutCount(const QString&, const QString&, const QString&) { return 0; }
int srv::TCheckOutRule::GetDeleteCheckoutCount(const QString&, const QString&, const QString&) { return 0; }

// The vouchers that paid the period's checkouts, one row each.
Variant srv::TTicketRule::GetCheckoutTicketDetailReport(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, const QString& aUserID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT t.F_ID, t.F_TYPE, t.F_MONEY, co.F_ID, co.F_CHECKOUTDATETIME, co.F_USERID FROM T_TICKET t "
                     "JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID WHERE co.F_CHECKOUTDATETIME >= ? AND "
                     "co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserID), values) +
          QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, t.F_ID"),
      values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_TYPE"), 10).Money(QStringLiteral("F_MONEY"));
  b.Text(QStringLiteral("F_CHECKOUTID"), 30).Text(QStringLiteral("F_CHECKOUTDATETIME"), 20).Text(QStringLiteral("F_USERID"), 50);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneyAt(Db(), q, 2)), Variant(TextAt(q, 3)),
           Variant(DateAt(Db(), q, 4).toDateTime().toString()), Variant(TextAt(q, 5))});
  return b.Packet();
}

bool srv::TCheckOutRule::UpDateCheckOutType(const QString& aCheckOutID, const QString& aCheckoutType) {
  static constexpr TPayTypeStatements checkout{
      u"SELECT F_TYPE FROM T_CHECKOUT WHERE F_ID = ?",
      u"SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ?",
      u"UPDATE T_CHECKOUT SET F_TYPE = ? WHERE F_ID = ?",
      u"UPDATE T_CHECKOUTPAYMENT SET F_TYPE = ? WHERE F_CHECKOUTID = ?"};
  return ChangeSinglePayType(Db(), checkout, aCheckOutID, aCheckoutType);
}

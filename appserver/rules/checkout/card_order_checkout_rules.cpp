// A consumption card's open orders turned into one checkout
// (TExpenseCardRule.CheckOutByExpenseCard): the card's open receptions of
// the operator's shop, checked out together as ApplyCheckout does, in one
// transaction. A card without open orders writes nothing and succeeds.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/checkout/card_checkout.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/expense_card_rule.h"

// Applies nothing of its packet.
const TDeltaTables ExpenseCardRuleCheckOutByExpenseCardDeltaTables(
    {u"TExpenseCardRule.CheckOutByExpenseCard"}, {});

void srv::TExpenseCardCheckoutRule::CheckOutByExpenseCard(const QString& aCardID, const Variant& aUserInfo,
                                                          int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  const QString card = aCardID.trimmed();
  if (card.isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral(u"没有需要结账的接待单!");
    return;
  }
  QString shop;
  if (!aUserInfo.isEmptyOrNull()) {
    const TDataPacket info = TDataPacket::Parse(aUserInfo.toBytes());
    const int f = info.FieldIndex(QStringLiteral("F_SHOPID"));
    if (f >= 0 && !info.Rows.empty()) shop = TextOf(info.Rows.front().Values[size_t(f)]);
  }
  QString sql =
      QStringLiteral(
          "SELECT r.F_ID FROM T_RECEIVE r WHERE %1 AND (r.F_ExpenseCardID = ? OR EXISTS (SELECT 1 FROM "
          "T_CONSUME c WHERE c.F_RECEIVEID = r.F_ID AND c.F_ExpenseCardID = ?))")
          .arg(QString::fromUtf16(WEXO_OPEN_BILL));
  QVariantList values{card, card};
  if (!shop.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND r.F_SHOPID = ?");
    values << shop.trimmed();
  }
  QSqlQuery q = Db().Exec(sql + QStringLiteral(" ORDER BY r.F_ID"), values);
  TCardCheckoutBooking booking;
  while (q.next()) booking.receiveIDs << q.value(0).toString();
  q.finish();
  if (booking.receiveIDs.isEmpty()) return;
  // No workstation recalculated these bills: their voucher parts are the
  // server's.
  booking.workOutVouchers = true;
  UserInfoShopAndUser(aUserInfo, booking.shop, booking.user);
  booking.user = ActingOperator(booking.user);
  SaveCardCheckout(*this, Db(), booking, oErrorCount, oMessage);
}

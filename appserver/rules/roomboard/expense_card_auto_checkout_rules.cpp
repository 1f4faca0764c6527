// After a technician's clock ends the board lets the server check out the
// bills booked on consumption cards whose timed services have all ended.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/hand_brand_rule.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/members/expense_card_rule.h"

// The operator a checkout made without the cashier is booked on.
static const QString AutoCheckoutUser = QStringLiteral(u"自动结账");

// The shop's open card bills (the bill or one of its lines on a card, not
// pre-checked-out) with at least one timed line ended and none running or
// waiting, each checked out through ApplyCheckout against its cards. A
// bill the cards cannot pay stays open for the cashier. The rooms and hand
// tags of the bills checked out take their states (a room without another
// open bill becomes 已结账, to be cleaned), and the workstations are called
// back once.
void srv::TExpenseCardRule::AutoCheckoutByExpenseCard(const QString& pvShopId) {
  const QString shop = pvShopId.trimmed();
  if (shop.isEmpty()) return;
  struct TBill {
    QString id, room, tag;
  };
  std::vector<TBill> bills;
  {
    QSqlQuery q = PlainRows(
        Packets(),
        QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} AND ") +
            QString::fromUtf16(WEXO_OPEN_BILL) +
            QStringLiteral(
                " AND COALESCE(r.F_ISPRIORCHECKOUT, 0) <> 1 "
                "AND (COALESCE(r.F_ExpenseCardID, '') <> '' OR EXISTS (SELECT 1 FROM T_CONSUME c WHERE c.F_RECEIVEID = r.F_ID "
                "AND COALESCE(c.F_ExpenseCardID, '') <> '')) "
                "AND EXISTS (SELECT 1 FROM T_CONSUME c JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE c.F_RECEIVEID = r.F_ID "
                "AND COALESCE(g.F_STARTTIMES, 0) > 0 AND c.F_ENDDATETIME IS NOT NULL) "
                "AND NOT EXISTS (SELECT 1 FROM T_CONSUME c LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE "
                "c.F_RECEIVEID = r.F_ID AND c.F_ENDDATETIME IS NULL AND (COALESCE(g.F_STARTTIMES, 0) > 0 OR "
                "c.F_GOODSID = 'StopClock')) ORDER BY r.F_ID"),
        shop);
    while (q.next()) bills.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  }
  if (bills.empty()) return;

  TDataPacket user;
  user.Fields = {{QStringLiteral("F_SHOPID"), ftString, 10}, {QStringLiteral("F_USERID"), ftString, 50}};
  TPacketRow row;
  row.State = TPacketRowState::Inserted;
  row.Values = {Variant(shop), Variant(AutoCheckoutUser)};
  user.Rows.push_back(row);
  const Variant userInfo(user.ToJson());

  QStringList rooms, tags;
  bool any = false;
  for (const TBill& b : bills) {
    int errors = 0;
    QString message;
    ApplyCheckout(u'\'' + QString(b.id).replace(u'\'', QStringLiteral("''")) + u'\'', userInfo, errors, message);
    if (errors != 0) continue;
    any = true;
    if (!b.room.isEmpty() && !rooms.contains(b.room)) rooms << b.room;
    if (!b.tag.isEmpty() && !tags.contains(b.tag)) tags << b.tag;
  }
  if (!any) return;
  if (!rooms.isEmpty()) srv::TRoomRule(Context()).UpdateStateByID(rooms.join(u','), true);
  if (!tags.isEmpty()) srv::THandBrandRule(Context()).UpdateStateByID(tags.join(u','));
  RegenerateRoomSnapshot(Db(), shop);
  BroadcastToChannel(QStringLiteral("1"));
}

// After a technician's clock ends the board lets the server check out the
// bills booked on consumption cards whose timed services have all ended.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/checkout/card_checkout.h"
#include "appserver/rules/roomboard/room_cleaning.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/foundation/data_upload_log.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/hand_brand_rule.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/members/expense_card_rule.h"

namespace {

// The operator a checkout made without the cashier is booked on.
const QString AutoCheckoutUser = QStringLiteral(u"自动结账");
constexpr int DepurateKind = 65;

struct TCheckedOutBill {
  QString id, room, tag, checkout;
};

// The change-log rows of the cashier's checkout: the checkout ("买单", its
// kind and the money the cards paid) and each bill ("账单结账").
void LogCheckouts(TDatabase& db, const QString& shop, const std::vector<TCheckedOutBill>& bills) {
  std::vector<TDataUploadLogRow> rows;
  QStringList logged;
  for (const TCheckedOutBill& b : bills) {
    const auto show = [&](const char* table, const QString& id) {
      return id.isEmpty() ? QString()
                          : db.Scalar(QStringLiteral("SELECT F_SHOWID FROM %1 WHERE F_ID = ?").arg(QLatin1String(table)), {id})
                                .toString();
    };
    const QString room = show("T_ROOM", b.room), tag = show("T_HANDBRAND", b.tag);
    if (!logged.contains(b.checkout)) {
      logged << b.checkout;
      const Variant paid = db.FromDb(
          db.Scalar(QStringLiteral("SELECT F_GATHERINGSUM FROM T_EXPENSECARDCHECKOUT WHERE F_ID = ?"), {b.checkout}),
          TColumnKind::Money);
      rows.push_back({QStringLiteral("T_CHECKOUT"), b.checkout, QStringLiteral(u"买单"),
                      QStringLiteral(u"消费卡买单 金额:") + (paid.isEmptyOrNull() ? QStringLiteral("0") : paid.toCurrency().toString()),
                      AutoCheckoutUser, shop, {b.checkout, b.id, QString(), room, tag}});
    }
    rows.push_back({QStringLiteral("T_RECEIVE"), b.id, QStringLiteral(u"账单结账"), QStringLiteral(u"结账单号:") + b.checkout,
                    AutoCheckoutUser, shop, {b.checkout, b.id, QString(), room, tag}});
  }
  AppendDataUploadLog(db, rows);
}

// The cashier's cleaning after a checkout: each room freed (no open bill
// left) goes on the cleaning list with the technicians of its bills and
// their clock counts.
void CleanRooms(TRuleContext& ctx, const QString& shop, QStringList rooms, const std::vector<TCheckedOutBill>& bills) {
  TDatabase& db = ctx.db;
  QStringList quoted;
  for (const TCheckedOutBill& b : bills) quoted << QuotedItem(b.id);
  const TDataPacket counts = TDataPacket::Parse(srv::TReceiveRule(ctx).GetClockCountByReceiveId(quoted.join(u',')).toBytes());
  const auto field = [&](const TPacketRow& row, const char* name) {
    const int i = counts.FieldIndex(QLatin1String(name));
    return i < 0 || row.Values[size_t(i)].isEmptyOrNull() ? Variant() : row.Values[size_t(i)];
  };
  rooms.sort();
  for (const QString& room : rooms) {
    const QVariant open = db.Scalar(QStringLiteral("SELECT r.F_ID FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND ") +
                                        QString::fromUtf16(WEXO_OPEN_BILL),
                                    {room});
    if (!open.isNull()) continue;
    QStringList ids;
    for (const TCheckedOutBill& b : bills)
      if (b.room == room) ids << b.id;
    QStringList receptions, workers;
    int received = 0, named = 0, normal = 0, added = 0;
    for (const TPacketRow& row : counts.Rows) {
      if (field(row, "F_ROOMID").toString() != room) continue;
      receptions << field(row, "F_RECEIVEID").toString();
      received += field(row, "F_RECEIVEAMOUNT").toInt();
      named += field(row, "F_NAMEDAMOUNT").toInt();
      normal += field(row, "F_NORMALAMOUNT").toInt();
      added += field(row, "F_ADDAMOUNT").toInt();
    }
    std::vector<Variant> params;
    QSqlQuery q = PlainRows(
        TPacketService(db),
        QStringLiteral("SELECT COALESCE(wk.F_ID, cw.F_WORKERID) FROM T_CONSUME c JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
                       "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID WHERE ") +
            InCondition(QStringLiteral("c.F_RECEIVEID"), ids, params) +
            QStringLiteral(" AND COALESCE(cw.F_WORKERID, '') NOT IN ('', '男', '女', '随意') ORDER BY c.F_ENTERDATETIME, c.F_ID, cw.F_ID"),
        QString(), params);
    while (q.next())
      if (!workers.contains(q.value(0).toString())) workers << q.value(0).toString();
    const QString id = AutoID::KeyText(AutoID::ReserveBlock(db, DepurateKind, shop, 1), shop);
    AddRoomCleaning(db, room, shop, id, workers.join(u','), receptions.join(u','), received, named, normal, added);
  }
}

}  // namespace

// The shop's open card bills (the bill or one of its lines on a card, not
// pre-checked-out) with at least one timed line ended and none running or
// waiting, each checked out through ApplyCheckout against its cards. A
// bill the cards cannot pay stays open for the cashier. The rooms and hand
// tags of the bills checked out take their states (a room without another
// open bill becomes 已结账), with IsDepurate the freed rooms go on the
// cleaning list as after the cashier's checkout, with IsDataUpLoad the
// checkouts are in the change log, and the workstations are called back
// once.
void srv::TExpenseCardCheckoutRule::AutoCheckoutByExpenseCard(const QString& pvShopId) {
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

  QStringList rooms, tags;
  std::vector<TCheckedOutBill> done;
  for (const TBill& b : bills) {
    int errors = 0;
    QString message;
    // As ApplyCheckout books it, on the automatic checkout rather than on
    // the operator whose call ran it.
    TCardCheckoutBooking booking;
    booking.receiveIDs = QStringList{b.id};
    booking.checkVouchers = true;
    booking.shop = shop;
    booking.user = AutoCheckoutUser;
    SaveCardCheckout(*this, Db(), booking, errors, message);
    if (errors != 0) continue;
    done.push_back({b.id, b.room, b.tag,
                    Db().Scalar(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = ?"), {b.id}).toString()});
    if (!b.room.isEmpty() && !rooms.contains(b.room)) rooms << b.room;
    if (!b.tag.isEmpty() && !tags.contains(b.tag)) tags << b.tag;
  }
  if (done.empty()) return;
  if (DataUploadLogOn(Db())) LogCheckouts(Db(), shop, done);
  if (!rooms.isEmpty()) srv::TRoomRule(Context()).UpdateStateByID(rooms.join(u','), true);
  if (!tags.isEmpty()) srv::THandBrandRule(Context()).UpdateStateByID(tags.join(u','));
  if (Reception::ShopParameterOn(Db(), shop, QStringLiteral("IsDepurate"))) CleanRooms(Context(), shop, rooms, done);
  RegenerateRoomSnapshot(Db(), shop);
  BroadcastToChannel(QStringLiteral("1"));
}

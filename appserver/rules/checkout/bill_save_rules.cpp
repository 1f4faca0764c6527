// The bill saves of the checkout engine and the checks around them: the
// consumption packet and the reception rows at checkout (each in one
// transaction, as the plain saves), the reload of a bill's receptions, the
// prior checkouts turned into checkouts, the cleaning list, the started
// technician jobs, room-device messages, the voucher and manual bill-number
// checks and the members who have their birthday.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/depurate_rule.h"
#include "srv/frontdesk/destine_rule.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/frontdesk/smart_message_rule.h"
#include "srv/members/ticket_rule.h"

using namespace Reception;

namespace {

QString S(const QString& v) { return NotNullText(v); }

bool IsOpenPrior(TDatabase& db, const QString& shop, const QString& id, bool& alreadyDone) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_CHECKOUTID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT FROM T_RECEIVE "
                                       "WHERE F_ID = ? AND (? = '' OR F_SHOPID = ?)"),
                        {id, shop, shop});
  if (!q.next()) return false;
  const QString checkout = q.value(0).toString();
  const QString prior = q.value(1).toString();
  alreadyDone = !checkout.isEmpty() && checkout == prior;
  return alreadyDone || (checkout.isEmpty() && !prior.isEmpty() && q.value(2).toInt() == 1);
}

}  // namespace

// The same packet and rules as Save; the checkout's consumption.
void srv::TConsumeRule::SaveByCheckout(const Variant& aAllData, int& oErrorCount, QString& oMessage,
                                       bool aIsSaveReceiveData) {
  Save(aAllData, oErrorCount, oMessage, aIsSaveReceiveData);
}

const TDeltaTables ReceiveRuleSaveByCheckoutDeltaTables({u"TReceiveRule.SaveByCheckout"},
                                                        {u"T_RECEIVE", u"T_DESTINE"});

void srv::TReceiveRule::SaveByCheckout(const Variant& aReceiveDelta, const Variant& aDestineDelta, int& oErrorCount,
                                       QString& oMessage) {
  Save(aReceiveDelta, aDestineDelta, oErrorCount, oMessage);
}

const TDeltaTables ReceiveRuleUpdatePriorReceiveDeltaTables({u"TReceiveRule.UpdatePriorReceive"},
                                                            {u"T_DATAUPLOADLOG"});

// The listed prior-checked-out bills of the shop become checked out under
// their prior checkout, with the change-log rows, all or nothing. A bill
// that is not an open prior checkout refuses the whole call; one already
// turned counts as done, so a repeated call after a lost answer succeeds.
bool srv::TReceiveRule::UpdatePriorReceive(const QString& aShopID, const QString& aID, const Variant& aDataUpLoadDelta,
                                           int& oErrorCount) {
  oErrorCount = 0;
  const QStringList ids = UnquotedList(aID);
  if (ids.isEmpty()) {
    oErrorCount = 1;
    return false;
  }
  QStringList shops;
  TSaveSteps steps;
  steps.statements = [&] {
    for (const QString& id : ids) {
      bool done = false;
      if (!IsOpenPrior(Db(), S(aShopID), id, done)) throw EApplyError(QStringLiteral("接待单[%1]不是预结账单").arg(id));
      if (done) continue;
      Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = F_PRIORCHECKOUTID WHERE F_ID = ?"), {id});
      const QString shop = ShopOfBill(Db(), id);
      if (!shops.contains(shop)) shops << shop;
    }
    if (!aDataUpLoadDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), TDataPacket::Parse(aDataUpLoadDelta.toBytes()));
  };
  steps.afterCommit = [&] {
    if (!shops.isEmpty()) RoomsChangedAfterAnswer(Context(), shops);
  };
  oErrorCount = SaveInTransaction(steps).errorCount;
  return oErrorCount == 0;
}

// The shop's open prior checkouts whose technicians' jobs are all ended:
// those the background service turns into checkouts.
Variant srv::TReceiveRule::GetPriorCheckoutData(const QString& aShopID) {
  return Packets().Query(
      QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_PRIORCHECKOUTID FROM T_RECEIVE r "
                     "WHERE r.F_SHOPID = ? AND r.F_ISPRIORCHECKOUT = 1 AND COALESCE(r.F_PRIORCHECKOUTID, '') <> '' "
                     "AND COALESCE(r.F_CHECKOUTID, '') = '' AND NOT EXISTS (SELECT 1 FROM T_CONSUME c "
                     "JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID WHERE c.F_RECEIVEID = r.F_ID "
                     "AND c.F_ENDDATETIME IS NULL) ORDER BY r.F_ID"),
      {Variant(aShopID)});
}

// The started, unfinished jobs of the shop's open bills by technicians of
// the listed job titles (all titles when the list is empty).
Variant srv::TConsumeRule::GetStartUnfinishedList(const QString& aShopId, const QString& aMinisterCostHeadShipId) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, params);
  const QStringList headships = UnquotedList(aMinisterCostHeadShipId);
  const QString titles =
      headships.isEmpty() ? QStringLiteral("1 = 1") : InCondition(QStringLiteral("w.F_HEADSHIPID"), headships, params);
  return Packets().Query(
      QStringLiteral("SELECT w.F_ID AS F_CONSUMEWORKERID, w.F_WORKERID, w.F_HEADSHIPID, c.F_ID AS F_CONSUMEID, "
                     "r.F_ID AS F_RECEIVEID, r.F_ROOMID, c.F_GOODSID, c.F_STARTDATETIME FROM T_CONSUMEWORKER w "
                     "JOIN T_CONSUME c ON c.F_ID = w.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                     "WHERE %1 AND %2 AND %3 AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL "
                     "ORDER BY c.F_STARTDATETIME, w.F_ID")
          .arg(shop, titles, QString::fromUtf16(OpenBill)),
      params);
}

const TDeltaTables SmartMessageRuleSaveDeltaTables({u"TSmartMessageRule.Save"}, {u"T_SMARTMESSAGE"});

void srv::TSmartMessageRule::Save(const Variant& aSmartMessageDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_SMARTMESSAGE"), aSmartMessageDelta, oErrorCount, oErrorMsg);
}

// True when no checkout carries the manual bill number yet.
bool srv::TCheckOutRule::CheckHandWorkId(const QString& aHandWorkId) {
  const QString id = S(aHandWorkId).trimmed();
  if (id.isEmpty()) return true;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_HANDWORKID = ?"), {id}).toInt() == 0;
}

// True when a voucher or e-coupon of that number is recorded.
bool srv::TTicketRule::CheckIDByID(const QString& aId) {
  const QString id = S(aId).trimmed();
  if (id.isEmpty()) return false;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_TICKET WHERE F_ID = ? OR F_SNID = ?"), {id, id}).toInt() > 0;
}

// The voucher of that number (F_SNID); an empty number gives the columns
// without rows.
Variant srv::TTicketRule::GetByID(const QString& aFID) {
  const QString id = S(aFID).trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE F_SNID = ? AND ? <> '' ORDER BY F_ID"),
                         {Variant(id), Variant(id)}, {QStringLiteral("T_TICKET")});
}

// False when the voucher is already entered on an open bill.
bool srv::TTicketRule::CheckReceiveIDBySNID(const QString& aid) {
  const QString id = S(aid).trimmed();
  if (id.isEmpty()) return true;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_TICKET t JOIN T_RECEIVE r ON r.F_ID = t.F_RECEIVEID "
                                    "WHERE (t.F_ID = ? OR t.F_SNID = ?) AND ") +
                         QString::fromUtf16(OpenBill),
                     {id, id})
             .toInt() == 0;
}

// The listed rooms are taken (F_ISTAKE 1) or, with IsCancel, free of the
// taking again; false for an empty list.
bool srv::TRoomRule::UpdateTakeByID(const QString& aRoomIDs, const QString&, bool IsCancel) {
  const QStringList rooms = UnquotedList(aRoomIDs);
  if (rooms.isEmpty()) return false;
  std::vector<Variant> params{Variant(int32_t(IsCancel ? 0 : 1))};
  const QString in = InCondition(QStringLiteral("F_ID"), rooms, params);
  const QVariantList values = BoundValues(params);
  Db().Exec(QStringLiteral("UPDATE T_ROOM SET F_ISTAKE = ? WHERE %1").arg(in), values);
  BroadcastToChannel(QStringLiteral("1"));
  return true;
}


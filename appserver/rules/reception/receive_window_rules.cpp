// TReceiveRule for the other windows: the cashier's bill, the checkout's
// save, prior checkout and clock count, the background jobs' rooms, the
// room menu's bill marks and the dispatch's check of a bill.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/receive_rule.h"

using namespace Reception;

namespace {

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

// A line of the bill added after its prior checkout (F_ISPRIOR 0) with
// money on it: the prior checkout did not take it.
const QString UnpaidAfterPrior = QStringLiteral(
    "EXISTS (SELECT 1 FROM T_CONSUME c WHERE c.F_RECEIVEID = r.F_ID AND COALESCE(c.F_ISPRIOR, 0) = 0 "
    "AND COALESCE(c.F_GATHERINGSUM, 0) <> 0)");

}  // namespace

// A bill whether checked out or not (GetByID reads every state).
Variant srv::TReceiveRule::GetByIDByCheckout(const QString& aID) { return GetByID(aID); }

// Per room and reception, the technician rows of its lines: all of them,
// the named ones, the added clocks and the others. Slot words (男, 女,
// 随意) and empty technicians do not count; a reception without a room or
// without technicians has no row.
Variant srv::TReceiveRule::GetClockCountByReceiveId(const QString& pvReceiveIds) {
  const QStringList ids = UnquotedList(pvReceiveIds);
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("r.F_ID"), ids, params);
  return Packets().Query(
      QStringLiteral("SELECT r.F_ROOMID, r.F_ID AS F_RECEIVEID, COUNT(*) AS F_RECEIVEAMOUNT, "
                     "SUM(CASE WHEN COALESCE(w.F_ISNAMED, 0) = 1 THEN 1 ELSE 0 END) AS F_NAMEDAMOUNT, "
                     "SUM(CASE WHEN COALESCE(w.F_ISNAMED, 0) <> 1 AND COALESCE(w.F_ISADDCLOCK, 0) <> 1 THEN 1 ELSE 0 END) "
                     "AS F_NORMALAMOUNT, "
                     "SUM(CASE WHEN COALESCE(w.F_ISNAMED, 0) <> 1 AND COALESCE(w.F_ISADDCLOCK, 0) = 1 THEN 1 ELSE 0 END) "
                     "AS F_ADDAMOUNT "
                     "FROM T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                     "JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID "
                     "WHERE ") +
          in +
          QStringLiteral(" AND r.F_ROOMID IS NOT NULL AND r.F_ROOMID <> '' AND w.F_WORKERID IS NOT NULL "
                         "AND w.F_WORKERID NOT IN ('', '男', '女', '随意') "
                         "GROUP BY r.F_ROOMID, r.F_ID ORDER BY r.F_ROOMID, r.F_ID"),
      params);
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
// that is not an open prior checkout, or that holds consumption added after
// its prior checkout (which that checkout did not take), refuses the whole
// call; one already turned counts as done, so a repeated call after a lost
// answer succeeds.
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
      if (!IsOpenPrior(Db(), NotNullText(aShopID), id, done)) throw EApplyError(QStringLiteral("接待单[%1]不是预结账单").arg(id));
      if (done) continue;
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ID = ? AND ") + UnpaidAfterPrior, {id})
              .toInt() > 0)
        throw EApplyError(QStringLiteral("接待单[%1]有预结账后新加的消费,请先拆单再转为结账").arg(id));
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

// The shop's open prior checkouts whose technicians' jobs are all ended and
// that hold no consumption added after the prior checkout: those the
// background service turns into checkouts (the others wait for the
// cashier, whose conversion moves the new lines to a bill of their own).
Variant srv::TReceiveRule::GetPriorCheckoutData(const QString& aShopID) {
  return Packets().Query(
      QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_PRIORCHECKOUTID FROM T_RECEIVE r "
                     "WHERE r.F_SHOPID = ? AND r.F_ISPRIORCHECKOUT = 1 AND COALESCE(r.F_PRIORCHECKOUTID, '') <> '' "
                     "AND COALESCE(r.F_CHECKOUTID, '') = '' AND NOT EXISTS (SELECT 1 FROM T_CONSUME c "
                     "JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID WHERE c.F_RECEIVEID = r.F_ID "
                     "AND c.F_ENDDATETIME IS NULL) AND NOT ") +
          UnpaidAfterPrior + QStringLiteral(" ORDER BY r.F_ID"),
      {Variant(aShopID)});
}

Variant srv::TReceiveRule::GetRoomIDByCheckoutID(const QString& ACheckOutID) {
  return Packets().Query(
      QStringLiteral("SELECT DISTINCT F_ROOMID FROM T_RECEIVE WHERE F_CHECKOUTID = ? AND F_ROOMID IS NOT NULL "
                     "AND F_ROOMID <> '' ORDER BY F_ROOMID"),
      {Variant(ACheckOutID)});
}

// The receptions of the room that are not checked out yet.
Variant srv::TReceiveRule::GetNotCheckOutRoom(const QString& aShopID, const QString& aRoomID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_SHOPID = ? AND F_ROOMID = ? "
                                        "AND (F_CHECKOUTID IS NULL OR F_CHECKOUTID = '') ORDER BY F_ID"),
                         {Variant(aShopID), Variant(aRoomID)});
}

// Moves the open receptions of a room (kind 1) or hand tag (kind 2) to
// another of the shop, with the technicians' room of their lines. Refused
// when the source has no open reception or the target is not of the shop.
bool srv::TReceiveRule::UpdateNotCheckOutIdByType(const QString& aShopID, const QString& aFromId, const QString& aToId,
                                                  const QString& aRemark, int cRPriorType) {
  if (aFromId.isEmpty() || aToId.isEmpty() || aFromId == aToId) return false;
  QString column, table;
  if (cRPriorType == 1) {
    column = QStringLiteral("F_ROOMID");
    table = QStringLiteral("T_ROOM");
  } else if (cRPriorType == 2) {
    column = QStringLiteral("F_HANDBRANDID");
    table = QStringLiteral("T_HANDBRAND");
  } else {
    return false;
  }
  TWriteTransaction tx(Db());
  if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE F_ID = ? AND F_SHOPID = ?").arg(table), {aToId, aShopID})
          .toInt() == 0)
    return false;
  const QString open = QString::fromUtf16(WEXO_OPEN_BILL);
  if (cRPriorType == 1)
    Db().Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_ROOMID = ? WHERE F_ROOMID = ? AND F_RECEIVEID IN (SELECT r.F_ID "
                             "FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND r.F_SHOPID = ? AND ") +
                  open + QStringLiteral(")"),
              {aToId, aFromId, aFromId, aShopID});
  const int n = Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET %1 = ? WHERE %1 = ? AND F_SHOPID = ? AND "
                                         "(F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')")
                              .arg(column),
                          {aToId, aFromId, aShopID})
                    .numRowsAffected();
  if (n == 0) return false;
  Q_UNUSED(aRemark);
  tx.Commit();
  return true;
}

// True when the bill is checked out, or unknown (it can take no lines).
bool srv::TReceiveRule::CheckIsCheckOutByReceiveId(const QString& aReceiveId) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = ?"), {NotNullText(aReceiveId)});
  if (!q.next()) return true;
  return !q.value(0).toString().isEmpty();
}

// The cashier window's reads of one bill: the reception and its lines,
// line technicians, stopped-clock rows and tickets as the window loads them
// (also of a checked-out bill) and the checkout requests of a reception.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "srv/frontdesk/awoke_checkout_rule.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/members/ticket_rule.h"

namespace {

// The rows of table for one bill, in order, typed by the table.
Variant OfBill(TPacketService packets, const QString& table, const QString& aReceiveID, const QString& condition,
               const QString& order) {
  TPacketService::TQueryOptions o;
  o.keyTable = table;
  return packets.Query(QStringLiteral("SELECT t.* FROM %1 t WHERE t.F_RECEIVEID = ?%2 ORDER BY %3").arg(table, condition, order),
                       {Variant(aReceiveID)}, o);
}

}  // namespace

// A bill whether checked out or not (GetByID reads every state).
Variant srv::TReceiveRule::GetByIDByCheckout(const QString& aID) { return GetByID(aID); }

Variant srv::TConsumeRule::GetByReceiveIDByCheckOut(const QString& aReceiveID) { return GetByReceiveID(aReceiveID); }

Variant srv::TConsumeRule::GetConsumeWorkerByRecieveID(const QString& aID) {
  return OfBill(Packets(), QStringLiteral("T_CONSUMEWORKER"), aID, QString(), QStringLiteral("t.F_CONSUMEID, t.F_HEADSHIPID, t.F_ID"));
}

Variant srv::TConsumeRule::GetConsumeWorkerByRecieveIDByCheckout(const QString& aID) { return GetConsumeWorkerByRecieveID(aID); }

// The stopped-clock rows of a bill: lines of the goods "StopClock" whose
// F_DELAYID names the stopped line.
Variant srv::TConsumeRule::GetStopConsumeByAutoID(const QString& aAutoID) {
  return OfBill(Packets(), QStringLiteral("T_CONSUME"), aAutoID, QStringLiteral(" AND t.F_GOODSID = 'StopClock'"),
                QStringLiteral("t.F_STARTDATETIME, t.F_ID"));
}

Variant srv::TTicketRule::GetByReceiveID(const QString& aReceiveID) {
  return OfBill(Packets(), QStringLiteral("T_TICKET"), aReceiveID, QString(), QStringLiteral("t.F_ID"));
}

// The open checkout requests made from the rooms of a bill.
Variant srv::TAwokeCheckoutRule::GetAwokeDataByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_AWOKECHECKOUT WHERE F_RECEIVEID = ? AND "
                                        "COALESCE(F_CHECKOUTID, '') = '' ORDER BY F_DATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_AWOKECHECKOUT")});
}

// The shop's open checkout requests, oldest first.
Variant srv::TAwokeCheckoutRule::GetAwokeData(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_AWOKECHECKOUT WHERE F_SHOPID = ? AND "
                                        "COALESCE(F_CHECKOUTID, '') = '' ORDER BY F_DATETIME, F_ID"),
                         {Variant(NotNullText(aShopID))}, {QStringLiteral("T_AWOKECHECKOUT")});
}

const TDeltaTables AwokeCheckoutRuleSaveDeltaTables({u"TAwokeCheckoutRule.Save"}, {u"T_AWOKECHECKOUT"});

// The requests as the checkout served them.
void srv::TAwokeCheckoutRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_AWOKECHECKOUT"), aDelta, oErrorCount, oMessage);
}

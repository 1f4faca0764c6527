// The second screen's evaluation: the technician lines of a checkout (or of
// a prior checkout) the guest rates, and the evaluation written on the
// checkout.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/consume_rule.h"

namespace {

// The line technicians of the receptions whose aColumn is aID, with the
// line's item and the technician's shown number.
Variant RatedWorkersOf(TPacketService aPackets, const QString& aColumn, const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CONSUMEWORKER");
  return aPackets.Query(
      QStringLiteral("SELECT cw.F_ID, cw.F_ID AS F_CONSUMEWORKERID, cw.F_CONSUMEID, c.F_RECEIVEID, cw.F_WORKERID, "
                     "wk.F_ID AS F_SHOWWORKERID, cw.F_ISNAMED, cw.F_HEADSHIPID, cw.F_CONSUMEWORKERHEADSHIPID, "
                     "c.F_GOODSID, g.F_NAME AS F_GOODNAME FROM T_CONSUMEWORKER cw "
                     "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                     "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = "
                     "cw.F_WORKERID WHERE r.%1 = ? ORDER BY c.F_ID, cw.F_ID")
          .arg(aColumn),
      {Variant(NotNullText(aID))}, o);
}

}  // namespace

Variant srv::TConsumeRule::GetVConsumeWorkerByCheckOutID(const QString& aID) {
  return RatedWorkersOf(Packets(), QStringLiteral("F_CHECKOUTID"), aID);
}

Variant srv::TConsumeRule::GetVConsumeWorkerByProirCheckOutID(const QString& aID) {
  return RatedWorkersOf(Packets(), QStringLiteral("F_PRIORCHECKOUTID"), aID);
}

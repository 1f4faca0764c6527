// The shop's showcase list of staff, one saved delta.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/staff/worker_rule.h"

namespace {

// Reads and saves the rows of T_SHOWWORKER: the read is filtered by shop and ordered by F_AUTOID,
// and the save applies the caller's whole delta to that one table through SaveDelta.
const TDeltaTables ShowWorkerTables({u"TWorkerRule.SaveShowWorker"}, {u"T_SHOWWORKER"});

}  // namespace

Variant srv::TWorkerRule::GetShowWorker(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOWWORKER WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SHOWWORKER",
                   aShopID);
}

void srv::TWorkerRule::SaveShowWorker(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOWWORKER"), aDelta, oErrorCount, oMessage);
}

// The clearing log of the history clearing window.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "srv/members/clear_history_rule.h"

namespace {

// The fields that name the operator who makes or changes its rows (TOperatorFields).
const TOperatorFields ClearHistoryOperatorFields(u"T_CLEARHISTORY", {u"F_USERNAME"});
const TDeltaTables ClearHistoryTables({u"TClearHistoryRule.Save"}, {u"T_CLEARHISTORY"});

}  // namespace

Variant srv::TClearHistoryRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLEARHISTORY WHERE F_AUTOID = ?"), {aAutoID},
                         {QStringLiteral("T_CLEARHISTORY")});
}

void srv::TClearHistoryRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CLEARHISTORY"), aDelta, oErrorCount, oMessage);
}

Variant srv::TClearHistoryRule::GetAll() {
  return Packets().Query(QStringLiteral("SELECT F_AUTOID, F_DATETIME, F_STARTDATETIME, F_ENDDATETIME, F_NOTE, F_SHOPID, "
                                        "F_REMARK, F_USERNAME FROM T_CLEARHISTORY ORDER BY F_AUTOID"),
                         {});
}

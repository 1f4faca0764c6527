// Case-history templates (TCaseHistoryRule).
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "srv/members/case_history_rule.h"

namespace {
// Pairs the Save method with the same table it hands to SaveDelta below, so both must change
// together.
const TDeltaTables CaseHistoryRuleSaveDeltaTables({u"TCaseHistoryRule.Save"}, {u"T_CASEHISTORY"});
}  // namespace

Variant srv::TCaseHistoryRule::GetAll() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CASEHISTORY ORDER BY F_ID"), {}, {QStringLiteral("T_CASEHISTORY")});
}

void srv::TCaseHistoryRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  // Nothing is returned; callers learn the outcome from oErrorCount and oMessage.
  SaveDelta(QStringLiteral("T_CASEHISTORY"), aDelta, oErrorCount, oMessage);
}

// A delta of consumption rows applied in one transaction: the cashier's
// stopped-clock rows (lines of the goods "StopClock" whose F_DELAYID names
// the stopped line) and the board's change of a line's operator.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "srv/frontdesk/consume_rule.h"

const TDeltaTables ConsumeRuleSaveConsumeDeltaTables({u"TConsumeRule.SaveConsume"}, {u"T_CONSUME"});

void srv::TConsumeRule::SaveConsume(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CONSUME"), aDelta, oErrorCount, oMessage);
}

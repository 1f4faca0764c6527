// The stopped-clock rows of a bill (lines of the goods "StopClock" whose
// F_DELAYID names the stopped line) as the cashier's save sends them: a
// delta of consumption rows applied in one transaction.
#include "appserver/database.h"
#include "srv/frontdesk/consume_rule.h"

void srv::TConsumeRule::SaveConsume(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CONSUME"), aDelta, oErrorCount, oMessage);
}

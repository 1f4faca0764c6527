// The lockers as the set-up windows keep them.
#include "appserver/rules/foundation/cabinet_rows.h"
#include "appserver/save_skeleton.h"
#include "srv/members/client_rule.h"

// Hands the outcome of Cabinets::Save back through the two out parameters.
void srv::TClientRule::SaveCabinet(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Cabinets::Save(Db(), aDelta);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// The error count is not passed out: the result is true only when it is 0, and oMessage carries
// the text either way.
bool srv::TClientRule::DeleteCabinetByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { Cabinets::Delete(Db(), aID); };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

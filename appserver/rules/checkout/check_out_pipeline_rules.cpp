// The server's side of the cashier's checkout in cloud mode: the local save
// of the checkout packet, made by TCheckOutRule.SaveByAllDelta itself; the
// workstation then copies the checkout to the cloud member service. The
// introducer's points are TClientRule.AddIntegral.
#include "srv/frontdesk/check_out_rule.h"

// The same save as the plain checkout's: the checkout's time for the
// journals, the packages sold, the prior checkouts' flags.
void srv::TCheckOutRule::SaveByAllDeltaLocal(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  SaveByAllDelta(aAllData, oErrorCount, oMessage);
}

// The server's side of the cashier's checkout: the cloud-mode save, which
// this server cannot forward. The checkout packet itself is
// TCheckOutRule.SaveByAllDelta, the introducer's points TClientRule.AddIntegral.
#include "appserver/delta_tables.h"

#include "srv/frontdesk/check_out_rule.h"

// Applies nothing of its packet.
const TDeltaTables CheckOutRuleSaveByAllDeltaLocalDeltaTables({u"TCheckOutRule.SaveByAllDeltaLocal"}, {});

// Cloud mode hands the checkout to the cloud member service, which this
// server does not reach: nothing is stored and the cashier is told.
void srv::TCheckOutRule::SaveByAllDeltaLocal(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  (void)aAllData;
  oErrorCount = 1;
  oMessage = QStringLiteral(u"云端会员服务暂未开放,结账信息未保存!");
}

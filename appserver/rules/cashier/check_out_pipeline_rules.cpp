// The server's side of the cashier's checkout in cloud mode: the local save
// of the checkout packet, made by TCheckOutRule.SaveByAllDelta itself; the
// workstation then copies the checkout to the cloud member service. The
// introducer's points are TClientRule.AddIntegral.
#include "appserver/delta_tables.h"

#include "srv/frontdesk/check_out_rule.h"

// The tables of the checkout packet (the workstation's CheckoutPacketTables),
// as the method's own list; SaveByAllDelta checks the same tables.
const TDeltaTables CheckOutRuleSaveByAllDeltaLocalDeltaTables({u"TCheckOutRule.SaveByAllDeltaLocal"},
                                                              {u"T_CHECKOUT", u"T_BathAmount", u"T_RECEIVE",
                                                               u"T_CONSUME", u"T_CLIENT", u"T_MEMBERBYTIME",
                                                               u"T_TICKET", u"T_WEIXINPAY", u"T_CREDIT",
                                                               u"T_CHECKOUTPAYMENT", u"T_SYN_BUSINESS_M",
                                                               u"T_MONEYLOG"});

// The same save as the plain checkout's: the checkout's time for the
// journals, the packages sold, the prior checkouts' flags.
void srv::TCheckOutRule::SaveByAllDeltaLocal(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  SaveByAllDelta(aAllData, oErrorCount, oMessage);
}

// The cashier window's reads of one bill: the reception and its lines,
// line technicians and stopped-clock rows as the window loads them (also of
// a checked-out bill) and the checkout requests of a reception.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/awoke_checkout_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields MoneyLogOperatorFields(u"T_MONEYLOG", {u"F_USERID"});
static const TOperatorFields CreditOperatorFields(u"T_CREDIT", {u"F_USERID"});

// The open checkout requests made from the rooms of a bill.
Variant srv::TAwokeCheckoutRule::GetAwokeDataByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_AWOKECHECKOUT WHERE F_RECEIVEID = ? AND "
                                        "COALESCE(F_CHECKOUTID, '') = '' ORDER BY F_DATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_AWOKECHECKOUT")});
}

// The shop's open checkout requests, oldest first.
Variant srv::TAwokeCheckoutRule::GetAwokeData(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_AWOKECHECKOUT WHERE F_SHOPID = ? AND "
                                        "COALESCE(F_CHECKOUTID, '') = '' ORDER BY F_DATETIME, F_ID"),
                         {Variant(NotNullText(aShopID))}, {QStringLiteral("T_AWOKECHECKOUT")});
}

const TDeltaTables AwokeCheckoutRuleSaveDeltaTables({u"TAwokeCheckoutRule.Save"}, {u"T_AWOKECHECKOUT"});

// The requests as the checkout served them.
void srv::TAwokeCheckoutRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_AWOKECHECKOUT"), aDelta, oErrorCount, oMessage);
}

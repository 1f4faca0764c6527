// The monthly SMS fee: the members a shop charges, and the save of the new
// charges with the members' changed rows in one transaction.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "srv/members/client_rule.h"
#include "srv/members/sms_rule.h"

// The shop's members who pay the fee, with what a charge reads and writes.
Variant srv::TClientRule::GetMonthFeeDataByShopID(const QString& aShopID) {
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_MOVETEL, F_LASTMonthFeeDateTime, F_ISSMSMONTHFEE, "
                     "F_ISSMSAWOKE, F_VerificationWord FROM T_CLIENT "
                     "WHERE F_SHOPID = ? AND COALESCE(F_ISSMSMONTHFEE, 0) = 1 ORDER BY F_ID"),
      {Variant(NotNullText(aShopID).trimmed())}, {QStringLiteral("T_CLIENT")});
}

namespace {
const TDeltaTables SMSRuleSaveDeltaTables({u"TSMSRule.Save"}, {u"T_SMSMONTHFEE", u"T_CLIENT"});
}  // namespace

// The member rows are resolved with their original values, so a member
// whose balance changed since it was read refuses the whole save.
void srv::TSMSRule::Save(const Variant& aDelta, const Variant& aClientDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket fees, members;
  TSaveSteps steps;
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) fees = TDataPacket::Parse(aDelta.toBytes());
    if (!aClientDelta.isEmptyOrNull()) members = TDataPacket::Parse(aClientDelta.toBytes());
  };
  steps.statements = [&] {
    if (!aDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_SMSMONTHFEE"), fees);
    if (!aClientDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_CLIENT"), members);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

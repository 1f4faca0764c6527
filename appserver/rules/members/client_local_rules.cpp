// The shop's local copy of a cloud member: in cloud mode a member read from
// the cloud is written into T_CLIENT, so that the shop's server knows the
// member its bills name.
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "srv/members/client_rule.h"

const TDeltaTables ClientRuleSaveClientToLocalDeltaTables({u"TClientRule.SaveClientToLocal"}, {u"T_CLIENT"});

Variant srv::TClientRule::GetLocalByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_CLIENT")});
}

// No answer of its own: a refused save raises its text. The copy's money
// is the cloud's only while a shop of this server uses the cloud member
// service; otherwise the member money rules hold as for every save.
void srv::TClientRule::SaveClientToLocal(const Variant& aDelta) {
  if (aDelta.isEmptyOrNull()) return;
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = TDataPacket::Parse(aDelta.toBytes()); };
  steps.statements = [&] {
    if (!Db().Scalar(QStringLiteral("SELECT 1 FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'EnableOnlineMemberService' "
                                    "AND F_VALUE IN ('1', 'true', 'True')"))
             .isNull())
      StoredValueGuard::TrustCloudCopy();
    Packets().ApplyDelta(QStringLiteral("T_CLIENT"), delta);
  };
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount > 0) throw std::runtime_error(r.message.toStdString());
}

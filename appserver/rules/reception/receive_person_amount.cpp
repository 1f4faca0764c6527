// TReceiveRule.UpdatePersonAmountByReceiveID: the person count of a bill,
// changed from the bill list.
#include "appserver/database.h"
#include "srv/frontdesk/receive_rule.h"

bool srv::TReceiveRule::UpdatePersonAmountByReceiveID(const QString& pvReceiveID, const QString& pvAmount) {
  bool ok = false;
  const int amount = pvAmount.trimmed().toInt(&ok);
  if (!ok || amount < 0 || pvReceiveID.isEmpty()) return false;
  TWriteTransaction tx(Db());
  const int n = Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_AMOUNT = ? WHERE F_ID = ?"), {amount, pvReceiveID})
                    .numRowsAffected();
  tx.Commit();
  return n > 0;
}

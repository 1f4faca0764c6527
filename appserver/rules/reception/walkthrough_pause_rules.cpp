// The server side of the board's pause of one guest line. The technicians'
// states and turns are the rotation queue's
// (appserver/rules/rotation/worker_queue_state_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/roomboard/state_statements.h"
#include "srv/frontdesk/consume_rule.h"

// ---- The pause of one guest line ----

bool srv::TConsumeRule::UpdateIsStopWalkthrough(const QString& aUpdateAutoId, int aIsStopWalkthrough, QString& oMessage) {
  oMessage.clear();
  if (aIsStopWalkthrough != 0 && aIsStopWalkthrough != 1) {
    oMessage = QStringLiteral("暂停标志错误!");
    return false;
  }
  TWriteTransaction tx(Db());
  const int n = StateAffected(Db(), QStringLiteral("UPDATE T_CONSUMEWORKER SET F_ISSTOPWALKTHROUGH = ? WHERE F_ID = ?"),
                              StateValues({aIsStopWalkthrough, NotNullText(aUpdateAutoId)}));
  tx.Commit();
  if (n == 0) oMessage = QStringLiteral("该客人的排钟记录不存在!");
  return n > 0;
}

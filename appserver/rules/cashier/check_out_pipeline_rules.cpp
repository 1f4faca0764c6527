// The server's side of the cashier's checkout: the cloud-mode save, which
// this server cannot forward, and the introducer's points after a checkout.
// The checkout packet itself is TCheckOutRule.SaveByAllDelta.
#include <QSqlQuery>

#include "appserver/database.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/client_rule.h"

// Cloud mode hands the checkout to the cloud member service, which this
// server does not reach: nothing is stored and the cashier is told.
void srv::TCheckOutRule::SaveByAllDeltaLocal(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  (void)aAllData;
  oErrorCount = 1;
  oMessage = QStringLiteral(u"云端会员服务暂未开放,结账信息未保存!");
}

bool srv::TClientRule::AddIntegral(const QString& aClientID, Currency aIntegral, QString& oMessage) {
  oMessage.clear();
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = COALESCE(F_INTEGRAL, 0) + ? WHERE F_ID = ?"),
                          {Db().ToDb(Variant(aIntegral), TColumnKind::Money), aClientID.trimmed()});
  if (q.numRowsAffected() < 1) {
    oMessage = QStringLiteral(u"会员[%1]不存在!").arg(aClientID);
    return false;
  }
  tx.Commit();
  return true;
}

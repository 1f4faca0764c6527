// The shop's local copy of a cloud member: in cloud mode a member read from
// the cloud is written into T_CLIENT, so that the shop's server knows the
// member its bills name.
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/members/client_rule.h"

const TDeltaTables ClientRuleSaveClientToLocalDeltaTables({u"TClientRule.SaveClientToLocal"}, {u"T_CLIENT"});

Variant srv::TClientRule::GetLocalByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_CLIENT")});
}

// No answer of its own: a refused save raises its text.
void srv::TClientRule::SaveClientToLocal(const Variant& aDelta) {
  int errors = 0;
  QString message;
  SaveDelta(QStringLiteral("T_CLIENT"), aDelta, errors, message);
  if (errors > 0) throw std::runtime_error(message.toStdString());
}

// Members' complaints: those still waiting for a reply or for their handler,
// and the save of their notice flags.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "srv/members/member_idea_rule.h"

// The shop's complaints whose member or handler has not been told yet.
Variant srv::TMemberIdeaRule::GetSendMsgData(const QString& aShopId) {
  return Packets().Query(
      QStringLiteral("SELECT F_AUTOID, F_SHOPID, F_CLIENTID, F_NAME, F_TELEPHONE, F_MOVETEL, F_IDEA, F_DATE, "
                     "F_ISIDEAUSERSEND, F_ISHANDLEUSERSEND FROM T_MEMBERIDEA "
                     "WHERE F_SHOPID = ? AND (COALESCE(F_ISIDEAUSERSEND, 0) = 0 OR COALESCE(F_ISHANDLEUSERSEND, 0) = 0) "
                     "ORDER BY F_AUTOID"),
      {Variant(NotNullText(aShopId).trimmed())}, {QStringLiteral("T_MEMBERIDEA")});
}

namespace {
const TDeltaTables MemberIdeaRuleSaveDeltaTables({u"TMemberIdeaRule.Save"}, {u"T_MEMBERIDEA"});
}  // namespace

void srv::TMemberIdeaRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_MEMBERIDEA"), aDelta, oErrorCount, oMessage);
}

// Members' complaints: the list, one complaint, its save and delete, and
// those still waiting for their notices.
#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/member_idea_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields MemberIdeaOperatorFields(u"T_MEMBERIDEA", {u"F_USERNAME"});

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
// A deletion's packet holds only its change-log rows.
const TDeltaTables MemberIdeaRuleDeleteDeltaTables({u"TMemberIdeaRule.DeleteByAutoID"}, {u"T_DATAUPLOADLOG"});
}  // namespace

void srv::TMemberIdeaRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_MEMBERIDEA"), aDelta, oErrorCount, oMessage);
}

namespace {

// The start of a "yyyy-MM-dd" day, or of the day after it.
Variant IdeaDay(const QString& aDate, int aDaysAfter) {
  const QDate day = QDate::fromString(NotNullText(aDate).left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? Variant(TDateTime::fromQDate(day.addDays(aDaysAfter))) : Variant::Null();
}

}  // namespace

Variant srv::TMemberIdeaRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MEMBERIDEA WHERE F_AUTOID = ?"), {Variant(int32_t(aAutoID))},
                         {QStringLiteral("T_MEMBERIDEA")});
}

// The complaints of a period (both days included) in the shops of the list.
Variant srv::TMemberIdeaRule::GetByBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_MEMBERIDEA WHERE F_DATE >= ? AND F_DATE < ? AND {shop:F_SHOPID} "
                                  "ORDER BY F_DATE, F_AUTOID"),
                   QStringLiteral("T_MEMBERIDEA"), NotNullText(aShopID), {IdeaDay(aStartDate, 0), IdeaDay(aEndDate, 1)});
}

// The complaint goes with its change-log rows, when there are any.
bool srv::TMemberIdeaRule::DeleteByAutoID(int aAutoID, const Variant& aDelta, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("DELETE FROM T_MEMBERIDEA WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"客户投诉[%1]不存在!").arg(aAutoID));
    if (!aDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), TDataPacket::Parse(aDelta.toBytes()));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}


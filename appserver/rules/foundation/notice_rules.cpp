// The notices of the shops: the office's list and save, the deletion of
// those past, and the one a monitor shows now.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "srv/members/notice_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields NoticeOperatorFields(u"T_NOTICE", {u"F_USERNAME"});

const TDeltaTables NoticeTables({u"TNoticeRule.Save"}, {u"T_NOTICE"});

Variant srv::TNoticeRule::GetAll() {
  return PlainRead(Packets(), u"SELECT * FROM T_NOTICE ORDER BY F_AUTOID", u"T_NOTICE");
}

Variant srv::TNoticeRule::GetByAutoId(int aAutoId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_NOTICE WHERE F_AUTOID = ?"), {aAutoId},
                         {QStringLiteral("T_NOTICE")});
}

// The next number after the highest stored; two editors drawing at once
// meet the key's refusal at the second save.
int srv::TNoticeRule::GetNewAutoID() {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT COALESCE(MAX(F_AUTOID), 0) + 1 FROM T_NOTICE"), {});
  return q.next() ? q.value(0).toInt() : 1;
}

void srv::TNoticeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_NOTICE"), aDelta, oErrorCount, oMessage);
}

bool srv::TNoticeRule::DeleteByAutoId(int aAutoId, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("DELETE FROM T_NOTICE WHERE F_AUTOID = ?"), {aAutoId}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"公告[%1]不存在!").arg(aAutoId));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// Every notice whose end has come by aNowTime, whoever wrote it.
bool srv::TNoticeRule::DeleteByNowTime(const QString& aNowTime, const QString&, QString& oMessage) {
  TDateTime now;
  if (!TDateTime::TryStrToDateTime(aNowTime.trimmed(), &now)) {
    oMessage = QStringLiteral(u"时间[%1]无效!").arg(aNowTime);
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    Db().Exec(QStringLiteral("DELETE FROM T_NOTICE WHERE F_ENDTIME <= ?"), {Db().ToDb(Variant(now), TColumnKind::DateTime)});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The newest shown notice of the kind ("店内通知" 0, "客户广告" 1, or the kind's
// number) in force at aNowTime, '' when none.
QString srv::TNoticeRule::GetShowData(const QString& aShopId, const QString& aNowTime, const QString& aType) {
  bool numeric = false;
  int kind = aType.toInt(&numeric);
  if (!numeric) kind = aType == u"客户广告" ? 1 : aType == u"店内通知" ? 0 : -1;
  if (kind < 0) return QString();
  const QDateTime at = QDateTime::fromString(aNowTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const Variant now = at.isValid() ? Variant(TDateTime::fromQDateTime(at)) : Variant(ServerNow());
  QSqlQuery q = PlainRows(Packets(),
                          QStringLiteral("SELECT F_CONTENT FROM T_NOTICE WHERE (F_SHOPID IS NULL OR F_SHOPID = '' OR "
                                         "{shop:F_SHOPID}) AND F_ISSHOW = 1 AND F_TYPE = ? AND (F_BEGINTIME IS NULL OR "
                                         "F_BEGINTIME <= ?) AND (F_ENDTIME IS NULL OR F_ENDTIME >= ?) "
                                         "ORDER BY F_BEGINTIME DESC, F_AUTOID DESC"),
                          NotNullText(aShopId), {Variant(kind), now, now});
  return q.next() ? q.value(0).toString() : QString();
}

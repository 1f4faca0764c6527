// The reads of the wall screens: the open consumption lines and rooms for
// the vacancy strip, the cleaning list, the technicians with their turn
// counts and seconds left, the technicians called and not started, the
// waiting and delivered tea orders, and the notice of a kind in force.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/depurate_rule.h"
#include "srv/members/notice_rule.h"

// ---- TDepurateRule --------------------------------------------------------

Variant srv::TDepurateRule::GetDepurateDataToMonitor(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT F_ID, F_DATETIME, F_ROOMID, F_WORKERID, F_DATETIME AS F_STARTTIME, F_ENDDATETIME AS F_ENDTIME, "
                   u"F_SHOPID, F_WORKERIDS FROM T_DEPURATE WHERE {shop:F_SHOPID} AND F_STATE = 0 ORDER BY F_DATETIME, F_ID",
                   u"", aShopID);
}

// ---- TNoticeRule ----------------------------------------------------------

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

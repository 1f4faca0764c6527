// The room boards' technician commands on the server: the clock start and
// end of a technician's consumption lines, the duty technicians moved to
// the front of their queue and the room-bell line confirmed by a manager
// card.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/consume_rule.h"

// Start: the listed lines of the technician that have not started get the
// start time. End: the listed running lines get the end time. Lines of
// checked-out bills and lines the technician does not serve are left
// alone. True when at least one line changed.
bool srv::TConsumeRule::UpdateTimeByAutoIdList(const QString& aConSumeAutoIDList, const QString& aWorkerID, bool IsStart,
                                               bool /*aIsUseTheWatch*/, QString& oMessage) {
  const QStringList ids = UnquotedList(aConSumeAutoIDList);
  if (ids.isEmpty()) {
    oMessage = QStringLiteral("没有要更新的项目！");
    return false;
  }
  std::vector<Variant> p;
  QString sql = IsStart ? QStringLiteral("UPDATE T_CONSUME SET F_STARTDATETIME = ? WHERE F_STARTDATETIME IS NULL AND F_ENDDATETIME IS NULL")
                        : QStringLiteral("UPDATE T_CONSUME SET F_ENDDATETIME = ? WHERE F_STARTDATETIME IS NOT NULL AND F_ENDDATETIME IS NULL");
  sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("F_ID"), ids, p) +
         QStringLiteral(" AND F_ID IN (SELECT F_CONSUMEID FROM T_CONSUMEWORKER WHERE F_WORKERID = ?)"
                        " AND F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')");
  QVariantList values{ServerNowValue(Db())};
  values << BoundValues(p);
  values << NotNullText(aWorkerID);
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(sql, values);
  const int n = q.numRowsAffected();
  tx.Commit();
  if (n <= 0) {
    oMessage = IsStart ? QStringLiteral("没有可起钟的项目，可能已被其他工作站起钟！")
                       : QStringLiteral("没有可下钟的项目，可能已被其他工作站下钟！");
    return false;
  }
  oMessage.clear();
  return true;
}

// The line becomes the call's operator's when the card belongs to a technician of
// the shop whose rights grant right 5 (the front desk's confirmation of a
// technician asked for from the room bell).
bool srv::TConsumeRule::ConfirmConsumeOperatorByCard(const QString& aConsumeID, const QString& aCardID,
                                                     const QString& aUserName, QString& oMessage) {
  const QString card = aCardID.trimmed();
  QSqlQuery w = Db().Exec(QStringLiteral("SELECT COALESCE(F_POPEDOMVALUE, '') FROM T_WORKER WHERE F_CARDID = ? AND F_CARDID <> ''"),
                          {card});
  if (card.isEmpty() || !w.next()) {
    oMessage = QStringLiteral("您输入的卡号错误~！");
    return false;
  }
  const QString rights = w.value(0).toString();
  w.finish();
  if (rights.size() < 5 || rights.at(4) != u'6') {
    oMessage = QStringLiteral("您没有该权限~！");
    return false;
  }
  TWriteTransaction tx(Db());
  QSqlQuery u = Db().Exec(QStringLiteral("UPDATE T_CONSUME SET F_USERID = ? WHERE F_ID = ?"), {NotNullText(ActingOperator(aUserName)), NotNullText(aConsumeID)});
  const int n = u.numRowsAffected();
  tx.Commit();
  if (n <= 0) {
    oMessage = QStringLiteral("更新员工出错!");
    return false;
  }
  oMessage.clear();
  return true;
}

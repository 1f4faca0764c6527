// The server side of the board's prior queue and room devices: moving a
// waiting line in the walkthrough order, the waiting line a technician who
// became free would take next, and the commands to the outside door locks.
// Every value reaches the SQL as a bound parameter.
#include <QSqlQuery>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/room_rule.h"

namespace {

// The shop's waiting lines (asking for 男, 女 or 随意) of open bills; the
// shop's condition and its values are appended.
QString WaitingLines(const QString& shop, QVariantList& values) {
  std::vector<Variant> params;
  const QString cond = ShopCondition(QStringLiteral("r.F_SHOPID"), shop, params);
  values << BoundValues(params);
  return QStringLiteral("SELECT cw.F_ID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                        "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE ") +
         QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND ") + cond +
         QStringLiteral(" AND cw.F_WORKERID IN ('男', '女', '随意')");
}

}  // namespace

bool srv::TConsumeRule::UpdateWalkthrough(const QString& aShopId, const QString& aUpdateAutoId, int aAfterUpdateIndex,
                                          int aBeferUpdateIndex, QString& oMessage) {
  TWriteTransaction tx(Db());
  QVariantList values{aUpdateAutoId};
  const QString waiting = WaitingLines(aShopId, values);
  const QVariant current =
      Db().Scalar(QStringLiteral("SELECT F_WALKTHROUGHINDEX FROM T_CONSUMEWORKER WHERE F_ID = ? AND F_ID IN (") + waiting +
                      QStringLiteral(")"),
                  values);
  if (current.isNull()) {
    oMessage = QStringLiteral("该客人已不在预排队列中，请刷新后再操作!");
    return false;
  }
  // Another workstation moved it meanwhile: the order shown is stale.
  if (current.toInt() != aBeferUpdateIndex) {
    oMessage = QStringLiteral("预排顺序已被改变，请刷新后再操作!");
    return false;
  }
  if (aAfterUpdateIndex == aBeferUpdateIndex) {
    tx.Commit();
    return true;
  }
  QVariantList shift;
  const bool up = aAfterUpdateIndex < aBeferUpdateIndex;
  shift << (up ? aAfterUpdateIndex : aBeferUpdateIndex) << (up ? aBeferUpdateIndex : aAfterUpdateIndex);
  const QString lines = WaitingLines(aShopId, shift);
  Db().Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WALKTHROUGHINDEX = F_WALKTHROUGHINDEX ") +
                (up ? QStringLiteral("+ 1 WHERE F_WALKTHROUGHINDEX >= ? AND F_WALKTHROUGHINDEX < ?")
                    : QStringLiteral("- 1 WHERE F_WALKTHROUGHINDEX > ? AND F_WALKTHROUGHINDEX <= ?")) +
                QStringLiteral(" AND F_ID IN (") + lines + QStringLiteral(")"),
            shift);
  Db().Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WALKTHROUGHINDEX = ? WHERE F_ID = ?"),
            {aAfterUpdateIndex, aUpdateAutoId});
  tx.Commit();
  oMessage.clear();
  return true;
}

QString srv::TConsumeRule::GetConsumeWorkerIdByWalkthrough(const QString& aShopId, const QString& aWorkerId,
                                                           const QString& aWorkerSex, const QString& aAnySex) {
  // The first line of his headship in walkthrough order that asks for his
  // sex or anyone, is not paused and does not refuse him.
  QVariantList values;
  std::vector<Variant> params;
  const QString cond = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, params);
  values << BoundValues(params);
  values << aWorkerSex << aAnySex << aWorkerId << aWorkerId;
  const QVariant id = Db().Scalar(
      QStringLiteral("SELECT cw.F_ID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                     "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE ") +
          QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND ") + cond +
          QStringLiteral(" AND cw.F_WORKERID IN (?, ?) AND c.F_ENDDATETIME IS NULL AND cw.F_ISSTOPWALKTHROUGH = 0 "
                         "AND cw.F_HEADSHIPID = (SELECT w.F_HEADSHIPID FROM T_WORKER w WHERE w.F_ARCHIVESID = ?) "
                         "AND NOT EXISTS (SELECT 1 FROM T_DONTWORKER d WHERE d.F_CONSUMEWORKERID = cw.F_ID AND "
                         "d.F_WORKERID = ?) ORDER BY cw.F_WALKTHROUGHINDEX, cw.F_ENTERDATETIME, cw.F_ID LIMIT 1"),
      values);
  return TextOf(id);
}

bool srv::TRoomRule::AddBangWeiAction(const QString& aShopID, const QString& aRoomShowID, const QString& aBangWeiRoomCode,
                                      const QString& aUserID, const QString& aState) {
  if (aBangWeiRoomCode.trimmed().isEmpty() || (aState != u"0" && aState != u"1")) return false;
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("INSERT INTO T_BANGWEIACTION (F_ID, F_SHOPID, F_ROOMSHOWID, F_BANGWEIROOMCODE, F_USERID, "
                           "F_STATE, F_DATETIME, F_DONE) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), aShopID, aRoomShowID, aBangWeiRoomCode, aUserID, aState,
             Db().ToDb(Variant(ServerNow()), TColumnKind::DateTime)});
  tx.Commit();
  return true;
}

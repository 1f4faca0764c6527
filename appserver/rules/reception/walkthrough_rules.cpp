// The server side of automatic pre-dispatch: the waiting slots ("男",
// "女", "随意") of the shop's open bills that a free technician may take,
// the not-started lines of the shop, and the technician a single job-title
// room already has. Every value is bound.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "platform/variant.h"
#include "srv/frontdesk/consume_rule.h"

namespace {

// The candidate rows: one waiting or not-started line technician each, with
// its line, bill, room and item; the statement's conditions follow.
const QString CandidateSelect = QStringLiteral(
    "SELECT cw.F_ID AS F_CONSUMEWORKERID, cw.F_RECEIVEID, cw.F_HEADSHIPID, c.F_GOODSID, cw.F_WORKERID, "
    "r.F_ROOMID, rm.F_SHOWID AS F_ROOMSHOWID, g.F_NAME, c.F_AMOUNT, cw.F_ENTERDATETIME, "
    "COALESCE(c.F_HEADSHIPLEVEL, 0) AS F_HEADSHIPLEVEL, COALESCE(g.F_HEADSHIPTRAIT, 0) AS F_GOODSHEADSHIPTRAIT, "
    "cw.F_ISSTOPWALKTHROUGH, cw.F_WALKTHROUGHINDEX, cw.F_ISNAMED, c.F_ID AS F_CONSUMEID "
    "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
    "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
    "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE ");

constexpr const char16_t* SlotWords = u"('男', '女', '随意')";

}  // namespace

// The slots of the shop's open bills that are not paused, in walkthrough
// order. Types "1" and "4" (the free technician takes the slot himself):
// the first slot of his job title asking for his sex or anyone, not
// refusing him, whose item's levels (with the line's level) he has. Type
// "2" (the queue picks a technician per slot): every slot. Type "3" (single
// job-title rooms): the slots of the room of the first slot asking for his
// sex or anyone.
Variant srv::TConsumeRule::GetWalkthroughByWorkerId(const QString& aShopId, const QString& aWorkerId,
                                                    const QString& aWorkerSex, const QString& aAnySex,
                                                    const QString& aGetType, int aWorkerHeadShipTrait) {
  const auto base = [&](std::vector<Variant>& p) {
    return QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND ") +
           ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, p) +
           QStringLiteral(" AND c.F_ENDDATETIME IS NULL AND cw.F_ISSTOPWALKTHROUGH = 0 AND cw.F_WORKERID IN ") +
           QString::fromUtf16(SlotWords);
  };
  const QString order = QStringLiteral(" ORDER BY cw.F_WALKTHROUGHINDEX, cw.F_ENTERDATETIME, cw.F_ID");
  const QString sex = QStringLiteral(" AND cw.F_WORKERID IN (?, ?)");
  std::vector<Variant> p;
  QString sql = CandidateSelect + base(p);
  if (aGetType == QStringLiteral("3")) {
    std::vector<Variant> first;
    const QString firstSql = QStringLiteral(
                                 "SELECT r.F_ROOMID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                                 "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE ") +
                             base(first) + sex + order + QStringLiteral(" LIMIT 1");
    first.push_back(Variant(NotNullText(aWorkerSex)));
    first.push_back(Variant(NotNullText(aAnySex)));
    const QVariant room = Db().Scalar(firstSql, BoundValues(first));
    sql += QStringLiteral(" AND r.F_ROOMID = ?");
    p.push_back(room.isNull() ? Variant(QString()) : Variant(room.toString()));
  } else if (aGetType != QStringLiteral("2")) {
    sql += sex + QStringLiteral(
                     " AND cw.F_HEADSHIPID IN (SELECT w.F_HEADSHIPID FROM T_WORKER w WHERE w.F_ARCHIVESID = ?) "
                     "AND NOT EXISTS (SELECT 1 FROM T_DONTWORKER d WHERE d.F_WORKERID = ? AND "
                     "(d.F_CONSUMEWORKERID = cw.F_ID OR d.F_RECEIVEID = cw.F_RECEIVEID))"
                     // Every level the line needs is one of his.
                     " AND ((COALESCE(g.F_HEADSHIPTRAIT, 0) | COALESCE(c.F_HEADSHIPLEVEL, 0)) & ?) = "
                     "(COALESCE(g.F_HEADSHIPTRAIT, 0) | COALESCE(c.F_HEADSHIPLEVEL, 0))");
    for (const QString& v : {aWorkerSex, aAnySex, aWorkerId, aWorkerId}) p.push_back(Variant(NotNullText(v)));
    p.push_back(Variant(int32_t(aWorkerHeadShipTrait)));
    return Packets().Query(sql + order + QStringLiteral(" LIMIT 1"), p);
  }
  return Packets().Query(sql + order, p);
}

// The unfinished lines of the shop's open bills that wait for a technician
// or have not started, bill by bill in order of opening.
Variant srv::TConsumeRule::GetAllNotStartConsumeByShop(const QString& aShopId) {
  std::vector<Variant> p;
  const QString sql = CandidateSelect + QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND ") +
                      ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, p) +
                      QStringLiteral(" AND c.F_ENDDATETIME IS NULL AND (c.F_STARTDATETIME IS NULL OR cw.F_WORKERID IN ") +
                      QString::fromUtf16(SlotWords) +
                      QStringLiteral(") ORDER BY r.F_DATETIME, r.F_ID, cw.F_WALKTHROUGHINDEX, cw.F_ENTERDATETIME, cw.F_ID");
  return Packets().Query(sql, p);
}

// The technician serving the room in the job title on an open bill, a real
// one before a waiting slot; empty when there is none.
QString srv::TConsumeRule::GetSingleWorkerByRoomId(const QString& aRoomId, const QString& aHeadShipId) {
  return Db()
      .Scalar(QStringLiteral("SELECT cw.F_WORKERID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                             "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE ") +
                  QString::fromUtf16(WEXO_OPEN_BILL) +
                  QStringLiteral(" AND r.F_ROOMID = ? AND cw.F_HEADSHIPID = ? AND c.F_ENDDATETIME IS NULL AND "
                                 "cw.F_WORKERID IS NOT NULL AND cw.F_WORKERID <> '' ORDER BY CASE WHEN cw.F_WORKERID IN ") +
                  QString::fromUtf16(SlotWords) + QStringLiteral(" THEN 1 ELSE 0 END, cw.F_ENTERDATETIME, cw.F_ID LIMIT 1"),
              {NotNullText(aRoomId), NotNullText(aHeadShipId)})
      .toString();
}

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
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/depurate_rule.h"
#include "srv/members/notice_rule.h"

namespace {

// The quoted or plain list as "column IN (...)", or "1 = 1" when empty.
QString ListOrAll(const QString& aColumn, const QString& aList, std::vector<Variant>& aParams) {
  const QStringList items = UnquotedList(aList);
  return items.isEmpty() ? QStringLiteral("1 = 1") : InCondition(aColumn, items, aParams);
}

// The shop's parameter value from the rotation parameters, '' when unset.
QString ShopParameterValue(TDatabase& aDb, const QString& aShop, const QString& aId) {
  return ScalarText(aDb, QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = ? AND F_SHOPID = ?"),
                    {aId, NotNullText(aShop)});
}

// Tea lines: goods whose subtype is a tea subtype or one of aTeaTypes,
// narrowed to the subtypes of aSubtypes when given.
QString TeaCondition(const QString& aTeaTypes, const QString& aSubtypes, std::vector<Variant>& aParams) {
  QString c = QStringLiteral("(t1.F_ISTEA = 1");
  const QStringList teas = UnquotedList(aTeaTypes);
  if (!teas.isEmpty()) c += QStringLiteral(" OR ") + InCondition(QStringLiteral("g.F_GOODSTYPE1ID"), teas, aParams);
  c += QStringLiteral(")");
  if (!UnquotedList(aSubtypes).isEmpty())
    c += QStringLiteral(" AND ") + ListOrAll(QStringLiteral("g.F_GOODSTYPE1ID"), aSubtypes, aParams);
  return c;
}

const QString TeaSelect = QStringLiteral(
    "SELECT c.F_GOODSID AS F_GoodsID, g.F_NAME AS F_GoodsNAME, r.F_ROOMID, c.F_AMOUNT, c.F_MINISTERID, "
    "c.F_RECEIVEID, COALESCE(c.F_STARTDATETIME, c.F_ENTERDATETIME) AS F_STARTDATETIME, c.F_ENDDATETIME "
    "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
    "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID WHERE ");

}  // namespace

// ---- TConsumeRule ---------------------------------------------------------

Variant srv::TConsumeRule::GetNotCheckoutDataByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT rm.F_SHOWID AS F_ROOMSHOWID, c.F_ID, c.F_RECEIVEID, c.F_GOODSID, c.F_STARTDATETIME, "
                   u"c.F_ENDDATETIME, COALESCE(g.F_STARTTIMES, 0) AS F_STARTTIMES, c.F_AMOUNT FROM T_CONSUME c "
                   u"JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                   u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE {shop:r.F_SHOPID} AND " WEXO_OPEN_BILL
                   u" ORDER BY rm.F_SHOWID, c.F_ID",
                   u"", aShopID);
}

Variant srv::TConsumeRule::GetNotCheckoutRoomListByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT DISTINCT rm.F_SHOWID AS F_ROOMSHOWID, rm.F_ID AS F_ROOMID FROM T_RECEIVE r "
                   u"JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID WHERE {shop:r.F_SHOPID} AND " WEXO_OPEN_BILL
                   u" ORDER BY rm.F_SHOWID",
                   u"", aShopID);
}

// Technicians of open bills called to a timed line that has not started.
Variant srv::TConsumeRule::GetNotStartWorkerList(const QString& aShopId, const QString& aMinisterCostHeadShipId) {
  std::vector<Variant> p;
  const QString titles = ListOrAll(QStringLiteral("cw.F_HEADSHIPID"), aMinisterCostHeadShipId, p);
  return PlainRead(Packets(),
                   QStringLiteral("SELECT DISTINCT cw.F_WORKERID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON "
                                  "c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_WORKER wk "
                                  "ON wk.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                                  "WHERE {shop:r.F_SHOPID} AND ") +
                       QString::fromUtf16(WEXO_OPEN_BILL) +
                       QStringLiteral(" AND c.F_STARTDATETIME IS NULL AND c.F_ENDDATETIME IS NULL AND "
                                      "COALESCE(g.F_STARTTIMES, 0) > 0 AND ") +
                       titles + QStringLiteral(" ORDER BY cw.F_WORKERID"),
                   QString(), aShopId, p);
}

// Tea of open bills not yet delivered.
Variant srv::TConsumeRule::GetNonArrivalTea(const QString& aShopID, const QString& aRoomId, const QString& aChargeTeaTypeID,
                                            const QString& aGoodsType1Fileter) {
  std::vector<Variant> p;
  QString sql = TeaSelect + ShopCondition(QStringLiteral("r.F_SHOPID"), NotNullText(aShopID), p) + QStringLiteral(" AND ") +
                QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND c.F_ENDDATETIME IS NULL AND ") +
                TeaCondition(aChargeTeaTypeID + QLatin1Char(',') + ShopParameterValue(Db(), aShopID, QStringLiteral("DefaultTeaType")),
                             aGoodsType1Fileter, p);
  if (!aRoomId.isEmpty()) {
    sql += QStringLiteral(" AND r.F_ROOMID = ?");
    p.push_back(Variant(aRoomId));
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY 7, c.F_ID"), p);
}

// Tea delivered (an end time) in the last two days, of any bill; the screen
// keeps the current business day.
Variant srv::TConsumeRule::GetArrivalTea(const QString& aShopID, const QString& aRoomId, const QString& aGoodsType1Fileter,
                                         const QString& FloorFilter) {
  std::vector<Variant> p;
  const QString teaTypes = ShopParameterValue(Db(), aShopID, QStringLiteral("DefaultTeaType")) + QLatin1Char(',') +
                           ShopParameterValue(Db(), aShopID, QStringLiteral("ChargeTeaPrintGoodsTypeIDs"));
  QString sql = TeaSelect + ShopCondition(QStringLiteral("r.F_SHOPID"), NotNullText(aShopID), p) +
                QStringLiteral(" AND c.F_ENDDATETIME IS NOT NULL AND c.F_ENDDATETIME >= ? AND ");
  p.push_back(Variant(ServerNow().IncDay(-2)));
  sql += TeaCondition(teaTypes, aGoodsType1Fileter, p);
  if (!UnquotedList(FloorFilter).isEmpty())
    sql += QStringLiteral(" AND ") + ListOrAll(QStringLiteral("rm.F_FLOORAUTOID"), FloorFilter, p);
  if (!aRoomId.isEmpty()) {
    sql += QStringLiteral(" AND r.F_ROOMID = ?");
    p.push_back(Variant(aRoomId));
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY c.F_ENDDATETIME, c.F_ID"), p);
}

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

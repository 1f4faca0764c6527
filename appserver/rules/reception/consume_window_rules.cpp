// TConsumeRule for the other windows: the cashier's reads of a bill's
// lines, the checkout's save and tea bill, the print logs, the clock
// checks of the routines, the members' card lines, the monitors' open
// lines and teas, the room board's walkthrough and menu, the dispatch's
// lines and queue reads, a technician's history and the consumption
// cards' lines.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"

using namespace Reception;

namespace {

const QString CardLinesSelect = QStringLiteral(
    "SELECT c.*, r.F_CHECKOUTID AS F_RECEIVECHECKOUTID FROM T_CONSUME c LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
    "WHERE c.F_ExpenseCardID = ?");

// The rows of the table whose F_ID is one of the listed ids; the columns
// alone for an empty list.
Variant ByIDs(TPacketService packets, const QString& table, const QString& ids, const QString& order) {
  std::vector<Variant> p;
  const QStringList list = UnquotedList(ids);
  const QString c = list.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ID"), list, p);
  TPacketService::TQueryOptions o;
  o.keyTable = table;
  return packets.Query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(table, c, order), p, o);
}

// The consumption lines of a card with their goods, tag and room shown.
Variant ExpenseCardLines(TPacketService packets, const QString& aWhere, const std::vector<Variant>& aParams) {
  return packets.Query(
      QStringLiteral("SELECT COALESCE(c.F_ExpenseCardID, r.F_ExpenseCardID) AS F_ExpenseCardID, g.F_NAME AS F_GoodsName, "
                     "c.F_AMOUNT, c.F_GATHERINGSUM, c.F_WORKERDEDUCT, r.F_HANDBRANDID AS F_HandBrandID, r.F_ROOMID AS F_RoomID, "
                     "c.F_PRICE, c.F_REBATE, c.F_RECEIVABLESUM, c.F_TICKETMONEY, "
                     "c.F_ExpenseCardCode, c.F_RECEIVEID, r.F_CHECKOUTID, c.F_ENTERDATETIME, h.F_SHOWID AS F_HANDBRANDSHOWID, "
                     "m.F_SHOWID AS F_ROOMSHOWID, c.F_ID AS F_CONSUMEID ") +
          QStringLiteral("FROM T_CONSUME c LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                         "LEFT JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID LEFT JOIN T_ROOM m ON m.F_ID = r.F_ROOMID ") +
          aWhere + QStringLiteral("ORDER BY c.F_ENTERDATETIME, c.F_ID"),
      aParams);
}

// The quoted or plain list as "column IN (...)", or "1 = 1" when empty.
QString ListOrAll(const QString& aColumn, const QString& aList, std::vector<Variant>& aParams) {
  const QStringList items = UnquotedList(aList);
  return items.isEmpty() ? QStringLiteral("1 = 1") : InCondition(aColumn, items, aParams);
}

// The lines on the card (their own card id, else their bill's) entered in
// the period; c the line, r its bill.
const char16_t* const ExpenseCardLinesWhere =
    u"WHERE COALESCE(c.F_ExpenseCardID, r.F_ExpenseCardID) = ? AND c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? ";

std::vector<Variant> ExpenseCardParams(const QString& aCardID, const QString& aStart, const QString& aEnd) {
  return {Variant(NotNullText(aCardID).trimmed()), HistoryTime(aStart, false), HistoryTime(aEnd, true)};
}

const QString TeaSelect = QStringLiteral(
    "SELECT c.F_GOODSID AS F_GoodsID, g.F_NAME AS F_GoodsNAME, r.F_ROOMID, c.F_AMOUNT, c.F_MINISTERID, "
    "c.F_RECEIVEID, COALESCE(c.F_STARTDATETIME, c.F_ENTERDATETIME) AS F_STARTDATETIME, c.F_ENDDATETIME "
    "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
    "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID WHERE ");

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

Variant srv::TConsumeRule::GetByReceiveIDByCheckOut(const QString& aReceiveID) { return GetByReceiveID(aReceiveID); }

Variant srv::TConsumeRule::GetConsumeWorkerByRecieveID(const QString& aID) {
  return OfBill(Packets(), QStringLiteral("T_CONSUMEWORKER"), aID, QString(), QStringLiteral("t.F_CONSUMEID, t.F_HEADSHIPID, t.F_ID"));
}

Variant srv::TConsumeRule::GetConsumeWorkerByRecieveIDByCheckout(const QString& aID) { return GetConsumeWorkerByRecieveID(aID); }

// The stopped-clock rows of a bill: lines of the goods "StopClock" whose
// F_DELAYID names the stopped line.
Variant srv::TConsumeRule::GetStopConsumeByAutoID(const QString& aAutoID) {
  return OfBill(Packets(), QStringLiteral("T_CONSUME"), aAutoID, QStringLiteral(" AND t.F_GOODSID = 'StopClock'"),
                QStringLiteral("t.F_STARTDATETIME, t.F_ID"));
}

// The started, unfinished jobs of the shop's open bills by technicians of
// the listed job titles (all titles when the list is empty).
Variant srv::TConsumeRule::GetStartUnfinishedList(const QString& aShopId, const QString& aMinisterCostHeadShipId) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, params);
  const QStringList headships = UnquotedList(aMinisterCostHeadShipId);
  const QString titles =
      headships.isEmpty() ? QStringLiteral("1 = 1") : InCondition(QStringLiteral("w.F_HEADSHIPID"), headships, params);
  return Packets().Query(
      QStringLiteral("SELECT w.F_ID AS F_CONSUMEWORKERID, w.F_WORKERID, w.F_HEADSHIPID, c.F_ID AS F_CONSUMEID, "
                     "r.F_ID AS F_RECEIVEID, r.F_ROOMID, c.F_GOODSID, c.F_STARTDATETIME FROM T_CONSUMEWORKER w "
                     "JOIN T_CONSUME c ON c.F_ID = w.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                     "WHERE %1 AND %2 AND %3 AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL "
                     "ORDER BY c.F_STARTDATETIME, w.F_ID")
          .arg(shop, titles, QString::fromUtf16(OpenBill)),
      params);
}

Variant srv::TConsumeRule::GetTeaBillByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TEABILL WHERE F_RECEIVEID = ? ORDER BY F_STARTDATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_TEABILL")});
}

Variant srv::TConsumeRule::GetConsumeByAutoID(const QString& aAutoID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CONSUME");
  return Packets().Query(QStringLiteral("SELECT * FROM T_CONSUME WHERE F_ID = ?"), {Variant(NotNullText(aAutoID))}, o);
}

Variant srv::TConsumeRule::GetConsumeWorkerByAutoID(const QString& aAutoID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CONSUMEWORKER");
  return Packets().Query(QStringLiteral("SELECT * FROM T_CONSUMEWORKER WHERE F_ID = ?"),
                         {Variant(NotNullText(aAutoID))}, o);
}

// True when no open bill of the room holds a line of the given goods.
bool srv::TConsumeRule::CheckNotCheckOutForSpecialSwitch(const QString& aRoomId, const QString& aSpecialGoodsIds) {
  // The ids are bound, never put into the query text.
  const QStringList ids = UnquotedList(aSpecialGoodsIds);
  if (ids.empty()) return true;
  std::vector<Variant> params{Variant(NotNullText(aRoomId))};
  const QString sql = QStringLiteral(
                          "SELECT COUNT(*) FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                          "WHERE r.F_ROOMID = ? AND %1 AND %2")
                          .arg(QString::fromUtf16(OpenBill), InCondition(QStringLiteral("c.F_GOODSID"), ids, params));
  QVariantList values;
  for (const Variant& p : params) values << p.toString();
  const QVariant n = Db().Scalar(sql, values);
  return n.isNull() || n.toLongLong() == 0;
}

// The unfinished lines of open bills that the technician (archive id)
// serves in the shop: started ones, or with aIsAll also those waiting.
Variant srv::TConsumeRule::CheckWorkerIsClock(const QString& aWorkerID, const QString& aShopID, bool aIsAll) {
  QString sql = QStringLiteral(
                    "SELECT cw.F_ID AS F_CONSUMEWORKERID, c.F_ID AS F_CONSUMEID, r.F_ID AS F_RECEIVEID, "
                    "r.F_ROOMID, r.F_HANDBRANDID, c.F_STARTDATETIME "
                    "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                    "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                    "WHERE cw.F_WORKERID = ? AND r.F_SHOPID = ? AND %1 AND c.F_ENDDATETIME IS NULL")
                    .arg(QString::fromUtf16(OpenBill));
  if (!aIsAll) sql += QStringLiteral(" AND c.F_STARTDATETIME IS NOT NULL");
  sql += QStringLiteral(" ORDER BY c.F_STARTDATETIME, c.F_ID");
  return Packets().Query(sql, {Variant(NotNullText(aWorkerID)), Variant(NotNullText(aShopID))});
}

Variant srv::TConsumeRule::GetInExpenseCardIDByDate(const QString& aExpenseCardID, const QString& aStartDate,
                                                    const QString& aEndDate) {
  return ExpenseCardLines(Packets(), QString::fromUtf16(ExpenseCardLinesWhere),
                          ExpenseCardParams(aExpenseCardID, aStartDate, aEndDate));
}

Variant srv::TConsumeRule::GetConsumeWorkerByExpenseCardIDAndDate(const QString& aCardID, const QString& aStartDate,
                                                                  const QString& aEndDate) {
  return Packets().Query(
      QStringLiteral("SELECT w.F_ID, w.F_CONSUMEID, w.F_RECEIVEID, w.F_HEADSHIPID, w.F_WORKERID, w.F_ISNAMED, w.F_MONEYFACTOR, "
                     "w.F_DEDUCTFACTOR, w.F_DEDUCTTYPE, w.F_GOODSDEDUCTAUTOID, w.F_DEDUCT, w.F_MONEY, w.F_ISADDCLOCK, "
                     "w.F_OUTDATETIME, w.F_BACKDATETIME, w.F_ENTERDATETIME, w.F_WALKTHROUGHINDEX, w.F_ISSTOPWALKTHROUGH, "
                     "w.F_SelClock, w.F_DONTWORKER FROM T_CONSUMEWORKER w WHERE w.F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c "
                     "LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID ") +
          QString::fromUtf16(ExpenseCardLinesWhere) + QStringLiteral(") ORDER BY w.F_CONSUMEID, w.F_HEADSHIPID"),
      ExpenseCardParams(aCardID, aStartDate, aEndDate));
}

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

// Technicians of open bills called to a timed line that has not started (a
// guest's wish, 男, 女 or 随意, is no technician yet).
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
                                      "COALESCE(g.F_STARTTIMES, 0) > 0 AND cw.F_WORKERID NOT IN ('男', '女', '随意') AND ") +
                       titles + QStringLiteral(" ORDER BY cw.F_WORKERID"),
                   QString(), aShopId, p);
}

// Tea of open bills not yet delivered.
Variant srv::TConsumeRule::GetNonArrivalTea(const QString& aShopID, const QString& aRoomId, const QString& aChargeTeaTypeID,
                                            const QString& aGoodsType1Fileter) {
  std::vector<Variant> p;
  QString sql = TeaSelect + ShopCondition(QStringLiteral("r.F_SHOPID"), NotNullText(aShopID), p) + QStringLiteral(" AND ") +
                QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" AND c.F_ENDDATETIME IS NULL AND ");
  // Its own statement: the values follow the marks in the text's order.
  sql += TeaCondition(aChargeTeaTypeID + QLatin1Char(',') + ShopParameterValue(Db(), aShopID, QStringLiteral("DefaultTeaType")),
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

// Ends the open tea bills of the room's open receptions. The tea types are
// those of the lines the board marks; the tea bills carry no type, so every
// open tea bill of the room ends. oMessage tells how many.
bool srv::TConsumeRule::CancelTeaBillByRoomID(const QString& aRoomID, const QString& aShopID, const QString&,
                                              QString& oMessage) {
  const int n = ChangedRows(Db(),
                           QStringLiteral("UPDATE T_TEABILL SET F_STATE = 1, F_ENDDATETIME = ? WHERE COALESCE(F_STATE, 0) = 0 "
                                          "AND F_RECEIVEID IN (SELECT r.F_ID FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND "
                                          "r.F_SHOPID = ? AND ") +
                               QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(")"),
                           {ServerNowValue(Db()), aRoomID, aShopID});
  oMessage = QString::number(n);
  return n > 0;
}

Variant srv::TConsumeRule::GetConsumeByAutoIDS(const QString& aAutoIDs) {
  return ByIDs(Packets(), QStringLiteral("T_CONSUME"), aAutoIDs, QStringLiteral("F_RECEIVEID, F_ENTERDATETIME, F_ID"));
}

Variant srv::TConsumeRule::GetConsumeWorkerByAutoIDS(const QString& aAutoIDS) {
  return ByIDs(Packets(), QStringLiteral("T_CONSUMEWORKER"), aAutoIDS, QStringLiteral("F_CONSUMEID, F_HEADSHIPID, F_ID"));
}

// Surcharges are computed by the checkout engine on the workstation; the
// server keeps none, so the notice has nothing to do.
void srv::TConsumeRule::AsyncNotifyGenerateSurcharge(const QString&, const QString&) {}

int srv::TConsumeRule::GetLastWalkthroughIndex(const QString& aShopId) {
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("r.F_SHOPID"), aShopId, p);
  return ScalarText(Db(), QStringLiteral("SELECT COALESCE(MAX(cw.F_WALKTHROUGHINDEX), 0) ") + QString::fromUtf16(OpenLineJoin) +
                        QStringLiteral("AND ") + c, BoundValues(p)).toInt();
}

Variant srv::TConsumeRule::GetRoomHaveHeadShipWorker(const QString& aRoomID) {
  return Packets().Query(QStringLiteral("SELECT DISTINCT cw.F_HEADSHIPID, cw.F_WORKERID ") + QString::fromUtf16(OpenLineJoin) +
                             QStringLiteral("AND r.F_ROOMID = ? AND c.F_ENDDATETIME IS NULL AND cw.F_WORKERID NOT IN "
                                            "('男', '女', '随意')"),
                         Params({aRoomID}));
}

// The lines the worker served, ordered by the line's key.
Variant srv::TConsumeRule::GetVByWorkerIDAndDate(const QString& aWorkerID, const QString& BeginDate,
                                                 const QString& EndDate) {
  return HistoryRead(
      Packets(), Db(),
      QStringLiteral("SELECT g.F_NAME AS F_GOODSNAME, c.F_PRICE, c.F_GATHERINGSUM AS F_SUM, hs.F_NAME AS f_headshipName, "
                     "cw.F_DEDUCT AS f_deduct, cw.F_MONEY AS f_money, c.F_USERID, cw.F_ROOMID, "
                     "c.F_ENTERDATETIME AS F_DATETIME, c.F_RECEIVEID, c.F_OLDPRICE, c.F_AMOUNT, c.F_ISPRESENT, "
                     "c.F_TIMEMEMBERID, c.F_ID, c.F_ISTIME, c.F_COST, cw.F_WORKERID FROM T_CONSUMEWORKER cw "
                     "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                     "LEFT JOIN T_HEADSHIP hs ON hs.F_ID = cw.F_HEADSHIPID "
                     "WHERE cw.F_WORKERID = ? AND c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? ORDER BY c.F_ID"),
      aWorkerID, BeginDate, EndDate, QStringLiteral("T_CONSUME"));
}

Variant srv::TConsumeRule::GetInExpenseCardID(const QString& aExpenseCardID) {
  return Packets().Query(CardLinesSelect + QStringLiteral(" ORDER BY c.F_RECEIVEID, c.F_ENTERDATETIME, c.F_ID"),
                         {Variant(NotNullText(aExpenseCardID).trimmed())});
}

Variant srv::TConsumeRule::GetExpenseCardByCardAndDate(const QString& aExpenseCardID, const QString& aStartDate,
                                                       const QString& aEndDate) {
  return Packets().Query(
      CardLinesSelect + QStringLiteral(" AND c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? "
                                       "ORDER BY c.F_RECEIVEID, c.F_ENTERDATETIME, c.F_ID"),
      {Variant(NotNullText(aExpenseCardID).trimmed()), Variant(PeriodBound(aStartDate, "1900-01-01")),
       Variant(PeriodBound(aEndDate, "3000-01-01"))});
}

Variant srv::TConsumeRule::GetConsumeWorkerByExpenseCardID(const QString& aCardID) {
  return Packets().Query(QStringLiteral("SELECT w.* FROM T_CONSUMEWORKER w JOIN T_CONSUME c ON c.F_ID = w.F_CONSUMEID "
                                        "WHERE c.F_ExpenseCardID = ? ORDER BY w.F_CONSUMEID, w.F_ID"),
                         {Variant(NotNullText(aCardID).trimmed())});
}

QString srv::TConsumeRule::GetCheckOutIdByConsumeID(const QString& aConsumeId) {
  return Db()
      .Scalar(QStringLiteral("SELECT r.F_CHECKOUTID FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                             "WHERE c.F_ID = ? AND COALESCE(r.F_CHECKOUTID, '') <> ''"),
              {NotNullText(aConsumeId).trimmed()})
      .toString();
}

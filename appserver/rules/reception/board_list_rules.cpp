// The room board's lists of the open bills: locked and open hand tags, the
// bills with their joins, the guests in the shop, the cleaning list, the
// open tea bills and the open lines with their technicians. Each list is
// read again only when one of its tables was written.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/receive_rule.h"

namespace {

const QString OpenBillText = QString::fromUtf16(WEXO_OPEN_BILL);

}  // namespace

Variant srv::TReceiveRule::GetLockingHandbrandData(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_RECEIVE")});
  return cache.Read(Db(), aShopID, [&] { return PlainRead(Packets(),
                   u"SELECT DISTINCT r.F_HANDBRANDID FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} AND " WEXO_OPEN_BILL
                   u" AND r.F_ISLOCKING = 1 AND r.F_HANDBRANDID IS NOT NULL AND r.F_HANDBRANDID <> '' "
                   u"ORDER BY r.F_HANDBRANDID",
                   u"", aShopID); });
}

Variant srv::TReceiveRule::GetNotCheckOutDataTime(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_RECEIVE")});
  return cache.Read(Db(), aShopID, [&] { return PlainRead(Packets(),
                   u"SELECT r.F_HANDBRANDID, MIN(r.F_DATETIME) AS F_DATETIME FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} "
                   u"AND " WEXO_OPEN_BILL u" AND r.F_HANDBRANDID IS NOT NULL AND r.F_HANDBRANDID <> '' "
                   u"GROUP BY r.F_HANDBRANDID ORDER BY r.F_HANDBRANDID",
                   u"", aShopID); });
}

Variant srv::TReceiveRule::GetDepurateByShopID(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_DEPURATE")});
  return cache.Read(Db(), aShopID, [&] {
    return PlainRead(Packets(), u"SELECT * FROM T_DEPURATE WHERE {shop:F_SHOPID} AND F_STATE = 0 ORDER BY F_DATETIME, F_ID",
                     u"T_DEPURATE", aShopID);
  });
}

Variant srv::TReceiveRule::GetNotCheckOutAndJoin(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_RECEIVE")});
  return cache.Read(Db(), aShopID, [&] { return PlainRead(Packets(),
                   u"SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_JOINID, r.F_DATETIME, r.F_PERSONAMOUNT "
                   u"FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} AND " WEXO_OPEN_BILL u" ORDER BY r.F_DATETIME, r.F_ID",
                   u"T_RECEIVE", aShopID); });
}

// Guests who came in the period, and guests in the shop now.
void srv::TReceiveRule::GetEntryStatisticCount(const QString& aShopID, const QString& aStartDate,
                                               const QString& aEndDate, int& oEnterSum, int& oEnterMan,
                                               int& oEnterWomen, int& oStaySum, int& oStayMan, int& oStayWomen) {
  const auto sums = [&](const QString& aWhere, const std::vector<Variant>& aValues, int& aAll, int& aMen, int& aWomen) {
    QSqlQuery q = PlainRows(Packets(),
                            QStringLiteral("SELECT COALESCE(SUM(r.F_PERSONAMOUNT), 0), COALESCE(SUM(r.F_MALEAMOUNT), 0) "
                                           "FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} AND ") +
                                aWhere,
                            aShopID, aValues);
    aAll = aMen = aWomen = 0;
    if (q.next()) {
      aAll = q.value(0).toInt();
      aMen = q.value(1).toInt();
      aWomen = aAll - aMen;
    }
  };
  sums(QStringLiteral("r.F_DATETIME >= ? AND r.F_DATETIME <= ?"), {TimeParam(aStartDate), TimeParam(aEndDate)},
       oEnterSum, oEnterMan, oEnterWomen);
  sums(OpenBillText, {}, oStaySum, oStayMan, oStayWomen);
}

Variant srv::TReceiveRule::GetNotCheckOutHandBrand(const QString& aShopID, const QString& aHandBrandID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT r.* FROM T_RECEIVE r WHERE {shop:r.F_SHOPID} AND r.F_HANDBRANDID = ? AND ") +
                       OpenBillText + QStringLiteral(" ORDER BY r.F_ID"),
                   QStringLiteral("T_RECEIVE"), aShopID, {Variant(NotNullText(aHandBrandID))});
}

// The time of the tag's last checkout within aHour hours, empty when none.
QString srv::TReceiveRule::GetLastCheckoutTimeByHandBrand(const QString& aHandBrandId, int aHour) {
  const QVariant v = Db().Scalar(
      QStringLiteral("SELECT MAX(c.F_CHECKOUTDATETIME) FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
                     "WHERE r.F_HANDBRANDID = ? AND c.F_CHECKOUTDATETIME >= ?"),
      {NotNullText(aHandBrandId), Db().ToDb(Variant(ServerNow().IncHour(-aHour)), TColumnKind::DateTime)});
  const auto t = DateOf(Db(), v);
  return t ? t->toDateTimeString() : QString();
}

Variant srv::TConsumeRule::GetTeaBillByNoCheckout(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_TEABILL"), QStringLiteral("T_RECEIVE")});
  return cache.Read(Db(), aShopID, [&] { return PlainRead(Packets(),
                   u"SELECT t.* FROM T_TEABILL t JOIN T_RECEIVE r ON r.F_ID = t.F_RECEIVEID WHERE {shop:t.F_SHOPID} "
                   u"AND " WEXO_OPEN_BILL u" AND t.F_STATE = 0 ORDER BY t.F_STARTDATETIME",
                   u"T_TEABILL", aShopID); });
}

namespace {
// The open lines with their bills, items and technicians; aExtra narrows
// them. The shop comes as an id or as a quoted list.
Variant OpenLines(TDatabase& db, TPacketService aPackets, const QString& aShop, const QString& aExtra) {
  static TGenerationCache<Variant> cache(OpenLineTables());
  const QString key = aShop + QLatin1Char('\n') + aExtra + QLatin1Char('\n') + ShownNumbersVersion(db);
  return cache.Read(db, key, [&] { return PlainRead(
      aPackets,
      QStringLiteral(
          "SELECT c.F_ID, c.F_RECEIVEID, c.F_GOODSID, g.F_NAME, COALESCE(g.F_STARTTIMES, 0) AS F_StartTimes, "
          "c.F_STARTDATETIME, c.F_ENDDATETIME, c.F_ENTERDATETIME, c.F_PRICE, c.F_AMOUNT, c.F_DELAY, c.F_USERID, "
          "c.F_MINISTERID, r.F_ROOMID, rm.F_SHOWID AS F_ROOMSHOWID, r.F_HANDBRANDID, hb.F_SHOWID AS F_HANDBRANDSHOWID, "
          "r.F_DATETIME AS F_DATETIME, r.F_PRIORCHECKOUTID, r.F_REMARK AS F_RECEIVEREMARK, "
          "r.F_PERSONAMOUNT AS F_PERSONTOTALAMOUNT, r.F_MALEAMOUNT, cw.F_ID AS F_CONSUMEWORKERID, cw.F_WORKERID, "
          "wk.F_ID AS F_ShowWORKERID, cw.F_HEADSHIPID, cw.F_ISNAMED, cw.F_ENTERDATETIME AS F_WORKERENTERDATETIME, "
          "cw.F_OUTDATETIME, cw.F_WALKTHROUGHINDEX, cw.F_ISSTOPWALKTHROUGH, "
          "'' AS F_CostTimes, '' AS F_WORKERCOSTTIMES, '' AS F_Sum, '' AS F_FEMALEAMOUNT "
          "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
          "LEFT JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = "
          "cw.F_WORKERID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = "
          "r.F_HANDBRANDID WHERE {shop:r.F_SHOPID} AND ") +
          OpenBillText + QStringLiteral(" ") + aExtra + QStringLiteral(" ORDER BY r.F_DATETIME, c.F_RECEIVEID, c.F_ID, cw.F_ID"),
      QString(), aShop, {}); });
}
}  // namespace

Variant srv::TConsumeRule::GetVConsumeNotCheckOut(const QString& aShopID, const QString&) {
  return OpenLines(Db(), Packets(), aShopID, QString());
}

Variant srv::TConsumeRule::GetVConsumeNotCheckOutWithOutStopClock(const QString& aShopID, const QString&) {
  return OpenLines(Db(), Packets(), aShopID, QStringLiteral("AND c.F_GOODSID <> 'StopClock'"));
}

Variant srv::TConsumeRule::GetVConsumeStopClockNotCheckOut(const QString& aShopID, const QString&) {
  return OpenLines(Db(), Packets(), aShopID, QStringLiteral("AND c.F_GOODSID = 'StopClock'"));
}

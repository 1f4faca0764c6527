// The reception reads of the report windows (TReceiveRule): receptions
// per time unit, the bills checked out in a period, the rooms' use, and
// the receptions whose prior checkout is still open.
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/receive_rule.h"

using namespace report_rows;

// Receptions opened in the period per time unit.
Variant srv::TReceiveRule::GetGroupByPart(const QString& aStartDate, const QString& aEndDate, const QString& aPart,
                                          const QString& aShopID) {
  TDatabase& db = Db();
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  const QString unit = UnitOf(db, NotNullText(aPart), QStringLiteral("F_DATETIME"));
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  const QString sql = QStringLiteral("SELECT ") + unit +
                      QStringLiteral(", COUNT(*) FROM T_RECEIVE WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                      InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                      QStringLiteral(" GROUP BY ") + unit + QStringLiteral(" ORDER BY 1");
  return GroupRows(db, sql, values, QStringLiteral("F_AMOUNT"), false);
}

// The bills checked out in the period.
Variant srv::TReceiveRule::GetRecByCheckOut(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_CHECKOUTID, r.F_PERSONAMOUNT, "
                                         "co.F_CHECKOUTDATETIME, co.F_USERID FROM T_RECEIVE r JOIN T_CHECKOUT co "
                                         "ON co.F_ID = r.F_CHECKOUTID WHERE co.F_CHECKOUTDATETIME >= ? AND "
                                         "co.F_CHECKOUTDATETIME <= ? AND ") +
                              InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                              QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, r.F_ID"),
                          values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 30).Text(QStringLiteral("F_ROOMID"), 10).Text(QStringLiteral("F_HANDBRANDID"), 20);
  b.Text(QStringLiteral("F_CHECKOUTID"), 30).Integer(QStringLiteral("F_PERSONAMOUNT"));
  b.DateTime(QStringLiteral("F_CHECKOUTDATETIME")).Text(QStringLiteral("F_USERID"), 20);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)),
           Variant(q.value(4).isNull() ? 0 : q.value(4).toInt()), DateAt(Db(), q, 5), Variant(TextAt(q, 6))});
  return b.Packet();
}

// Per room of the shops, in shop and room order: the receptions of the
// period (times used), their guests, the guests per day of the period and
// the guests per seat and day in percent.
Variant srv::TReceiveRule::GetUsagByRoomID(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT rm.F_SHOPID, rm.F_SHOWID, COUNT(r.F_ID), SUM(COALESCE(r.F_PERSONAMOUNT, 1)), rm.F_ID, "
                     "rm.F_AMOUNT FROM T_ROOM rm LEFT JOIN T_RECEIVE r ON r.F_ROOMID = rm.F_ID AND r.F_DATETIME >= ? "
                     "AND r.F_DATETIME <= ? WHERE ") +
          InIds(QStringLiteral("rm.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
          QStringLiteral(" GROUP BY rm.F_SHOPID, rm.F_SHOWID, rm.F_ID, rm.F_AMOUNT ORDER BY rm.F_SHOPID, rm.F_SHOWID, rm.F_ID"),
      values);
  // The calendar days the period touches, at least one.
  const double days = std::max(1.0, std::floor(p.end.value()) - std::floor(p.start.value()) + 1);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOPID"), 10).Text(QStringLiteral("F_ShowID"), 10).Integer(QStringLiteral("F_Count"));
  b.Integer(QStringLiteral("F_Amount")).Text(QStringLiteral("F_ROOMID"), 10).Double(QStringLiteral("F_AVGAmount"));
  b.Integer(QStringLiteral("F_ROOMAMOUNT")).Double(QStringLiteral("F_SEATINGRATE"));
  while (q.next()) {
    const int used = q.value(2).toInt();
    const int guests = used == 0 ? 0 : q.value(3).toInt();
    const int seats = q.value(5).isNull() ? 0 : q.value(5).toInt();
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(used), Variant(guests), Variant(TextAt(q, 4)),
           Variant(guests / days), Variant(seats), Variant(seats > 0 ? guests * 100.0 / (seats * days) : 0.0)});
  }
  return b.Packet();
}

// The receptions of the shop whose prior checkout has no final checkout yet.
Variant srv::TReceiveRule::GetPriorNotCheckOutPart(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT F_PRIORCHECKOUTID, F_ID FROM T_RECEIVE WHERE F_SHOPID = ? "
                                        "AND F_ISPRIORCHECKOUT = 1 AND COALESCE(F_PRIORCHECKOUTID, '') <> '' "
                                        "AND COALESCE(F_CHECKOUTID, '') = '' ORDER BY F_ID"),
                         {Variant(NotNullText(aShopID))});
}

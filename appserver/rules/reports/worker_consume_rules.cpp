// The technician item check reads (TBusinessReportRule): the technicians'
// clocks, performance and commission of the lines checked out in a period
// in the shops, per technician (from the day sums), per item of one
// technician, and the lines of one item of one technician. Sums are made by
// the database.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/business_report_rule.h"

using namespace report_rows;

namespace {

// FROM and WHERE of the technicians' shares of the lines checked out in the
// period in the shops, the values bound; aWorkerId / aGoodsId narrow it.
QString WorkerLinesFrom(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopId,
                        const QString& aWorkerId, const QString& aGoodsId, QVariantList& aValues,
                        bool aPlaces = false) {
  // No times of day are passed, so PeriodOf alone decides where the days begin and end. The two
  // bounds are bound first, as their marks come first.
  const TPeriod p = PeriodOf(NotNullText(aStart), NotNullText(aEnd), QString(), QString());
  aValues << DbTime(db, p.start) << DbTime(db, p.end);
  // Gives one row per technician on a line, so a line served by two people appears twice. A line
  // without a technician drops out, but one whose item is no longer in T_GOODS stays. aPlaces adds
  // the aliases rm and hb, which only the detail read uses.
  QString sql = QStringLiteral(
      "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
      "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID ") +
      // The room's and the hand tag's shown numbers.
      (aPlaces ? QStringLiteral("LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                                "LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID ")
               : QString()) +
      QStringLiteral("WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
      InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopId)), aValues);
  // Null, not empty, means no restriction: an empty id is bound and compared like any other. The
  // id is the archives id here, not the shown number.
  if (!aWorkerId.isNull()) {
    sql += QStringLiteral(" AND cw.F_WORKERID = ?");
    aValues << aWorkerId;
  }
  // The per item read passes a null QString here to cover all items. Being last in the text, this
  // value must also be added last.
  if (!aGoodsId.isNull()) {
    sql += QStringLiteral(" AND c.F_GOODSID = ?");
    aValues << aGoodsId;
  }
  return sql;
}

// The line's amount, then the technician's performance and commission. The caller reads these by
// position, so the order must stay. The amount belongs to the whole line and is credited in full
// to each technician on it.
QString Sums() {
  return MoneySum(QStringLiteral("c.F_AMOUNT")) + QStringLiteral(", ") + MoneySum(QStringLiteral("cw.F_MONEY")) +
         QStringLiteral(", ") + MoneySum(QStringLiteral("cw.F_DEDUCT"));
}

}  // namespace

// One row per technician over all the listed shops, since the shop is not part of the grouping: an
// amount of 3 in one shop and 2 in another gives 5.
Variant srv::TBusinessReportRule::GetWorkerConsumesStata(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopId) {
  // From the day sums and the lines of the period's ends.
  QVariantList values;
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  // DayShares supplies the source read under the alias s and receives the value list to add its
  // own values. The inner join leaves out sums whose worker has no row in T_WORKER.
  QString sql = QStringLiteral("SELECT s.F_WORKERID, wk.F_ID, wk.F_NAME, SUM(s.F_AMOUNT), SUM(s.F_MONEY), SUM(s.F_DEDUCT) FROM ") +
                DayShares(Db(), WorkerDaySums, p, nullptr, values) +
                QStringLiteral(" JOIN T_WORKER wk ON wk.F_ARCHIVESID = s.F_WORKERID WHERE ");
  // A statement of its own, so that the shop ids are added after the values of DayShares, just as
  // their marks follow in the text.
  sql += InIds(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopId)), values);
  QSqlQuery q = Db().Exec(sql + QStringLiteral(" GROUP BY s.F_WORKERID, wk.F_ID, wk.F_NAME ORDER BY wk.F_ID, s.F_WORKERID"),
                          values);
  // The columns are declared in the order of the select list, because the rows below are filled by
  // position.
  TPacketBuilder b;
  b.Text(QStringLiteral("F_WORKERID"), 10).Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_NAME"), 50);
  b.Money(QStringLiteral("F_Amount")).Money(QStringLiteral("F_Money")).Money(QStringLiteral("F_Deduct"));
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(MoneySumAt(q, 3)),
           Variant(MoneySumAt(q, 4)), Variant(MoneySumAt(q, 5))});
  return b.Packet();
}

Variant srv::TBusinessReportRule::GetWorkerConsumesGoodsStata(const QString& aStartDate, const QString& aEndDate,
                                                              const QString& aShopId, const QString& aWorkerId) {
  QVariantList values;
  // Must run before the query, as it both builds the text and fills the values. The null item id
  // leaves the item condition out.
  const QString from = WorkerLinesFrom(Db(), aStartDate, aEndDate, aShopId, NotNullText(aWorkerId), QString(), values);
  // MAX picks the item's name without grouping by it. If the item is no longer in T_GOODS the name
  // is empty, but its sums still appear under the id. The three sums take positions 5 to 7.
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT wk.F_ID, cw.F_WORKERID, wk.F_NAME, c.F_GOODSID, MAX(g.F_NAME), ") + Sums() +
                              u' ' + from +
                              QStringLiteral(" GROUP BY wk.F_ID, cw.F_WORKERID, wk.F_NAME, c.F_GOODSID ORDER BY c.F_GOODSID"),
                          values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_WORKERID"), 10).Text(QStringLiteral("F_NAME"), 50);
  b.Text(QStringLiteral("F_GOODSID"), 30).Text(QStringLiteral("F_GOODSNAME"), 100);
  b.Money(QStringLiteral("F_Amount")).Money(QStringLiteral("F_Money")).Money(QStringLiteral("F_Deduct"));
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)),
           Variant(TextAt(q, 4)), Variant(MoneySumAt(q, 5)), Variant(MoneySumAt(q, 6)), Variant(MoneySumAt(q, 7))});
  return b.Packet();
}

Variant srv::TBusinessReportRule::GetWorkerConsumesGoodsDetailStata(const QString& aStartDate, const QString& aEndDate,
                                                                    const QString& aShopId, const QString& aGoodsId,
                                                                    const QString& aWorkerId) {
  // Built once, on the first call. For the room and the hand tag the stored id is shown when the
  // joined table gives no shown number.
  static const std::vector<TColumn> columns = {
      {"F_ID", 'T', 50, "wk.F_ID"}, {"F_WORKERID", 'T', 10, "cw.F_WORKERID"}, {"F_NAME", 'T', 50, "wk.F_NAME"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"f_consumeid", 'T', 30, "c.F_ID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"},
      {"f_checkoutid", 'T', 30, "co.F_ID"}, {"f_receiveid", 'T', 30, "r.F_ID"},
      {"F_SHOWROOMID", 'T', 50, "COALESCE(rm.F_SHOWID, r.F_ROOMID)"},
      {"F_SHOWHANDBRANDID", 'T', 50, "COALESCE(hb.F_SHOWID, r.F_HANDBRANDID)"}, {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"},
      {"f_money", 'M', 0, "cw.F_MONEY"}, {"F_DEDUCT", 'M', 0, "cw.F_DEDUCT"},
      {"F_ISNAMED", 'I', 0, "COALESCE(cw.F_ISNAMED, 0)"}, {"F_ISADDCLOCK", 'I', 0, "COALESCE(cw.F_ISADDCLOCK, 0)"},
      {"F_ENTERDATETIME", 'D', 0, "c.F_ENTERDATETIME"}, {"F_STARTDATETIME", 'D', 0, "c.F_STARTDATETIME"},
      {"f_enddatetime", 'D', 0, "c.F_ENDDATETIME"}};
  QVariantList values;
  // The final true brings in the room and hand tag joins; without them the rm and hb columns above
  // would make the statement fail.
  const QString from =
      WorkerLinesFrom(Db(), aStartDate, aEndDate, aShopId, NotNullText(aWorkerId), NotNullText(aGoodsId), values, true);
  // Nothing is summed here: each row is one technician's share of one line. cw.F_ID comes last in
  // the sorting to keep several shares of the same line in a steady order.
  return ReadRows(Db(), columns, from + QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID, cw.F_ID"), values);
}

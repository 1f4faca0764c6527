// The technician report reads (TWorkerRule): the technician lists, the
// performance of rotation and guest-picked services, goods, card sales and
// satisfaction marks, one row per technician and business day, the detail
// lines and the materials the services used; attendance. All
// from the saved checkouts, their lines and technicians, and the recharges.
#include <QSqlQuery>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/staff/worker_rule.h"

using namespace report_rows;

namespace {

// Sums by technician and business day, in the order of technician id and day.
struct TDaySum {
  QString archiveId;
  Currency amount, money, deduct;
};
using TDayKey = std::pair<QString, QString>;  // job number, day

Variant DayPacket(const std::map<TDayKey, TDaySum>& sums) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOWWORKERID"), 10).Text(QStringLiteral("F_WORKERID"), 10).Text(QStringLiteral("F_DATE"), 20);
  b.Money(QStringLiteral("f_amount")).Money(QStringLiteral("f_MONEY")).Money(QStringLiteral("F_DEDUCT"));
  for (const auto& [key, s] : sums)
    b.Row({Variant(key.first), Variant(s.archiveId), Variant(key.second), Variant(s.amount), Variant(s.money),
           Variant(s.deduct)});
  return b.Packet();
}

enum class TKind { Service, Named, Goods };

// The kind's commission rows of the period summed by technician and
// business day, from the day sums and the lines of the period's ends.
Variant Performance(TDatabase& db, TKind aKind, const QString& aStartDate, const QString& aEndDate,
                    const QString& aStartTime, const QString& aEndTime, const QString& aShopID,
                    const QString& aWorkerID, bool aIsWorkerShopId, bool aSmallIsNamed) {
  const TBusinessDay day(aStartTime, aEndTime);
  const TPeriod p = PeriodOf(aStartDate, aEndDate, aStartTime, aEndTime);
  QVariantList values;
  QString named = QStringLiteral("s.F_ISNAMED = 1");
  if (aSmallIsNamed) named = QStringLiteral("(s.F_ISNAMED = 1 OR s.F_SMALL = 1)");
  const QString kind = aKind == TKind::Goods   ? QStringLiteral("s.F_SERVICE = 0")
                       : aKind == TKind::Named ? QStringLiteral("s.F_SERVICE = 1 AND ") + named
                                               : QStringLiteral("s.F_SERVICE = 1 AND NOT ") + named;
  QString sql = QStringLiteral("SELECT wk.F_ID, s.F_WORKERID, s.F_DATE, s.F_BEFORE, SUM(s.F_AMOUNT), SUM(s.F_MONEY), "
                               "SUM(s.F_DEDUCT) FROM ") +
                DayShares(db, WorkerDaySums, p, &day, values) +
                QStringLiteral(" JOIN T_WORKER wk ON wk.F_ARCHIVESID = s.F_WORKERID WHERE ");
  sql += InIds(aIsWorkerShopId ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("s.F_SHOPID"), UnquotedList(aShopID), values);
  if (!aWorkerID.isEmpty()) {
    sql += QStringLiteral(" AND wk.F_ID = ?");
    values << aWorkerID;
  }
  sql += QStringLiteral(" AND ") + kind + QStringLiteral(" GROUP BY wk.F_ID, s.F_WORKERID, s.F_DATE, s.F_BEFORE");
  std::map<TDayKey, TDaySum> sums;
  QSqlQuery q = db.Exec(sql, values);
  while (q.next()) {
    TDaySum& s = sums[{TextAt(q, 0), day.Of(TextAt(q, 2), q.value(3).toInt() != 0)}];
    s.archiveId = TextAt(q, 1);
    s.amount += MoneySumAt(q, 4);
    s.money += MoneySumAt(q, 5);
    s.deduct += MoneySumAt(q, 6);
  }
  return DayPacket(sums);
}

}  // namespace

Variant srv::TWorkerRule::GetVByShopID(const QString& aID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT w.F_ID, w.F_ARCHIVESID, w.F_NAME, w.F_SEX, w.F_STATE, w.F_HEADSHIPID, "
                                  "h.F_NAME AS F_HEADSHIPNAME, w.F_SHOPID, w.F_SALARY, w.F_INDEX FROM T_WORKER w "
                                  "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID WHERE {shop:w.F_SHOPID} "
                                  "ORDER BY w.F_SHOPID, w.F_ID"),
                   QStringLiteral("T_WORKER"), NotNullText(aID), {});
}

Variant srv::TWorkerRule::GetByShopID(const QString& aID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT w.*, h.F_NAME AS F_HEADSHIPNAME, t.F_NAME AS F_TEAMNAME FROM T_WORKER w "
                                  "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID "
                                  "LEFT JOIN T_TEAM t ON t.F_ID = w.F_TEAMID "
                                  "WHERE {shop:w.F_SHOPID} ORDER BY w.F_SHOPID, w.F_ID"),
                   QStringLiteral("T_WORKER"), NotNullText(aID), {});
}

Variant srv::TWorkerRule::GetWorkerService(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                                           const QString& aEndTime, const QString& aShopID, const QString& aWorkerID,
                                           int, bool aIsWorkerShopId, bool IsSmallGoodsIsNamed) {
  return Performance(Db(), TKind::Service, aStartDate, aEndDate, aStartTime, aEndTime, NotNullText(aShopID),
                     NotNullText(aWorkerID), aIsWorkerShopId, IsSmallGoodsIsNamed);
}

Variant srv::TWorkerRule::GetWorkerServiceNamed(const QString& aStartDate, const QString& aEndDate,
                                                const QString& aStartTime, const QString& aEndTime,
                                                const QString& aShopID, const QString& aWorkerID, int,
                                                bool aIsWorkerShopId, bool IsSmallGoodsIsNamed) {
  return Performance(Db(), TKind::Named, aStartDate, aEndDate, aStartTime, aEndTime, NotNullText(aShopID),
                     NotNullText(aWorkerID), aIsWorkerShopId, IsSmallGoodsIsNamed);
}

Variant srv::TWorkerRule::GetWorkerGoods(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                                         const QString& aEndTime, const QString& aShopID, const QString& aWorkerId, int,
                                         bool aIsWorkerShopId) {
  return Performance(Db(), TKind::Goods, aStartDate, aEndDate, aStartTime, aEndTime, NotNullText(aShopID),
                     NotNullText(aWorkerId), aIsWorkerShopId, false);
}

// Card sales: the technicians credited with the recharges of the period,
// summed in the statement by technician and business day.
Variant srv::TWorkerRule::GetWorkerSuppleMent(const QString& aStartDate, const QString& aEndDate,
                                              const QString& aStartTime, const QString& aEndTime,
                                              const QString& aShopID, const QString& aWorkerID,
                                              const QString& aUserID, bool aIsWorkerShopId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, aStartTime, aEndTime);
  const TBusinessDay day(aStartTime, aEndTime);
  QVariantList values;
  const QString dayColumns = day.GroupColumns(Db(), QStringLiteral("s.F_DATETIME"), values);
  values << DbTime(Db(), p.start) << DbTime(Db(), p.end);
  QString sql = QStringLiteral("SELECT wk.F_ID, sw.F_WORKERID, ") + dayColumns + QStringLiteral(", ") +
                MoneySum(QStringLiteral("sw.F_MONEY")) + QStringLiteral(", ") + MoneySum(QStringLiteral("sw.F_DEDUCT")) +
                QStringLiteral(
                    " FROM T_SUPPLEMENTWORKER sw JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID "
                    "JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ");
  sql += InIds(aIsWorkerShopId ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  if (!NotNullText(aWorkerID).isEmpty()) {
    sql += QStringLiteral(" AND wk.F_ID = ?");
    values << aWorkerID;
  }
  if (!NotNullText(aUserID).isEmpty()) {
    sql += QStringLiteral(" AND s.F_USERID = ?");
    values << aUserID;
  }
  sql += QStringLiteral(" GROUP BY wk.F_ID, sw.F_WORKERID, 3, 4");
  std::map<TDayKey, TDaySum> sums;
  QSqlQuery q = Db().Exec(sql, values);
  while (q.next()) {
    TDaySum& s = sums[{TextAt(q, 0), day.Of(TextAt(q, 2), q.value(3).toInt() != 0)}];
    s.archiveId = TextAt(q, 1);
    s.money += MoneySumAt(q, 4);
    s.deduct += MoneySumAt(q, 5);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOWWORKERID"), 10).Text(QStringLiteral("F_WORKERID"), 10).Text(QStringLiteral("F_DATE"), 20);
  b.Money(QStringLiteral("F_MONEY")).Money(QStringLiteral("F_DEDUCT"));
  for (const auto& [key, s] : sums)
    b.Row({Variant(key.first), Variant(s.archiveId), Variant(key.second), Variant(s.money), Variant(s.deduct)});
  return b.Packet();
}

// Satisfaction marks: lines that reward a technician's service (the line
// names the technician's commission row), their count and amount, summed in
// the statement by technician and business day.
Variant srv::TWorkerRule::GetWorkerSatisfied(const QString& aStartDate, const QString& aEndDate,
                                             const QString& aStartTime, const QString& aEndTime,
                                             const QString& aShopID, const QString& aWorkerID, int,
                                             bool aIsWorkerShopId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, aStartTime, aEndTime);
  const TBusinessDay day(aStartTime, aEndTime);
  QVariantList values;
  const QString dayColumns = day.GroupColumns(Db(), QStringLiteral("co.F_CHECKOUTDATETIME"), values);
  values << DbTime(Db(), p.start) << DbTime(Db(), p.end);
  QString sql = QStringLiteral("SELECT wk.F_ID, ") + dayColumns + QStringLiteral(", ") +
                MoneySum(QStringLiteral("COALESCE(c.F_GATHERINGSUM, 0)")) +
                QStringLiteral(", COUNT(*)") + SatisfactionLines(Db()) +
                QStringLiteral("JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE c.F_SATISFYCOMSUMEWORKERID IS NOT NULL "
                               "AND co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
  sql += InIds(aIsWorkerShopId ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  if (!NotNullText(aWorkerID).isEmpty()) {
    sql += QStringLiteral(" AND wk.F_ID = ?");
    values << aWorkerID;
  }
  sql += QStringLiteral(" GROUP BY wk.F_ID, 2, 3");
  std::map<TDayKey, std::pair<Currency, int>> sums;
  QSqlQuery q = Db().Exec(sql, values);
  while (q.next()) {
    auto& s = sums[{TextAt(q, 0), day.Of(TextAt(q, 1), q.value(2).toInt() != 0)}];
    s.first += MoneySumAt(q, 3);
    s.second += q.value(4).toInt();
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOWWORKERID"), 10).Text(QStringLiteral("F_DATE"), 20);
  b.Money(QStringLiteral("F_SATISFIEDMONEY")).Integer(QStringLiteral("F_SATISFIEDTIME"));
  for (const auto& [key, s] : sums) b.Row({Variant(key.first), Variant(key.second), Variant(s.first), Variant(s.second)});
  return b.Packet();
}

namespace {

// FROM and WHERE of the technicians' shares of the lines checked out in the
// period made in the shops, of one technician (job number) when given; the
// values bound.
QString LinesFrom(TDatabase& db, const TPeriod& p, const QString& aShopId, const QString& aWorkerId,
                  QVariantList& aValues) {
  aValues << DbTime(db, p.start) << DbTime(db, p.end);
  QString sql = QStringLiteral(
      "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
      "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
      "LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
      "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID ");
  QString where = QStringLiteral("WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
                  InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(aShopId), aValues);
  if (!aWorkerId.isEmpty()) {
    where += QStringLiteral(" AND wk.F_ID = ?");
    aValues << aWorkerId;
  }
  return sql + where;
}

// The lines' order: checkout time, checkout, line, technician row.
const QString LineOrder = QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID, cw.F_ID");

}  // namespace

// The detail lines: one per technician and checked-out line, one range of
// the technicians' line table (schema reception/1047) in its key's order,
// straight from the statement into the packet. The technicians with their
// job titles and the goods with their types are read once, in place of a
// join of every line: a line of a technician not among them is left out.
Variant srv::TWorkerRule::GetWorkerDetial(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                                          const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                                          int, bool aSelectModel) {
  enum { Workers, Goods };
  // The kind of a line: the goods' cells 1-4 by its named and added marks.
  static const char* const lineKind =
      "CASE WHEN COALESCE(s.F_ISNAMED, 0) <> 0 THEN 1 ELSE 0 END + "
      "CASE WHEN COALESCE(s.F_ISADDCLOCK, 0) <> 0 THEN 2 ELSE 0 END";
  static const std::vector<TColumn> columns = {{"F_id", 'T', 30, "COALESCE(s.F_CHECKOUTID, '')"},
                                               {"F_DateTime", 'D', 0, "s.F_CHECKOUTDATETIME"},
                                               {"F_type", 'T', 100, nullptr, Goods, 0},
                                               {"F_AMOUNT", 'M', 0, "COALESCE(s.F_AMOUNT, 0)"},
                                               {"F_MONEY", 'M', 0, "COALESCE(s.F_MONEY, 0)"},
                                               {"F_DEDUCT", 'M', 0, "COALESCE(s.F_DEDUCT, 0)"},
                                               {"f_isnamed", 'T', 10, lineKind, Goods, 1},
                                               {"F_WORKERSHOPID", 'T', 10, nullptr, Workers, 0},
                                               {"F_WORKERID", 'T', 10, nullptr, Workers, 1},
                                               {"F_NAME", 'T', 20, nullptr, Workers, 2},
                                               {"F_HEADSHIPNAME", 'T', 20, nullptr, Workers, 3},
                                               {"F_WORKERSTATE", 'T', 10, nullptr, Workers, 4},
                                               {"f_shopId", 'T', 10, "COALESCE(s.F_SHOPID, '')"},
                                               {"f_clientid", 'T', 20, "COALESCE(s.F_CLIENTID, '')"},
                                               {"f_type1", 'T', 100, "COALESCE(s.F_TYPE, '')"},
                                               {"f_handworkid", 'T', 30, "COALESCE(s.F_HANDWORKID, '')"},
                                               {"f_GoodType1Name", 'T', 50, nullptr, Goods, 5}};
  // The goods' kinds of a line: unnamed, named, unnamed added, named added;
  // a line without its goods is a product's.
  static const QString goods = QStringLiteral(
      "SELECT g.F_ID, COALESCE(g.F_NAME, ''), "
      "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN '轮钟' ELSE '产品' END, "
      "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN '点钟' ELSE '产品' END, "
      "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN '轮钟' ELSE '产品' END || '+', "
      "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN '点钟' ELSE '产品' END || '+', "
      "COALESCE(t1.F_NAME, '') FROM T_GOODS g LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
      "UNION ALL SELECT NULL, '', '产品', '产品', '产品+', '产品+', ''");
  const QStringList shops = UnquotedList(NotNullText(aShopId));
  QVariantList workerValues;
  QString workers = QStringLiteral(
      "SELECT wk.F_ARCHIVESID, COALESCE(wk.F_SHOPID, ''), COALESCE(wk.F_ID, ''), COALESCE(wk.F_NAME, ''), "
      "COALESCE(h.F_NAME, ''), COALESCE(wk.F_STATE, '') FROM T_WORKER wk LEFT JOIN T_HEADSHIP h ON h.F_ID = "
      "wk.F_HEADSHIPID "
      "WHERE ");
  workers +=
      aSelectModel ? InIds(QStringLiteral("wk.F_SHOPID"), shops, workerValues) : QStringLiteral("1 = 1");
  if (const QString worker = NotNullText(aWorkerId); !worker.isEmpty()) {
    workers += QStringLiteral(" AND wk.F_ID = ?");
    workerValues << worker;
  }
  const std::vector<TLookup> lookups = {{"s.F_WORKERID", workers, workerValues, "TTTTT"},
                                        {"s.F_GOODSID", goods, {}, "TTTTTT"}};
  // The period in consecutive parts read at once, each of its moments in
  // one: from its start to the next part's (the last to the period's end).
  const TPeriod p = PeriodOf(aStartDate, aEndDate, aStartTime, aEndTime);
  std::vector<TRowsPart> parts;
  const std::vector<TDateTime> bounds = PeriodParts(p);
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    const bool last = i + 2 == bounds.size();
    TRowsPart& part = parts.emplace_back();
    part.values = {DbTime(Db(), bounds[i]), DbTime(Db(), bounds[i + 1])};
    part.fromWhere = QStringLiteral(
                         "FROM T_CONSUMEWORKERLINE s WHERE s.F_CHECKOUTDATETIME >= ? AND "
                         "s.F_CHECKOUTDATETIME ") +
                     (last ? QStringLiteral("<= ?") : QStringLiteral("< ?"));
    if (!aSelectModel)
      part.fromWhere += QStringLiteral(" AND ") + InIds(QStringLiteral("s.F_SHOPID"), shops, part.values);
    part.fromWhere +=
        QStringLiteral(" ORDER BY s.F_CHECKOUTDATETIME, s.F_CHECKOUTID, s.F_CONSUMEID, s.F_CONSUMEWORKERID");
  }
  return ReadJoinedRows(Db(), columns, lookups, parts);
}

namespace {

// The materials of the services (their composition): one row per
// technician's line and material, in the lines' order and the
// composition's; or summed per technician, service and material. Only the
// lines worked in the job titles of aHeadships (quoted ids) when given.
Variant ExpendUses(TDatabase& db, bool aCollect, const QString& aStartDate, const QString& aEndDate,
                   const QString& aStartTime, const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                   const QString& aHeadships) {
  QVariantList values;
  QString from =
      LinesFrom(db, PeriodOf(aStartDate, aEndDate, aStartTime, aEndTime), aShopId, aWorkerId, values)
          .replace(QStringLiteral("WHERE "),
                   QStringLiteral("JOIN T_GOODSDETAIL d ON d.F_GOODSID = c.F_GOODSID WHERE "));
  const QStringList headships = UnquotedList(aHeadships);
  if (!headships.isEmpty()) from += QStringLiteral(" AND ") + InIds(QStringLiteral("cw.F_HEADSHIPID"), headships, values);
  if (!aCollect) {
    static const std::vector<TColumn> columns = {
        {"f_showworkerid", 'T', 10, "COALESCE(wk.F_ID, '')"}, {"f_workerid", 'T', 10, "COALESCE(cw.F_WORKERID, '')"},
        {"F_GOODSID", 'T', 30, "COALESCE(c.F_GOODSID, '')"}, {"F_GOODSNAME", 'T', 100, "COALESCE(g.F_NAME, '')"},
        {"F_CLIENTID", 'T', 20, "COALESCE(co.F_CLIENTID, '')"}, {"F_CLIENTNAME", 'T', 50, "COALESCE(m.F_NAME, '')"},
        {"F_CHECKOUTID", 'T', 30, "COALESCE(co.F_ID, '')"}, {"F_CHECKOUTDATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
        {"F_RECEIVEID", 'T', 30, "COALESCE(r.F_ID, '')"}, {"F_CONSUMEWORKERID", 'T', 50, "COALESCE(cw.F_ID, '')"},
        {"f_startdatetime", 'D', 0, "c.F_STARTDATETIME"}, {"f_enterdatetime", 'D', 0, "c.F_ENTERDATETIME"},
        {"F_GATHERINGSUM", 'M', 0, "COALESCE(c.F_GATHERINGSUM, 0)"}, {"f_goodsdetailid", 'T', 30, "COALESCE(d.F_GOODSDetailID, '')"},
        {"F_AMOUNT", 'M', 0, "COALESCE(d.F_AMOUNT, 0) * COALESCE(c.F_AMOUNT, 0)"}};
    return ReadRows(db, columns, from + LineOrder + QStringLiteral(", d.F_AUTOID"), values);
  }
  // One row per technician, service and material, summed in the statement;
  // the names those of the technician's latest line.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT wk.F_ID, c.F_GOODSID, d.F_GOODSDetailID, wk.F_NAME, g.F_NAME, ") +
                            MoneySum(QStringLiteral("COALESCE(d.F_AMOUNT, 0) * COALESCE(c.F_AMOUNT, 0)")) +
                            QStringLiteral(", MAX(co.F_CHECKOUTDATETIME) ") + from +
                            QStringLiteral(" GROUP BY wk.F_ID, c.F_GOODSID, d.F_GOODSDetailID, wk.F_NAME, g.F_NAME ORDER BY 6"),
                        values);
  std::map<std::tuple<QString, QString, QString>, std::tuple<QString, QString, Currency>> sums;
  while (q.next()) {
    auto& s = sums[{TextAt(q, 0), TextAt(q, 1), TextAt(q, 2)}];
    std::get<0>(s) = TextAt(q, 3);
    std::get<1>(s) = TextAt(q, 4);
    std::get<2>(s) += MoneySumAt(q, 5);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("f_showworkerid"), 10).Text(QStringLiteral("f_workerid"), 10).Text(QStringLiteral("F_WORKERNAME"), 20);
  b.Text(QStringLiteral("F_GOODSID"), 30).Text(QStringLiteral("F_GOODSNAME"), 100).Text(QStringLiteral("f_goodsdetailid"), 30);
  b.Money(QStringLiteral("F_AMOUNT"));
  for (const auto& [key, s] : sums)
    b.Row({Variant(std::get<0>(key)), Variant(std::get<0>(key)), Variant(std::get<0>(s)), Variant(std::get<1>(key)),
           Variant(std::get<1>(s)), Variant(std::get<2>(key)), Variant(std::get<2>(s))});
  return b.Packet();
}

}  // namespace

// The materials each technician's checked-out services used, by the
// services' composition: of the lines worked in the technicians' job
// titles (aMinstrHeadShipIDs, quoted) when the list is given.
Variant srv::TWorkerRule::GetWorkerExpendGoods(const QString& aStartDate, const QString& aEndDate,
                                               const QString& aStartTime, const QString& aEndTime,
                                               const QString& aShopId, const QString& aWorkerId,
                                               const QString& aMinstrHeadShipIDs) {
  return ExpendUses(Db(), false, aStartDate, aEndDate, aStartTime, aEndTime, NotNullText(aShopId), NotNullText(aWorkerId),
                    NotNullText(aMinstrHeadShipIDs));
}

Variant srv::TWorkerRule::GetWorkerExpendGoodsCollect(const QString& aStartDate, const QString& aEndDate,
                                                      const QString& aStartTime, const QString& aEndTime,
                                                      const QString& aShopId, const QString& aWorkerId,
                                                      const QString& aMinstrHeadShipIDs) {
  return ExpendUses(Db(), true, aStartDate, aEndDate, aStartTime, aEndTime, NotNullText(aShopId), NotNullText(aWorkerId),
                    NotNullText(aMinstrHeadShipIDs));
}

namespace {

const std::vector<TColumn>& ConsumeWorkerColumns() {
  static const std::vector<TColumn> columns = {
      {"F_DATETIME", 'D', 0, "COALESCE(co.F_CHECKOUTDATETIME, c.F_STARTDATETIME, c.F_ENTERDATETIME, r.F_DATETIME)"}, {"F_WORKERID", 'T', 10, "cw.F_WORKERID"},
      {"F_CONSUMEID", 'T', 50, "c.F_ID"}, {"F_NAME", 'T', 20, "wk.F_NAME"}, {"F_HEADSHIPNAME", 'T', 20, "h.F_NAME"},
      {"F_MONEYFACTOR", 'M', 0, "cw.F_MONEYFACTOR"}, {"F_DEDUCTFACTOR", 'M', 0, "cw.F_DEDUCTFACTOR"},
      {"F_DEDUCTTYPE", 'T', 10, "cw.F_DEDUCTTYPE"}, {"F_ISNAMED", 'I', 0, "cw.F_ISNAMED"},
      {"F_DEDUCT", 'M', 0, "cw.F_DEDUCT"}, {"F_MONEY", 'M', 0, "cw.F_MONEY"}, {"F_WORKERSTATE", 'T', 10, "wk.F_STATE"},
      {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"}, {"F_USERID", 'T', 50, "COALESCE(co.F_USERID, c.F_USERID)"}, {"F_SHOPID", 'T', 10, "COALESCE(co.F_SHOPID, r.F_SHOPID)"},
      {"F_WORKERSHOPID", 'T', 10, "wk.F_SHOPID"}, {"F_RECEIVEID", 'T', 50, "r.F_ID"}, {"F_CHECKOUTID", 'T', 30, "co.F_ID"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_GOODNAME", 'T', 100, "g.F_NAME"},
      {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"}, {"F_CLIENTID", 'T', 20, "co.F_CLIENTID"},
      {"F_TYPE", 'T', 10, "co.F_TYPE"}, {"F_HANDBRANDID", 'T', 20, "r.F_HANDBRANDID"}, {"F_ROOMID", 'T', 10, "r.F_ROOMID"},
      {"f_backdatetime", 'D', 0, "cw.F_BACKDATETIME"}, {"f_outdatetime", 'D', 0, "cw.F_OUTDATETIME"},
      {"F_HANDWORKID", 'T', 50, "co.F_HANDWORKID"}, {"F_CONSUMEWORKERHEADSHIPNAME", 'T', 20, "ch.F_NAME"},
      {"F_ISSATISFIED", 'I', 0,
       "CASE WHEN sl.F_ID IS NOT NULL OR ws.F_CONSUMEWORKERID IS NOT NULL THEN 1 ELSE 0 END"},
      {"F_ISADDCLOCK", 'I', 0, "cw.F_ISADDCLOCK"}, {"F_CONSUMEWORKERID", 'T', 50, "cw.F_ID"},
      {"F_SATISFIEDMONEY", 'M', 0,
       "CASE WHEN ws.F_CONSUMEWORKERID IS NOT NULL THEN ws.F_MONEY ELSE sl.F_MONEY END"},
      {"F_ENTERDATETIME", 'D', 0, "c.F_ENTERDATETIME"}, {"F_SHOWWORKERID", 'T', 10, "wk.F_ID"},
      {"F_MINISTERID", 'T', 10, "c.F_MINISTERID"}, {"f_startdatetime", 'D', 0, "c.F_STARTDATETIME"},
      {"f_enddatetime", 'D', 0, "c.F_ENDDATETIME"}, {"F_ISOVERTIME", 'I', 0, "g.F_ISOVERTIME"},
      {"F_GOODSSHOWID", 'T', 30, "g.F_ShowID"}, {"F_HANDBRANDSHOWID", 'T', 10, "hb.F_SHOWID"},
      {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"}};
  return columns;
}

// The staff journal's statement of aSelectList over its rows, its values
// bound; with aLookups the tables of the rows' names and numbers, each
// joined on its primary key (so the rows are the same without them).
QString ConsumeWorkerStatement(TDatabase& db, const QString& aSelectList, const QString& aStartDate, const QString& aEndDate,
                               const QString& aShopID, const QString& aUserID, bool aLookups, QVariantList& values,
                               bool aOpenOnly = false) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString user = NotNullText(aUserID);
  const QString joins =
      QStringLiteral("JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID ") +
      (aLookups ? QStringLiteral(
                      "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
                      "LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID LEFT JOIN T_HEADSHIP ch ON ch.F_ID = cw.F_HEADSHIPID "
                      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID "
                      "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID ")
                : QString()) +
      QStringLiteral("LEFT JOIN T_WORKERSATISFIED ws ON ws.F_CONSUMEWORKERID = cw.F_ID "
                     // The satisfaction items summed per technician row they
                     // name (the few lines that name one, through their index).
                     "LEFT JOIN (SELECT F_SATISFYCOMSUMEWORKERID AS F_ID, SUM(F_GATHERINGSUM) AS F_MONEY FROM T_CONSUME "
                     "WHERE F_SATISFYCOMSUMEWORKERID IS NOT NULL AND F_SATISFYCOMSUMEWORKERID <> '' "
                     "GROUP BY F_SATISFYCOMSUMEWORKERID) sl ON sl.F_ID = cw.F_ID ");
  // The shops and the operator of one branch, their values bound.
  const auto shopAndUser = [&] {
    QString sql = QStringLiteral(" AND ") + InIds(QStringLiteral("COALESCE(co.F_SHOPID, r.F_SHOPID)"), shops, values);
    if (!user.isEmpty()) {
      sql += QStringLiteral(" AND COALESCE(co.F_USERID, c.F_USERID) = ?");
      values << user;
    }
    return sql;
  };
  // Checked-out bills by their checkout time (the time index), then the
  // others by the time of the line.
  const QString select = QStringLiteral("SELECT ") + aSelectList;
  QString sql;
  if (!aOpenOnly) {
    values << DbTime(db, p.start) << DbTime(db, p.end);
    sql = select + QStringLiteral(" FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID ") + joins +
          QStringLiteral("WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ?") + shopAndUser() +
          QStringLiteral(" UNION ALL ");
  }
  values << DbTime(db, p.start) << DbTime(db, p.end);
  sql += select +
         QStringLiteral(" FROM T_RECEIVE r LEFT JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID ") + joins +
         QStringLiteral("WHERE co.F_CHECKOUTDATETIME IS NULL AND COALESCE(c.F_STARTDATETIME, c.F_ENTERDATETIME, "
                        "r.F_DATETIME) >= ? AND COALESCE(c.F_STARTDATETIME, c.F_ENTERDATETIME, r.F_DATETIME) <= ?") +
         shopAndUser();
  return sql;
}

}  // namespace

// The technician lines of checked-out and open bills of the period (by
// checkout time, else the line's time) in the shops, of one operator when
// aUserID is given: the staff performance journal and the satisfaction-card
// browser. F_ISSATISFIED is 1 when a satisfaction commission or item names the
// technician's row; F_SATISFIEDMONEY is that commission, else the items' takings.
Variant srv::TWorkerRule::GetConsumeWorker(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                           const QString& aUserID) {
  QVariantList values;
  // The period's moment, the checkout, the line and the technician's row.
  const QString sql = ConsumeWorkerStatement(Db(), SelectList(ConsumeWorkerColumns()), aStartDate, aEndDate, aShopID,
                                             aUserID, true, values) +
                      QStringLiteral(" ORDER BY 1, 18, 3, 32");
  return ReadStatement(Db(), ConsumeWorkerColumns(), sql, values);
}

// The staff journal's footer over the rows of GetConsumeWorker: their count
// and the sums of the commission, takings, items' takings, satisfaction
// money and amount columns. The checked-out bills' rows from the day sums
// (their whole days) and the lines of the period's ends, their satisfaction
// money from the few rows a mark or an item names, the open bills' rows
// from the lines; one statement, one snapshot.
Variant srv::TWorkerRule::GetConsumeWorkerSums(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                               const QString& aUserID) {
  static const TDaySums staffSums{"T_STAFFLINESUM", "V_STAFFLINESHARE",
                                  "F_SHOPID, F_USERID, F_DEDUCT, F_MONEY, F_GATHERINGSUM, F_AMOUNT"};
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString user = NotNullText(aUserID);
  QVariantList values;
  const auto shopAndUser = [&](const QString& aShop, const QString& aUser) {
    QString sql = InIds(aShop, shops, values);
    if (!user.isEmpty()) {
      sql += QStringLiteral(" AND ") + aUser + QStringLiteral(" = ?");
      values << user;
    }
    return sql;
  };
  QString sql = QStringLiteral("SELECT SUM(x.F_ROWS), SUM(x.F_DEDUCT), SUM(x.F_MONEY), SUM(x.F_GATHERINGSUM), "
                               "SUM(x.F_SATISFIEDMONEY), SUM(x.F_AMOUNT) FROM (SELECT SUM(s.F_ROWS) AS F_ROWS, "
                               "SUM(s.F_DEDUCT) AS F_DEDUCT, SUM(s.F_MONEY) AS F_MONEY, SUM(s.F_GATHERINGSUM) AS "
                               "F_GATHERINGSUM, 0 AS F_SATISFIEDMONEY, SUM(s.F_AMOUNT) AS F_AMOUNT FROM ") +
                DayShares(Db(), staffSums, p, nullptr, values);
  sql += QStringLiteral(" WHERE ") + shopAndUser(QStringLiteral("s.F_SHOPID"), QStringLiteral("s.F_USERID"));
  // The technician rows a satisfaction mark or item names, checked out in
  // the period; SQLite joins a CROSS JOIN in the order written.
  const QString join = Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite ? QStringLiteral(" CROSS JOIN ")
                                                                                : QStringLiteral(" JOIN ");
  values << DbTime(Db(), p.start) << DbTime(Db(), p.end);
  sql += QStringLiteral(
             " UNION ALL SELECT 0, 0, 0, 0, SUM(ROUND((CASE WHEN ws.F_CONSUMEWORKERID IS NOT NULL THEN ws.F_MONEY "
             "ELSE sl.F_MONEY END) * 10000)), 0 FROM (SELECT F_CONSUMEWORKERID AS F_ID FROM T_WORKERSATISFIED UNION "
             "SELECT F_SATISFYCOMSUMEWORKERID FROM T_CONSUME WHERE F_SATISFYCOMSUMEWORKERID IS NOT NULL AND "
             "F_SATISFYCOMSUMEWORKERID <> '') m") +
         join + QStringLiteral("T_CONSUMEWORKER cw ON cw.F_ID = m.F_ID") + join +
         QStringLiteral("T_CONSUME c ON c.F_ID = cw.F_CONSUMEID") + join +
         QStringLiteral("T_RECEIVE r ON r.F_ID = c.F_RECEIVEID") + join +
         QStringLiteral(
             "T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID LEFT JOIN T_WORKERSATISFIED ws ON ws.F_CONSUMEWORKERID = cw.F_ID "
             "LEFT JOIN (SELECT F_SATISFYCOMSUMEWORKERID AS F_ID, SUM(F_GATHERINGSUM) AS F_MONEY FROM T_CONSUME "
             "WHERE F_SATISFYCOMSUMEWORKERID IS NOT NULL AND F_SATISFYCOMSUMEWORKERID <> '' "
             "GROUP BY F_SATISFYCOMSUMEWORKERID) sl ON sl.F_ID = cw.F_ID "
             "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
         shopAndUser(QStringLiteral("COALESCE(co.F_SHOPID, r.F_SHOPID)"), QStringLiteral("COALESCE(co.F_USERID, c.F_USERID)"));
  const QString open = ConsumeWorkerStatement(
      Db(),
      QStringLiteral("ROUND(cw.F_DEDUCT * 10000) AS F_DEDUCT, ROUND(cw.F_MONEY * 10000) AS F_MONEY, "
                     "ROUND(c.F_GATHERINGSUM * 10000) AS F_GATHERINGSUM, ROUND((CASE WHEN ws.F_CONSUMEWORKERID IS NOT NULL "
                     "THEN ws.F_MONEY ELSE sl.F_MONEY END) * 10000) AS F_SATISFIEDMONEY, ROUND(c.F_AMOUNT * 10000) AS F_AMOUNT"),
      aStartDate, aEndDate, aShopID, aUserID, false, values, true);
  sql += QStringLiteral(" UNION ALL SELECT COUNT(*), SUM(o.F_DEDUCT), SUM(o.F_MONEY), SUM(o.F_GATHERINGSUM), "
                        "SUM(o.F_SATISFIEDMONEY), SUM(o.F_AMOUNT) FROM (") +
         open + QStringLiteral(") o) x");
  QSqlQuery q = Db().Exec(sql, values);
  return FooterSums(q, {"F_DEDUCT", "F_MONEY", "F_GATHERINGSUM", "F_SATISFIEDMONEY", "F_AMOUNT"});
}

// The server side of the team PK rules: item score rules by clock kind,
// recharge score rules by card type, and the editor's items (one row per
// item and job title with its commission).
#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/server_now.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/goods_rule.h"
#include "srv/staff/pk_score_rule.h"

Variant srv::TPKScoreRule::GetGoodsScoreByShopID(const QString& aShopID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GOODSSCORERULE WHERE {shop:F_SHOPID} ORDER BY F_ID"),
                   QStringLiteral("T_GOODSSCORERULE"), aShopID, {});
}

Variant srv::TPKScoreRule::GetGoodsScoreByID(const QString& aID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GOODSSCORERULE WHERE F_ID = ?"), QStringLiteral("T_GOODSSCORERULE"),
                   QString(), {Variant(aID)});
}

const TDeltaTables GoodsScoreSaveDeltaTables({u"TPKScoreRule.SaveGoodsScore"}, {u"T_GOODSSCORERULE"});

void srv::TPKScoreRule::SaveGoodsScore(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_GOODSSCORERULE"), TDataPacket::Parse(aDelta.toBytes())); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TPKScoreRule::DeleteGoodsScoreByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  if (ChangedRows(Db(), QStringLiteral("DELETE FROM T_GOODSSCORERULE WHERE F_ID = ?"), {aID}) > 0) return true;
  oMessage = QStringLiteral(u"积分规则不存在!");
  return false;
}

Variant srv::TPKScoreRule::GetSupplementScoreByShopID(const QString& aShopID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_SUPPLEMENTSCORERULE WHERE {shop:F_SHOPID} ORDER BY F_ID"),
                   QStringLiteral("T_SUPPLEMENTSCORERULE"), aShopID, {});
}

const TDeltaTables SupplementScoreSaveDeltaTables({u"TPKScoreRule.SaveSupplementScore"}, {u"T_SUPPLEMENTSCORERULE"});

// One recharge rule per shop and card type.
void srv::TPKScoreRule::SaveSupplementScore(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    Packets().ApplyDelta(QStringLiteral("T_SUPPLEMENTSCORERULE"), TDataPacket::Parse(aDelta.toBytes()));
    QSqlQuery twice = Db().Exec(QStringLiteral("SELECT F_SHOPID, F_CardTypeID FROM T_SUPPLEMENTSCORERULE "
                                               "GROUP BY F_SHOPID, F_CardTypeID HAVING COUNT(*) > 1"),
                                QVariantList{});
    if (twice.next())
      throw ESaveRefusal(1, QStringLiteral(u"店号:%1 卡类型:%2 已经存在不能重复添加！")
                                .arg(twice.value(0).toString(), twice.value(1).toString()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TPKScoreRule::DeleteSupplementScoreByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  if (ChangedRows(Db(), QStringLiteral("DELETE FROM T_SUPPLEMENTSCORERULE WHERE F_ID = ?"), {aID}) > 0) return true;
  oMessage = QStringLiteral(u"积分规则不存在!");
  return false;
}

bool srv::TPKScoreRule::CheckExist(const QString& aShopId, const QString& aCardTypeID) {
  return PlainCount(Packets(),
                    QStringLiteral("SELECT COUNT(*) FROM T_SUPPLEMENTSCORERULE WHERE COALESCE(F_SHOPID, '') = ? AND F_CardTypeID = ?"),
                    QString(), {Variant(aShopId), Variant(aCardTypeID)}) > 0;
}

// The items sold in the shop, one row per item and job title with its
// commission.
Variant srv::TGoodsRule::GetVGoodsHeadShipDeductByIsSale(const QString& aShopID) {
  return PlainRead(
      Packets(),
      QStringLiteral("SELECT g.F_ID, g.F_NAME, d.F_HEADSHIPID, h.F_NAME AS F_HeadShipNAME, d.F_DEDUCT, d.F_DEDUCTTYPE, "
                     "h.F_TYPE AS F_HeadShipType, t1.F_ISSALE, g.F_SHOPID FROM T_GOODSDEDUCTDETAIL d "
                     "JOIN T_GOODS g ON g.F_ID = d.F_GOODSID LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID "
                     "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                     "WHERE t1.F_ISSALE = 1 AND g.F_AVAILABLE = 1 AND {goods:g.F_ID} ORDER BY g.F_ShowID, g.F_ID, d.F_AUTOID"),
      QString(), aShopID, {});
}

// ---- Scoring ----
//
// The events of a period: each line technician of a checked-out line whose
// item has a rule of the shop for the line's clock kind ("加钟" for an added
// clock, "点钟" when named, else "排钟"; "加班" rules for overtime items),
// scored rule × the line's amount; and each worker a recharge records whose
// card type (the recharge's, else its card's) has a rule, scored the rule. An event carries the worker's team.

namespace {

using namespace report_rows;

struct TPkEvent {
  TDateTime at;
  QString archives, number, name, team, teamName, type, content, shop;
  Currency score;
  // The order the events' statements gave them, after team and moment:
  // the checkout moment's text, the line technician's and the rule's keys.
  QString atText, workerLine, rule;
};

TDateTime PkMoment(const QString& aText, bool aEnd) {
  TDateTime d;
  if (!TDateTime::TryStrToDateTime(aText.trimmed(), &d)) return aEnd ? TDateTime(2958465.0) : TDateTime(0.0);
  return d;
}

// The period's bounds and shops, bound in the order of PkLinesFrom and
// PkRechargesFrom.
struct TPkPeriod {
  QVariant start, end;
  QStringList shops;
  TPkPeriod(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID)
      : start(DbTime(db, PkMoment(aStart, false))), end(DbTime(db, PkMoment(aEnd, true))),
        shops(UnquotedList(NotNullText(aShopID))) {}
};

// A line technician scores once per rule of his line's item and clock kind
// ("加钟" for an added clock, "点钟" when named, else "排钟"; "加班" rules for
// overtime items). Each joined row is one (line technician, rule) pair: the
// technician, team and item are looked up by their keys.
QString PkLinesFrom(const TPkPeriod& aPeriod, QVariantList& aValues) {
  aValues << aPeriod.start << aPeriod.end;
  return QStringLiteral(
             " FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
             "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
             "LEFT JOIN T_TEAM tm ON tm.F_ID = wk.F_TEAMID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
             "JOIN T_GOODSSCORERULE sr ON sr.F_GoodsID = c.F_GOODSID AND COALESCE(sr.F_SHOPID, co.F_SHOPID) = co.F_SHOPID "
             "AND (sr.F_ClockType = CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN '加钟' "
             "WHEN COALESCE(cw.F_ISNAMED, 0) <> 0 THEN '点钟' ELSE '排钟' END "
             "OR (sr.F_ClockType = '加班' AND COALESCE(g.F_ISOVERTIME, 0) <> 0)) "
             "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME < ? AND ") +
         InIds(QStringLiteral("co.F_SHOPID"), aPeriod.shops, aValues);
}

// Each worker a recharge records scores when the card type (the recharge's,
// else its card's) has a rule.
QString PkRechargesFrom(const TPkPeriod& aPeriod, QVariantList& aValues) {
  aValues << aPeriod.start << aPeriod.end;
  return QStringLiteral(
             " FROM T_SUPPLEMENT s JOIN T_SUPPLEMENTWORKER sw ON sw.F_SUPPLEMENTID = s.F_ID "
             "JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID LEFT JOIN T_TEAM tm ON tm.F_ID = wk.F_TEAMID "
             "LEFT JOIN T_CLIENT cl ON cl.F_ID = s.F_CLIENTID "
             "LEFT JOIN T_CARDTYPE ct ON ct.F_ID = COALESCE(NULLIF(s.F_CARDTYPEID, ''), cl.F_CARDTYPEID) "
             "JOIN T_SUPPLEMENTSCORERULE ssr ON ssr.F_CardTypeID = ct.F_ID "
             "AND COALESCE(ssr.F_SHOPID, s.F_SHOPID) = s.F_SHOPID "
             "WHERE s.F_DATETIME >= ? AND s.F_DATETIME < ? AND ") +
         InIds(QStringLiteral("s.F_SHOPID"), aPeriod.shops, aValues);
}

// The events grouped by team (newest first in a team), so the list's
// shading changes where the team does; ties keep the statements' order.
std::vector<TPkEvent> PkEvents(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID) {
  std::vector<TPkEvent> out;
  const TPkPeriod period(db, aStart, aEnd, aShopID);
  {
    // One row per (line technician, rule): no grouping, the order comes
    // from the sort below.
    QVariantList values;
    const QString from = PkLinesFrom(period, values);
    QSqlQuery q = db.Exec(QStringLiteral("SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, tm.F_NAME, "
                                         "sr.F_ClockType, g.F_NAME, co.F_SHOPID, ROUND(sr.F_Score * COALESCE(c.F_AMOUNT, 1) * 10000), "
                                         "cw.F_ID, sr.F_ID") +
                              from,
                          values);
    while (q.next()) {
      const QVariant at = q.value(0);
      out.push_back({db.FromDb(at, TColumnKind::DateTime).toDateTime(), TextAt(q, 1), TextAt(q, 2), TextAt(q, 3), TextAt(q, 4),
                     TextAt(q, 5), TextAt(q, 6), TextAt(q, 7), TextAt(q, 8), MoneySumAt(q, 9), TextOf(at), TextAt(q, 10),
                     TextAt(q, 11)});
    }
  }
  const size_t lines = out.size();
  {
    // A worker recorded twice on one recharge scores once, with the sum.
    // Grouped by the worker row's recharge key (the recharge's own): by
    // s.F_ID the planner walked every recharge in key order.
    QVariantList values;
    const QString from = PkRechargesFrom(period, values);
    QSqlQuery q = db.Exec(QStringLiteral("SELECT s.F_DATETIME, sw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, tm.F_NAME, ct.F_NAME, "
                                         "s.F_SHOPID, ") +
                              MoneySum(QStringLiteral("ssr.F_Score")) + from +
                              QStringLiteral(" GROUP BY sw.F_SUPPLEMENTID, s.F_DATETIME, sw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, "
                                             "tm.F_NAME, ct.F_NAME, s.F_SHOPID"),
                          values);
    while (q.next())
      out.push_back({db.FromDb(q.value(0), TColumnKind::DateTime).toDateTime(), TextAt(q, 1), TextAt(q, 2), TextAt(q, 3),
                     TextAt(q, 4), TextAt(q, 5), QStringLiteral(u"充值"), TextAt(q, 6), TextAt(q, 7), MoneySumAt(q, 8), {}, {}, {}});
  }
  // Sorted by index: team (by its rank among the names), newest first, the
  // lines before the recharges, and lines of one moment in the order of
  // their keys.
  std::map<QString, int> teamRank;
  for (const TPkEvent& e : out) teamRank.emplace(e.teamName, 0);
  int rank = 0;
  for (auto& [name, r] : teamRank) r = rank++;
  struct TKey {
    int team;
    int64_t at;
  };
  std::vector<TKey> keys;
  keys.reserve(out.size());
  for (const TPkEvent& e : out) keys.push_back({teamRank[e.teamName], e.at.toMilliseconds()});
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    if (keys[x].team != keys[y].team) return keys[x].team < keys[y].team;
    if (keys[x].at != keys[y].at) return keys[x].at > keys[y].at;
    const TPkEvent &a = out[x], &b = out[y];
    if ((x < lines) != (y < lines)) return x < lines;
    if (x >= lines) return false;
    if (a.atText != b.atText) return a.atText < b.atText;
    if (a.workerLine != b.workerLine) return a.workerLine < b.workerLine;
    return a.rule < b.rule;
  });
  std::vector<TPkEvent> sorted;
  sorted.reserve(out.size());
  for (size_t i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

}  // namespace

// The events, grouped by team (newest first in a team), so the list's
// shading changes where the team does.
Variant srv::TPKScoreRule::GetPKScoreDetailData(const QString& aStartDateTime, const QString& aEndDateTime,
                                                const QString& aShopID) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_WorkerSHowID"), 20).Text(QStringLiteral("F_WorkerID"), 20).Text(QStringLiteral("F_WorkerName"), 50);
  b.Text(QStringLiteral("F_TeamID"), 10).Text(QStringLiteral("F_TeamName"), 30).Text(QStringLiteral("F_Type"), 30);
  b.Text(QStringLiteral("F_Content"), 500).Text(QStringLiteral("F_ShopID"), 10).DateTime(QStringLiteral("F_DateTime"));
  b.Money(QStringLiteral("F_Score"));
  for (TPkEvent& e : PkEvents(Db(), aStartDateTime, aEndDateTime, aShopID))
    b.Row({Variant(std::move(e.number)), Variant(std::move(e.archives)), Variant(std::move(e.name)), Variant(std::move(e.team)),
           Variant(std::move(e.teamName)), Variant(std::move(e.type)), Variant(std::move(e.content)), Variant(std::move(e.shop)),
           Variant(e.at), Variant(e.score)});
  return b.Packet();
}

// Each team's total of the window (events without a team left out), summed
// by the database: a line's event is its rounded score, a recharge's the
// sum of its rounded scores, so the totals are the events' sums.
Variant srv::TPKScoreRule::GetScoreToTeamPkTable(const QString& aStartDateTime, const QString& aEndDateTime,
                                                 const QString& aShopID) {
  std::map<std::pair<QString, QString>, Currency> totals;  // shop, team
  const TPkPeriod period(Db(), aStartDateTime, aEndDateTime, aShopID);
  const auto add = [&](const QString& aSelect, const QString& aShop, const QString& aFrom, const QVariantList& aValues) {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT %1, wk.F_TEAMID, %2").arg(aShop, aSelect) + aFrom +
                                QStringLiteral(" GROUP BY %1, wk.F_TEAMID").arg(aShop),
                            aValues);
    while (q.next())
      if (const QString team = TextAt(q, 1); !team.isEmpty()) totals[{TextAt(q, 0), team}] += MoneySumAt(q, 2);
  };
  {
    QVariantList values;
    const QString from = PkLinesFrom(period, values);
    add(MoneySum(QStringLiteral("sr.F_Score * COALESCE(c.F_AMOUNT, 1)")), QStringLiteral("co.F_SHOPID"), from, values);
  }
  {
    QVariantList values;
    const QString from = PkRechargesFrom(period, values);
    add(MoneySum(QStringLiteral("ssr.F_Score")), QStringLiteral("s.F_SHOPID"), from, values);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ShopID"), 10).Text(QStringLiteral("F_TEAMID"), 10).Money(QStringLiteral("F_TotalScore"));
  for (const auto& [key, total] : totals) b.Row({Variant(key.first), Variant(key.second), Variant(total)});
  return b.Packet();
}

namespace {

// The stored daily rows of the shops whose date lies in the period's days.
QString PkDailyWhere(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID, QVariantList& aValues) {
  aValues << DbTime(db, PkMoment(aStart, false).DatePart()) << DbTime(db, PkMoment(aEnd, true).DatePart());
  return QStringLiteral("F_Date >= ? AND F_Date <= ? AND ") +
         InIds(QStringLiteral("F_ShopID"), UnquotedList(NotNullText(aShopID)), aValues);
}

}  // namespace

// The teams' totals of the stored daily rows, highest first (ties by name).
Variant srv::TPKScoreRule::GetTeamTotalScore(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID) {
  QVariantList values;
  const QString where = PkDailyWhere(Db(), aStartDateTime, aEndDateTime, aShopID, values);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT MAX(F_TEAMNAME), ") + MoneySum(QStringLiteral("F_TotalScore")) +
                              QStringLiteral(" FROM T_TEAMDAILYSCORE WHERE ") + where +
                              QStringLiteral(" GROUP BY F_TEAMID ORDER BY 2 DESC, 1"),
                          values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_TeamName"), 30).Money(QStringLiteral("F_SumScore")).DateTime(QStringLiteral("f_datetime"));
  const TDateTime today = ServerNow().DatePart();
  while (q.next()) b.Row({Variant(TextAt(q, 0)), Variant(MoneySumAt(q, 1)), Variant(today)});
  return b.Packet();
}

Variant srv::TPKScoreRule::GetPKDailyScoreData(const QString& aStartDateTime, const QString& aEndDateTime,
                                               const QString& aShopID) {
  QVariantList values;
  const QString where = PkDailyWhere(Db(), aStartDateTime, aEndDateTime, aShopID, values);
  return Packets().Query(QStringLiteral("SELECT F_TEAMID, F_TEAMNAME AS F_TeamName, F_Date AS F_DATE, F_TotalScore AS F_ToTalSCORE "
                                        "FROM T_TEAMDAILYSCORE WHERE ") +
                             where + QStringLiteral(" ORDER BY F_Date, F_TEAMID"),
                         [&] {
                           std::vector<Variant> v;
                           for (const QVariant& x : values) v.push_back(Variant::fromQVariant(x));
                           return v;
                         }());
}

const TDeltaTables TeamDailyScoreSaveDeltaTables({u"TPKScoreRule.SaveTeamDailyScore"}, {u"T_TEAMDAILYSCORE"});

// The period's daily rows of the shops are replaced by the delta's, in one
// transaction: a recalculation never doubles.
void srv::TPKScoreRule::SaveTeamDailyScore(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                           const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    QVariantList values;
    const QString where = PkDailyWhere(Db(), aStartDateTime, aEndDateTime, aShopID, values);
    Db().Exec(QStringLiteral("DELETE FROM T_TEAMDAILYSCORE WHERE ") + where, values);
    Packets().ApplyDelta(QStringLiteral("T_TEAMDAILYSCORE"), TDataPacket::Parse(aDelta.toBytes()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The server side of the team PK rules: item score rules by clock kind,
// recharge score rules by card type.
#include <QSqlQuery>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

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
// aNames: with the technician (wk), his team (tm) and the item (g); without
// them the rows are the (line technician, rule) pairs alone, the names
// looked up by the caller.
QString PkLinesFrom(const TPkPeriod& aPeriod, QVariantList& aValues, bool aNames = true) {
  aValues << aPeriod.start << aPeriod.end;
  return QStringLiteral(
             " FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
             "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID ") +
         (aNames ? QStringLiteral("JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
                                  "LEFT JOIN T_TEAM tm ON tm.F_ID = wk.F_TEAMID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID ")
                 : QString()) +
         QStringLiteral(
             "JOIN T_GOODSSCORERULE sr ON sr.F_GoodsID = c.F_GOODSID AND COALESCE(sr.F_SHOPID, co.F_SHOPID) = co.F_SHOPID "
             "AND (sr.F_ClockType = CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN '加钟' "
             "WHEN COALESCE(cw.F_ISNAMED, 0) <> 0 THEN '点钟' ELSE '排钟' END OR (sr.F_ClockType = '加班' AND ") +
         (aNames ? QStringLiteral("COALESCE(g.F_ISOVERTIME, 0) <> 0")
                 : QStringLiteral("c.F_GOODSID IN (SELECT F_ID FROM T_GOODS WHERE COALESCE(F_ISOVERTIME, 0) <> 0)")) +
         QStringLiteral(")) WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME < ? AND ") +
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

// The recharges' events: moment, worker's archive, number, name, team, team
// name, card type, shop, score. A worker recorded twice on one recharge
// scores once, with the sum. Grouped by the worker row's recharge key (the
// recharge's own): by s.F_ID the planner walked every recharge in key order.
QSqlQuery PkRechargeEvents(TDatabase& db, const TPkPeriod& aPeriod) {
  QVariantList values;
  const QString from = PkRechargesFrom(aPeriod, values);
  return db.Exec(QStringLiteral("SELECT s.F_DATETIME, sw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, tm.F_NAME, ct.F_NAME, "
                                "s.F_SHOPID, ") +
                     MoneySum(QStringLiteral("ssr.F_Score")) + from +
                     QStringLiteral(" GROUP BY sw.F_SUPPLEMENTID, s.F_DATETIME, sw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, "
                                    "tm.F_NAME, ct.F_NAME, s.F_SHOPID"),
                 values);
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
    QSqlQuery q = PkRechargeEvents(db, period);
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

// The event packet's fields.
void PkEventFields(TPacketBuilder& b) {
  b.Text(QStringLiteral("F_WorkerSHowID"), 20).Text(QStringLiteral("F_WorkerID"), 20).Text(QStringLiteral("F_WorkerName"), 50);
  b.Text(QStringLiteral("F_TeamID"), 10).Text(QStringLiteral("F_TeamName"), 30).Text(QStringLiteral("F_Type"), 30);
  b.Text(QStringLiteral("F_Content"), 500).Text(QStringLiteral("F_ShopID"), 10).DateTime(QStringLiteral("F_DateTime"));
  b.Money(QStringLiteral("F_Score"));
}

// Texts as UTF-8 bytes in hash keys, looked up by the statement's bytes.
struct TBytesHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
template <typename T>
using TByBytes = std::unordered_map<std::string, T, TBytesHash, std::equal_to<>>;

std::string_view BytesAt(sqlite3_stmt* st, int i) {
  const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return s ? std::string_view(s, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
}

// QString's order (UTF-16 code units) of two UTF-8 texts: the bytes' order
// unless a code point from U+E000 up takes part.
bool Utf16Less(const std::string& a, const std::string& b) {
  const auto high = [](const std::string& s) {
    for (const char c : s)
      if (uchar(c) >= 0xEE) return true;
    return false;
  };
  if (high(a) || high(b)) return QString::fromUtf8(a.data(), qsizetype(a.size())) < QString::fromUtf8(b.data(), qsizetype(b.size()));
  return a < b;
}

// A technician as the events show him, each text written as the packet
// writes it.
struct TPkWorker {
  std::string archives, number, name, team;
  QString teamName;
  std::string teamNameJson;
  int rank = 0;
};

// SQLite: the technicians, teams and items read once and looked up by key,
// the lines' (technician, rule) pairs stepped straight from the statement,
// the packet written from the sorted events. The same events, order and
// values as PkEvents.
Variant PkEventsPacketSqlite(TDatabase& db, const TPkPeriod& aPeriod) {
  using packet_codec::TextJson;
  TByBytes<TPkWorker> workers;
  {
    std::map<QString, QString> teams;
    QSqlQuery t = db.Exec(QStringLiteral("SELECT F_ID, F_NAME FROM T_TEAM"), {});
    while (t.next()) teams[TextAt(t, 0)] = TextAt(t, 1);
    QSqlQuery w = db.Exec(QStringLiteral("SELECT F_ARCHIVESID, F_ID, F_NAME, F_TEAMID FROM T_WORKER"), {});
    while (w.next()) {
      TPkWorker k;
      const QString archives = TextAt(w, 0), team = TextAt(w, 3);
      if (archives.isNull()) continue;
      k.archives = TextJson(archives);
      k.number = TextJson(TextAt(w, 1));
      k.name = TextJson(TextAt(w, 2));
      k.team = TextJson(team);
      if (const auto found = teams.find(team); !team.isNull() && found != teams.end()) k.teamName = found->second;
      k.teamNameJson = TextJson(k.teamName);
      workers.emplace(archives.toStdString(), std::move(k));
    }
  }
  TByBytes<std::string> goods;  // name
  {
    QSqlQuery g = db.Exec(QStringLiteral("SELECT F_ID, F_NAME FROM T_GOODS"), {});
    while (g.next()) goods.emplace(TextAt(g, 0).toStdString(), TextJson(TextAt(g, 1)));
  }
  // Texts of few values (clock kinds, shops), written once each.
  TByBytes<std::string> texts;
  // A column's type is asked before its bytes (a read may convert it).
  const auto textOf = [&](sqlite3_stmt* st, int i) -> const std::string& {
    const bool null = sqlite3_column_type(st, i) == SQLITE_NULL;
    const std::string_view bytes = BytesAt(st, i);
    if (auto found = texts.find(null ? std::string_view("\0", 1) : bytes); found != texts.end()) return found->second;
    std::string key = null ? std::string("\0", 1) : std::string(bytes);  // before the UTF-16 read frees the bytes
    QString text;
    if (!null)
      text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(st, i)), sqlite3_column_bytes16(st, i) / 2);
    return texts.emplace(std::move(key), TextJson(text)).first->second;
  };
  const auto momentOf = [&](sqlite3_stmt* st, int i) {
    const int type = sqlite3_column_type(st, i);
    const std::string_view bytes = BytesAt(st, i);
    double d;
    if (type == SQLITE_TEXT && SqliteMoment(bytes.data(), int(bytes.size()), &d)) return TDateTime(d);
    const QVariant v = type == SQLITE_NULL ? QVariant() : QVariant(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    return db.FromDb(v, TColumnKind::DateTime).toDateTime();
  };
  const auto scoreOf = [](sqlite3_stmt* st, int i) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL) return int64_t(0);
    return int64_t(std::llround(sqlite3_column_double(st, i)));
  };
  struct TRow {
    const TPkWorker* worker;
    const std::string *type, *content, *shop;
    TDateTime at;
    int64_t score;
    std::string atText, workerLine, rule;  // the lines' ties
  };
  std::vector<TRow> rows;
  {
    QVariantList values;
    const QString from = PkLinesFrom(aPeriod, values, false);
    TSqliteRows q(db,
                  QStringLiteral("SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, sr.F_ClockType, c.F_GOODSID, co.F_SHOPID, "
                                 "ROUND(sr.F_Score * COALESCE(c.F_AMOUNT, 1) * 10000), cw.F_ID, sr.F_ID") +
                      from,
                  values);
    sqlite3_stmt* st = q.Statement();
    static const std::string none = TextJson(QString());
    while (q.Next()) {
      if (sqlite3_column_type(st, 1) == SQLITE_NULL) continue;
      const auto worker = workers.find(BytesAt(st, 1));
      if (worker == workers.end()) continue;
      const bool noItem = sqlite3_column_type(st, 3) == SQLITE_NULL;
      const auto item = goods.find(BytesAt(st, 3));
      const std::string* content = noItem || item == goods.end() ? &none : &item->second;
      rows.push_back({&worker->second, &textOf(st, 2), content, &textOf(st, 4), momentOf(st, 0), scoreOf(st, 5),
                      std::string(BytesAt(st, 0)), std::string(BytesAt(st, 6)), std::string(BytesAt(st, 7))});
    }
  }
  const size_t lines = rows.size();
  std::deque<std::string> rechargeTexts;
  std::deque<TPkWorker> rechargeWorkers;
  {
    QSqlQuery q = PkRechargeEvents(db, aPeriod);
    static const std::string recharge = TextJson(QStringLiteral(u"充值"));
    while (q.next()) {
      TPkWorker& k = rechargeWorkers.emplace_back();
      k.archives = TextJson(TextAt(q, 1));
      k.number = TextJson(TextAt(q, 2));
      k.name = TextJson(TextAt(q, 3));
      k.team = TextJson(TextAt(q, 4));
      k.teamName = TextAt(q, 5);
      k.teamNameJson = TextJson(k.teamName);
      const std::string* content = &rechargeTexts.emplace_back(TextJson(TextAt(q, 6)));
      const std::string* shop = &rechargeTexts.emplace_back(TextJson(TextAt(q, 7)));
      rows.push_back({&k, &recharge, content, shop, db.FromDb(q.value(0), TColumnKind::DateTime).toDateTime(),
                      MoneySumAt(q, 8).raw(), {}, {}, {}});
    }
  }
  // Ranked by team name (QString order), as PkEvents sorts.
  {
    std::map<QString, int> teamRank;
    for (const TRow& r : rows) teamRank.emplace(r.worker->teamName, 0);
    int rank = 0;
    for (auto& [name, n] : teamRank) n = rank++;
    for (auto& [key, k] : workers) k.rank = teamRank.count(k.teamName) ? teamRank[k.teamName] : 0;
    for (TPkWorker& k : rechargeWorkers) k.rank = teamRank[k.teamName];
  }
  std::vector<int64_t> at(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) at[i] = rows[i].at.toMilliseconds();
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const TRow &a = rows[x], &b = rows[y];
    if (a.worker->rank != b.worker->rank) return a.worker->rank < b.worker->rank;
    if (at[x] != at[y]) return at[x] > at[y];
    if ((x < lines) != (y < lines)) return x < lines;
    if (x >= lines) return false;
    if (a.atText != b.atText) return Utf16Less(a.atText, b.atText);
    if (a.workerLine != b.workerLine) return Utf16Less(a.workerLine, b.workerLine);
    return Utf16Less(a.rule, b.rule);
  });
  TPacketBuilder b;
  PkEventFields(b);
  packet_codec::Writer& w = b.Rows();
  packet_codec::Cell moment, score;
  moment.kind = packet_codec::Cell::Double;
  score.kind = packet_codec::Cell::Money;
  for (size_t i : order) {
    const TRow& r = rows[i];
    w.BeginRow(TPacketRowState::Unmodified);
    w.BeginValues(false);
    w.JsonValue(r.worker->number);
    w.JsonValue(r.worker->archives);
    w.JsonValue(r.worker->name);
    w.JsonValue(r.worker->team);
    w.JsonValue(r.worker->teamNameJson);
    w.JsonValue(*r.type);
    w.JsonValue(*r.content);
    w.JsonValue(*r.shop);
    moment.d = r.at.value();
    w.Value(moment);
    score.i = r.score;
    w.Value(score);
    w.EndValues();
    w.EndRow();
  }
  return b.Packet();
}

}  // namespace

// The events, grouped by team (newest first in a team), so the list's
// shading changes where the team does.
Variant srv::TPKScoreRule::GetPKScoreDetailData(const QString& aStartDateTime, const QString& aEndDateTime,
                                                const QString& aShopID) {
  if (Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite)
    return PkEventsPacketSqlite(Db(), TPkPeriod(Db(), aStartDateTime, aEndDateTime, aShopID));
  TPacketBuilder b;
  PkEventFields(b);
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
// transaction: a recalculation never doubles. The delta only adds rows, each
// of one of the shops on a day of the period: it cannot reach other rows.
void srv::TPKScoreRule::SaveTeamDailyScore(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                           const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket delta = DeltaOrEmpty(aDelta);
    const QStringList shops = UnquotedList(NotNullText(aShopID));
    const double first = PkMoment(aStartDateTime, false).DatePart().value(), last = PkMoment(aEndDateTime, true).DatePart().value();
    const int date = delta.FieldIndex(QStringLiteral("F_Date"));
    for (const TPacketRow& row : delta.Rows) {
      const bool inPeriod = row.State == TPacketRowState::Inserted && date >= 0 && size_t(date) < row.Values.size() &&
                            !row.Values[size_t(date)].isEmptyOrNull() &&
                            row.Values[size_t(date)].toDateTime().DatePart().value() >= first &&
                            row.Values[size_t(date)].toDateTime().DatePart().value() <= last;
      if (!inPeriod || !shops.contains(PacketRowText(delta, row, "F_ShopID")))
        throw std::runtime_error(QStringLiteral(u"队伍得分[%1]不在重新计算的日期或店号内！")
                                     .arg(PacketRowText(delta, row, "F_TEAMNAME"))
                                     .toStdString());
    }
  };
  steps.statements = [&] {
    QVariantList values;
    const QString where = PkDailyWhere(Db(), aStartDateTime, aEndDateTime, aShopID, values);
    Db().Exec(QStringLiteral("DELETE FROM T_TEAMDAILYSCORE WHERE ") + where, values);
    Packets().ApplyDelta(QStringLiteral("T_TEAMDAILYSCORE"), TDataPacket::Parse(aDelta.toBytes()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

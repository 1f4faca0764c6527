// The server side of the rotation queue: queue rows and their view, the
// states the server settles, the next technician of a job title, duty,
// turn counts, the statistics reads, their move to history, the save of a
// queue with its statistics, log and roster rows in one transaction, the
// change files, the arrangement and waiting times, the roster and the
// don't-serve list. Every value reaches the SQL as a bound parameter.
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/rotation/worker_turn_rules.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/waiting_time_for_auto_changed_worker_rule.h"
#include "srv/staff/worker_queue_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields QueueStatisticsOperatorFields(u"T_WORKERQUEUESTATISTICS", {u"F_USERID"});
static const TOperatorFields QueueLogOperatorFields(u"T_WORKERQUEUELOG", {u"F_USERNAME"});

namespace {

int Affected(TDatabase& db, const QString& sql, const std::vector<Variant>& params) {
  return TDatabase::TKeptQuery(db.ExecKept(sql, BoundValues(params)))->numRowsAffected();
}

// Inserts the inserted rows of a delta into a table with a numbered key,
// the columns the table has.
void InsertRows(TDatabase& db, const QString& table, const Variant& delta) {
  if (delta.isNull() || !delta.toBytes().size()) return;
  const TDataPacket p = TDataPacket::Parse(delta.toBytes());
  const TTableInfo* info = db.Catalog().Table(table);
  if (!info) throw std::runtime_error(("Unknown table " + table).toStdString());
  std::vector<int> fields;
  QStringList names, marks;
  std::vector<TColumnKind> kinds;
  for (int i = 0; i < int(p.Fields.size()); ++i) {
    const TColumnInfo* c = info->Column(p.Fields[size_t(i)].Name);
    if (!c || c->name.compare(QStringLiteral("F_AUTOID"), Qt::CaseInsensitive) == 0) continue;
    fields.push_back(i);
    names << c->name;
    marks << QStringLiteral("?");
    kinds.push_back(c->kind);
  }
  if (fields.empty()) return;
  const QString sql =
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','));
  QSqlQuery q = db.Prepare(sql);  // once for every row
  for (const TPacketRow& row : p.Rows) {
    if (row.State != TPacketRowState::Inserted) continue;
    for (size_t k = 0; k < fields.size(); ++k) q.bindValue(int(k), db.ToDb(row.Values[size_t(fields[k])], kinds[k]));
    TDatabase::Exec(q);
  }
}

// A queue delta with an id for every inserted row.
TDataPacket QueueDelta(const Variant& delta) {
  TDataPacket p = TDataPacket::Parse(delta.toBytes());
  int id = p.FieldIndex(QStringLiteral("F_ID"));
  if (id < 0) {
    TPacketField f;
    f.Name = QStringLiteral("F_ID");
    f.DataType = ftWideString;
    f.Size = 20;
    p.Fields.push_back(f);
    id = int(p.Fields.size()) - 1;
    for (TPacketRow& r : p.Rows) {
      if (!r.Values.empty()) r.Values.push_back(Variant::Null());
      if (!r.Original.empty()) r.Original.push_back(Variant::Null());
    }
  }
  for (TPacketRow& r : p.Rows)
    if (r.State == TPacketRowState::Inserted && r.Values[size_t(id)].toString().isEmpty())
      r.Values[size_t(id)] = Variant(QUuid::createUuid().toString(QUuid::Id128).left(20).toUpper());
  return p;
}

// A row added to a queue names a technician of the row's shop who has not
// left: a queue read before he went to another shop or left does not put
// him back.
void CheckQueuedWorkers(TDatabase& db, const TDataPacket& delta) {
  const int worker = delta.FieldIndex(QStringLiteral("F_WORKERID")), shop = delta.FieldIndex(QStringLiteral("F_SHOPID"));
  if (worker < 0) return;
  for (const TPacketRow& row : delta.Rows) {
    if (row.State != TPacketRowState::Inserted) continue;
    const QString archive = TextOf(row.Values[size_t(worker)]).trimmed();
    const QString rowShop = shop < 0 ? QString() : TextOf(row.Values[size_t(shop)]);
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, COALESCE(F_SHOPID, ''), F_STATE FROM T_WORKER WHERE F_ARCHIVESID = ?"),
                          {archive});
    if (!q.next()) continue;
    const QString number = TextOf(q.value(0)), workerShop = TextOf(q.value(1));
    const bool left = TextOf(q.value(2)).trimmed() == QStringLiteral(u"离职");
    q.finish();
    if (left || workerShop != rowShop)
      throw ESaveRefusal(1, QStringLiteral(u"工号:【%1】已离职或已调离本店，无法参与排钟，请重新排钟！").arg(number));
  }
}

const QString ViewSelect = QStringLiteral(
    "SELECT q.F_WORKERID, w.F_NAME AS F_WORKERNAME, w.F_SEX, q.F_WORKERSTATE, q.F_QUEUESTATE, q.F_SHOPID, "
    "q.F_CURRENTINDEX, q.F_ORIGINALINDEX, q.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, w.F_HEADSHIPFLAG, "
    "q.F_TRUNTIMES, q.F_ISOVERTIME, q.F_SCHEDULEID, q.F_NEXTINDEX, q.F_LASTDATETIME, 0 AS F_GLOMSECOND, "
    "0 AS F_REMAINSECOND, q.F_ISTHEWATCH, w.F_ID AS F_SHOWWORKERID, 0 AS F_ISBREAKTIME, "
    "CAST(NULL AS VARCHAR(10)) AS F_ISDRAWQUEUESTATE, CAST(NULL AS VARCHAR(10)) AS F_AWOKE, "
    "CAST(NULL AS VARCHAR(10)) AS F_ISNOCHECKOUT "
    "FROM T_WORKERQUEUE q LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = q.F_WORKERID "
    "LEFT JOIN T_HEADSHIP h ON h.F_ID = q.F_HEADSHIPID WHERE ");

// The queue view of a shop, narrowed by an extra condition.
Variant QueueView(TPacketService packets, const QString& shop, const QString& extra = QString(),
                  std::vector<Variant> more = {}) {
  std::vector<Variant> p;
  QString c = ShopOrUnassigned(QStringLiteral("q.F_SHOPID"), shop, p) + QStringLiteral(" AND NOT ") +
              QueueRowLeftBehind(QStringLiteral("q"));
  p.insert(p.end(), more.begin(), more.end());
  return packets.Query(ViewSelect + c + extra +
                           QStringLiteral(" ORDER BY h.F_ORDERINDEX, q.F_HEADSHIPID, q.F_CURRENTINDEX"),
                       p);
}

// One update of the shop's queue rows in a transaction of its own; true
// when a row changed.
bool UpdateQueue(TDatabase& db, const QString& sqlHead, const QString& shop, std::initializer_list<QString> values) {
  TWriteTransaction tx(db);
  std::vector<Variant> p = Params(values);
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), shop, p);
  const int n = Affected(db, sqlHead + c, p);
  tx.Commit();
  return n > 0;
}

// Puts the listed technicians (of the job title, when given) on duty or off.
bool SetWatch(TDatabase& db, const QString& shop, const QString& list, const QString& headShip, int on) {
  TWriteTransaction tx(db);
  std::vector<Variant> p{Variant(on)};
  QString sql = QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISTHEWATCH = ? WHERE ") +
                ShopOrUnassigned(QStringLiteral("F_SHOPID"), shop, p);
  if (!UnquotedList(list).isEmpty()) sql += QStringLiteral(" AND ") + ListCondition(QStringLiteral("F_WORKERID"), list, p);
  else if (on == 1) return false;  // nobody named to put on duty
  if (!headShip.isEmpty()) {
    sql += QStringLiteral(" AND F_HEADSHIPID = ?");
    p.push_back(Variant(headShip));
  }
  Affected(db, sql, p);
  tx.Commit();
  return true;
}

// The statistics rows of the listed technician rows of lines.
Variant RowsOfLines(TPacketService packets, const QString& table, const QString& ids) {
  std::vector<Variant> p;
  const QString c = ListCondition(QStringLiteral("F_CONSUMEWORKERID"), ids, p);
  return packets.Query(QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + c + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                       p, {table});
}

// Turn counts of a window over the current and the history rows:
// all turns (zeroing rows included), named clocks, added clocks.
Variant TurnCounts(TDatabase& db, const QString& expression, const QString& filter, const QString& start,
                   const QString& end, const QString& shop, bool notAdded) {
  QString rows;
  std::vector<Variant> p;
  for (const char* table : {"T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H"}) {
    if (!rows.isEmpty()) rows += QStringLiteral(" UNION ALL ");
    rows += QStringLiteral("SELECT F_HEADSHIPID, F_WORKERID, F_TURNTIME, F_QUEUESTATE FROM %1 WHERE F_DATETIME >= ? "
                           "AND F_DATETIME < ? AND ").arg(QLatin1String(table));
    p.push_back(DateParam(db, start));
    p.push_back(DateParam(db, end));
    rows += ShopOrUnassigned(QStringLiteral("F_SHOPID"), shop, p);
  }
  QString where = filter;
  if (notAdded) where += QStringLiteral(" AND COALESCE(F_QUEUESTATE, 0) <> 6");
  return TPacketService(db).Query(
      QStringLiteral("SELECT F_HEADSHIPID, F_WORKERID, CAST(%1 AS INTEGER) AS F_TURNTIMECOUNT FROM (").arg(expression) + rows +
          QStringLiteral(") s WHERE 1 = 1") + where +
          QStringLiteral(" GROUP BY F_HEADSHIPID, F_WORKERID ORDER BY 3, F_HEADSHIPID, F_WORKERID"),
      p);
}

// The shop's statistics rows (up to a time) move to the history table.
bool Devolve(TDatabase& db, const QString& shop, const QString& limit) {
  TWriteTransaction tx(db);
  std::vector<Variant> p;
  QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), shop, p);
  if (!limit.isEmpty()) {
    c += QStringLiteral(" AND F_DATETIME < ?");
    p.push_back(DateParam(db, limit));
  }
  Affected(db, QStringLiteral("INSERT INTO T_WORKERQUEUESTATISTICS_H SELECT * FROM T_WORKERQUEUESTATISTICS WHERE ") + c, p);
  Affected(db, QStringLiteral("DELETE FROM T_WORKERQUEUESTATISTICS WHERE ") + c, p);
  tx.Commit();
  return true;
}

// The rows of a time-settings table of the listed shops (all without a list).
Variant ShopRows(TPacketService packets, const QString& table, const QString& shops, const QString& order) {
  std::vector<Variant> p;
  const QString c =
      UnquotedList(shops).isEmpty() ? QStringLiteral("1 = 1") : ListCondition(QStringLiteral("F_SHOPID"), shops, p);
  return packets.Query(QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + c + QStringLiteral(" ORDER BY ") + order, p,
                       {table});
}

}  // namespace

// ---- Rows and view ----

Variant srv::TWorkerQueueRule::GetByShopID(const QString& aShopID) {
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p) + QStringLiteral(" AND NOT ") +
                    QueueRowLeftBehind(QStringLiteral("T_WORKERQUEUE"));
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERQUEUE WHERE ") + c +
                             QStringLiteral(" ORDER BY F_HEADSHIPID, F_CURRENTINDEX, F_WORKERID"),
                         p, {QStringLiteral("T_WORKERQUEUE")});
}

namespace {
// The shop's whole queue view, kept until a queue row, a technician or a
// job title is written (the boards read it on every refresh).
Variant WholeQueueView(TDatabase& db, TPacketService packets, const QString& shop) {
  static TGenerationCache<Variant> cache(
      {QStringLiteral("T_WORKERQUEUE"), QStringLiteral("T_WORKER"), QStringLiteral("T_HEADSHIP")});
  return cache.Read(db, shop, [&] { return QueueView(packets, shop); });
}
}  // namespace

// The view with the seconds left of each technician's running jobs.
Variant srv::TWorkerQueueRule::GetVByShopID(const QString& aShopID, bool) {
  const TDateTime now = ServerNow();
  return WithBreakTimes(Db(), WithRemainSeconds(Db(), WholeQueueView(Db(), Packets(), aShopID), aShopID, now), aShopID,
                        now);
}

Variant srv::TWorkerQueueRule::GetWorkerStateData(const QString& aShopId) {
  const TDateTime now = ServerNow();
  return WithBreakTimes(Db(), WithRemainSeconds(Db(), WholeQueueView(Db(), Packets(), aShopId), aShopId, now), aShopId,
                        now);
}

// The technicians in service: not hung up or stopped, in normal state.
Variant srv::TWorkerQueueRule::GetVByNormalByShopID(const QString& aShopID) {
  return QueueView(Packets(), aShopID, QStringLiteral(" AND q.F_WORKERSTATE NOT IN (3, 4) AND w.F_STATE = ?"),
                   {Variant(QStringLiteral(u"正常"))});
}

Variant srv::TWorkerQueueRule::GetVByNormalByShopIDByHeadShip(const QString& aShopID, const QString& aHeadShipID) {
  return QueueView(Packets(), aShopID, QStringLiteral(" AND q.F_HEADSHIPID = ? AND q.F_WORKERSTATE IN (1, 5)"),
                   {Variant(NotNullText(aHeadShipID))});
}

Variant srv::TWorkerQueueRule::GetWorkerQueueHeadShipsData(const QString& aShopID) {
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  return Packets().Query(
      QStringLiteral("SELECT DISTINCT F_HEADSHIPID FROM T_WORKERQUEUE WHERE ") + c + QStringLiteral(" ORDER BY F_HEADSHIPID"), p);
}

QString srv::TWorkerQueueRule::GetWorkerStateById(const QString& aShopId, const QString& aID) {
  std::vector<Variant> p = Params({aID});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p);
  return ScalarText(Db(), QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND ") + c +
                        QStringLiteral(" ORDER BY F_HEADSHIPID"), BoundValues(p));
}

void srv::TWorkerQueueRule::GetWorkerState(const QString& aShopID, const QString& aHeadShipId, const QString& aWorkerId,
                                           QString& oWorkerState, QString& oQueueState, bool& oIsOverTime) {
  std::vector<Variant> p = Params({aWorkerId, aHeadShipId});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_WORKERSTATE, F_QUEUESTATE, F_ISOVERTIME FROM T_WORKERQUEUE "
                                         "WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c, BoundValues(p));
  oWorkerState = oQueueState = QString();
  oIsOverTime = false;
  if (q.next()) {
    oWorkerState = q.value(0).toString();
    oQueueState = q.value(1).toString();
    oIsOverTime = q.value(2).toInt() == 1;
  }
}

QString srv::TWorkerQueueRule::GetHeadShipListsByWorkerId(const QString& aShopId, const QString& aWorkerId) {
  std::vector<Variant> p = Params({aWorkerId});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_HEADSHIPID FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND ") + c +
                              QStringLiteral(" ORDER BY F_HEADSHIPID"), BoundValues(p));
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out.join(u',');
}

// The first free or overtime technician of the job title in queue order
// with the sex and levels asked for, not on the bill's don't-serve list and
// not already given an unfinished line of an open bill.
QString srv::TWorkerQueueRule::GetFirstWorkerByHeadShip(const QString& aReceiveID, const QString& aShopId,
                                                        const QString& aHeadShipId, const QString& aSex, int aHeadShipTrait) {
  std::vector<Variant> p = Params({aHeadShipId});
  QString sql = QStringLiteral(
      "SELECT q.F_WORKERID, COALESCE(w.F_HEADSHIPTRAIT, 0) FROM T_WORKERQUEUE q "
      "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = q.F_WORKERID WHERE q.F_HEADSHIPID = ? AND q.F_WORKERSTATE IN (1, 5) AND ");
  sql += ShopOrUnassigned(QStringLiteral("q.F_SHOPID"), aShopId, p);
  if (!aSex.isEmpty() && aSex != QStringLiteral("随意")) {
    sql += QStringLiteral(" AND w.F_SEX = ?");
    p.push_back(Variant(aSex));
  }
  sql += QStringLiteral(" AND q.F_WORKERID NOT IN (SELECT F_WORKERID FROM T_DONTWORKER WHERE F_RECEIVEID = ? "
                        "AND F_WORKERID IS NOT NULL) AND q.F_WORKERID NOT IN (SELECT cw.F_WORKERID ") +
         QString::fromUtf16(OpenLineJoin) +
         QStringLiteral("AND c.F_ENDDATETIME IS NULL AND cw.F_WORKERID IS NOT NULL) ORDER BY q.F_WORKERSTATE, q.F_CURRENTINDEX");
  p.push_back(Variant(NotNullText(aReceiveID)));
  QSqlQuery q = Db().Exec(sql, BoundValues(p));
  while (q.next())
    if (aHeadShipTrait < 1 || (q.value(1).toInt() & aHeadShipTrait) == aHeadShipTrait) return q.value(0).toString();
  return QString();
}

// ---- States ----

namespace {

// Each queue row's turns become what the day's rows add up to since the
// last restart (which moves the statistics to the history): the clocks
// counted at consumption and checkout, 奖钟, 罚钟 and the zeroing rows, and
// the mixed job-title rows ("混排自动加一轮") of those clocks, which give
// the technician's further job titles the turn as well; only while the
// shop keeps the rotation queue (IsUseWorkerQueue), without which no clock
// is counted. Answers the rows changed.
int SettleTurns(TDatabase& db, const QString& aShopID) {
  if (!Reception::ShopParameterOn(db, aShopID, QStringLiteral("IsUseWorkerQueue"))) return 0;
  // One read: the queue rows whose turns differ from their rows' sums.
  std::vector<Variant> p;
  const QString stats = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  const QString mixed = ShopOrUnassigned(QStringLiteral("v.F_SHOPID"), aShopID, p);
  const QString counted = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  const QString rows = ShopOrUnassigned(QStringLiteral("q.F_SHOPID"), aShopID, p);
  const QString sql =
      QStringLiteral("SELECT q.F_ID, COALESCE(s.T, 0) + COALESCE(m.T, 0) FROM T_WORKERQUEUE q "
                     "LEFT JOIN (SELECT F_WORKERID, F_HEADSHIPID, COALESCE(F_SHOPID, '') AS S, SUM(COALESCE(F_TURNTIME, 0)) AS T "
                     "FROM T_WORKERQUEUESTATISTICS WHERE ") +
      stats +
      QStringLiteral(" GROUP BY F_WORKERID, F_HEADSHIPID, F_SHOPID) s ON s.F_WORKERID = q.F_WORKERID AND s.F_HEADSHIPID = "
                     "q.F_HEADSHIPID AND s.S = COALESCE(q.F_SHOPID, '') "
                     "LEFT JOIN (SELECT v.F_WORKERID, v.F_HEADSHIPID, COALESCE(v.F_SHOPID, '') AS S, "
                     "SUM(COALESCE(v.F_TURNTIME, 0)) AS T FROM T_VIRTUALSTATISTICS v WHERE ") +
      mixed + QStringLiteral(" AND v.F_CONSUMEWORKERID IN (SELECT F_CONSUMEWORKERID FROM T_WORKERQUEUESTATISTICS WHERE ") + counted +
      QStringLiteral(") GROUP BY v.F_WORKERID, v.F_HEADSHIPID, v.F_SHOPID) m ON m.F_WORKERID = q.F_WORKERID AND "
                     "m.F_HEADSHIPID = q.F_HEADSHIPID AND m.S = COALESCE(q.F_SHOPID, '') WHERE ") +
      rows + QStringLiteral(" AND COALESCE(q.F_TRUNTIMES, 0) <> COALESCE(s.T, 0) + COALESCE(m.T, 0)");
  std::vector<std::pair<QString, int>> changes;
  QSqlQuery q = db.Exec(sql, BoundValues(p));
  while (q.next()) changes.emplace_back(q.value(0).toString(), q.value(1).toInt());
  q.finish();
  for (const auto& [id, t] : changes)
    Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_TRUNTIMES = ? WHERE F_ID = ?"), {Variant(t), Variant(id)});
  return int(changes.size());
}

// A job title's queue rows of the shop in their order.
struct TQueuePlace {
  QString id, worker;
  int place;
};
std::vector<TQueuePlace> TitleQueue(TDatabase& db, const QString& aShopID, const QString& aHeadShipID) {
  std::vector<Variant> p{Variant(NotNullText(aHeadShipID))};
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  QSqlQuery r = db.Exec(QStringLiteral("SELECT F_ID, F_WORKERID, F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_HEADSHIPID = ? AND ") +
                            c + QStringLiteral(" ORDER BY F_CURRENTINDEX, F_ID"),
                        BoundValues(p));
  std::vector<TQueuePlace> rows;
  while (r.next()) rows.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()});
  return rows;
}

// Gives a job title's queue rows the places 1, 2, 3 ... in the order given;
// answers the rows moved.
int PlaceInOrder(TDatabase& db, const std::vector<TQueuePlace>& order) {
  int n = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].place == int(i) + 1) continue;
    Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = ? WHERE F_ID = ?"),
             {Variant(int(i) + 1), Variant(order[i].id)});
    ++n;
  }
  return n;
}

// A technician sent to a job of his job title takes the last place of that
// title's queue, which closes up in front of him, so that the technicians
// who have waited longest come first: the free ones who go on a job now,
// in their present order, behind those already on one. A job on named
// lines only, of a title whose named clocks keep the place (点钟不动牌),
// overtime (5) of a title whose overtime keeps it (加班不动牌), and a
// priority clock (优钟) that counts no turn (IsWorkerPriorAddTrunTime
// off) leave him where he stands: taken out of turn, he keeps his place.
// A line without a job title moves him in each of
// his queues. Only while the shop keeps the rotation queue; before the
// states are settled. Answers the rows moved.
int QueueBehindTheLast(TDatabase& db, const QString& aShopID) {
  if (!Reception::ShopParameterOn(db, aShopID, QStringLiteral("IsUseWorkerQueue"))) return 0;
  const bool priorCounts = Reception::ShopParameterOn(db, aShopID, QStringLiteral("IsWorkerPriorAddTrunTime"));
  std::vector<Variant> p;
  const QString lines = QStringLiteral("SELECT cw.F_WORKERID, cw.F_HEADSHIPID, COALESCE(cw.F_ISNAMED, 0) AS N ") +
                        QString::fromUtf16(OpenLineJoin) + QStringLiteral("AND ") + QString::fromUtf16(DispatchedLineCondition);
  const QString rows = ShopOrUnassigned(QStringLiteral("q.F_SHOPID"), aShopID, p);
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT q.F_ID, q.F_HEADSHIPID, q.F_WORKERSTATE, COALESCE(h.F_ISNAMEDSTOP, 0), "
                     "COALESCE(h.F_ISOVERTIMESTOP, 0), MIN(l.N), q.F_QUEUESTATE FROM T_WORKERQUEUE q JOIN (") +
          lines +
          QStringLiteral(") l ON l.F_WORKERID = q.F_WORKERID AND (l.F_HEADSHIPID = q.F_HEADSHIPID OR "
                         "COALESCE(l.F_HEADSHIPID, '') = '') LEFT JOIN T_HEADSHIP h ON h.F_ID = q.F_HEADSHIPID "
                         "WHERE q.F_WORKERSTATE IN (1, 3, 5, 6) AND ") +
          rows +
          QStringLiteral(" GROUP BY q.F_ID, q.F_HEADSHIPID, q.F_WORKERSTATE, h.F_ISNAMEDSTOP, h.F_ISOVERTIMESTOP, q.F_QUEUESTATE"),
      BoundValues(p));
  std::map<QString, std::set<QString>> moving;  // job title -> queue rows
  while (q.next()) {
    const bool named = q.value(5).toInt() == 1 && q.value(3).toInt() == 1;
    const bool overtime = q.value(2).toInt() == 5 && q.value(4).toInt() == 1;
    const bool prior = q.value(6).toInt() == 1 && !priorCounts;
    if (!named && !overtime && !prior) moving[q.value(1).toString()].insert(q.value(0).toString());
  }
  q.finish();
  int n = 0;
  for (const auto& [headShip, movers] : moving) {
    std::vector<TQueuePlace> stay, go;
    for (TQueuePlace& row : TitleQueue(db, aShopID, headShip)) (movers.count(row.id) ? go : stay).push_back(std::move(row));
    stay.insert(stay.end(), go.begin(), go.end());
    n += PlaceInOrder(db, stay);
  }
  return n;
}

}  // namespace

int QueueAtTheHead(TDatabase& aDb, const QString& aShopID, const QString& aWorkerID, const QString& aHeadShipID) {
  if (!Reception::ShopParameterOn(aDb, aShopID, QStringLiteral("IsUseWorkerQueue"))) return 0;
  std::vector<TQueuePlace> order = TitleQueue(aDb, aShopID, aHeadShipID);
  std::stable_partition(order.begin(), order.end(), [&aWorkerID](const TQueuePlace& row) { return row.worker == aWorkerID; });
  return PlaceInOrder(aDb, order);
}

int CloseQueueGaps(TDatabase& aDb, const QString& aShopID) {
  if (!Reception::ShopParameterOn(aDb, aShopID, QStringLiteral("IsUseWorkerQueue"))) return 0;
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  QSqlQuery q = aDb.Exec(QStringLiteral("SELECT DISTINCT F_HEADSHIPID FROM T_WORKERQUEUE WHERE ") + c, BoundValues(p));
  QStringList titles;
  while (q.next()) titles << q.value(0).toString();
  q.finish();
  int n = 0;
  for (const QString& title : titles) {
    std::vector<TQueuePlace> placed = TitleQueue(aDb, aShopID, title);
    placed.erase(std::remove_if(placed.begin(), placed.end(), [](const TQueuePlace& row) { return row.place <= 0; }),
                 placed.end());
    n += PlaceInOrder(aDb, placed);
  }
  return n;
}

// On a job while an unfinished line of an open bill holds him, started or
// only dispatched to its room (a free, suspended, overtime or reserved
// technician); free again when none does. A stopped technician (on leave)
// stays. On a named line his clock state is 点钟.
int SettleWorkerStates(TDatabase& db, const QString& aShopID) {
  int n = QueueBehindTheLast(db, aShopID);
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  const QString busy = QStringLiteral("SELECT cw.F_WORKERID ") + QString::fromUtf16(OpenLineJoin) + QStringLiteral("AND ") +
                       QString::fromUtf16(DispatchedLineCondition);
  n += Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 2 WHERE F_WORKERSTATE IN (1, 3, 5, 6) AND ") + c +
                           QStringLiteral(" AND F_WORKERID IN (") + busy + u')', p);
  // A priority (1) is for one job: used up when that job is over. A named
  // job (3) over, the title that gives priority after one (点钟下钟优先)
  // makes his next clock a priority one.
  n += Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_QUEUESTATE = CASE WHEN F_QUEUESTATE = 3 AND F_HEADSHIPID IN "
                                   "(SELECT F_ID FROM T_HEADSHIP WHERE F_ISNAMEDPRIOR = 1) THEN 1 ELSE 2 END "
                                   "WHERE F_WORKERSTATE = 2 AND F_QUEUESTATE IN (1, 3) AND ") +
                        c + QStringLiteral(" AND F_WORKERID NOT IN (") + busy + u')',
                p);
  n += Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERSTATE = 2 AND ") + c +
                        QStringLiteral(" AND F_WORKERID NOT IN (") + busy + u')', p);
  // The clock state follows a named job: 点钟 (3) while he is on one, 排钟
  // (2) again after it; a priority (1) stays through his next job.
  const QString named = busy + QStringLiteral(" AND COALESCE(cw.F_ISNAMED, 0) = 1");
  n += Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_QUEUESTATE = 3 WHERE F_WORKERSTATE = 2 AND F_QUEUESTATE = 2 AND ") +
                        c + QStringLiteral(" AND F_WORKERID IN (") + named + u')', p);
  n += Affected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_QUEUESTATE = 2 WHERE F_QUEUESTATE = 3 AND ") + c +
                        QStringLiteral(" AND (F_WORKERSTATE <> 2 OR F_WORKERID NOT IN (") + named + QStringLiteral("))"), p);
  n += SettleTurns(db, aShopID);
  return n;
}

bool srv::TWorkerQueueRule::UpdateState(const QString& aShopID) {
  TWriteTransaction tx(Db());
  const int n = SettleWorkerStates(Db(), aShopID);
  tx.Commit();
  return n >= 0;
}

bool srv::TWorkerQueueRule::UpdateStateByTime(const QString& aShopID, const QString&, const QString&, const QString&,
                                              const QString&) {
  return UpdateState(aShopID);
}

int ApplyWorkerState(TDatabase& aDb, const QString& aWorkerID, const QString& aState, const QString& aIsOut,
                     bool aKeepOnJob) {
  return Affected(aDb,
                  QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = ?, F_ISOUT = ? WHERE F_WORKERID = ?") +
                      (aKeepOnJob ? QStringLiteral(" AND F_WORKERSTATE <> 2") : QString()),
                  {Variant(aState.toInt()), Variant(aIsOut.toInt()), Variant(NotNullText(aWorkerID))});
}

bool srv::TWorkerQueueRule::UpdateWorkerState(const QString& aWorkerID, const QString& aState, const QString& aIsOut) {
  TWriteTransaction tx(Db());
  const int n = ApplyWorkerState(Db(), aWorkerID, aState, aIsOut, false);
  tx.Commit();
  return n > 0;
}

bool srv::TWorkerQueueRule::MarkWorkStateyWorkerId(const QString& aShopID, const QString& aWorkerID) {
  return UpdateQueue(Db(), QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISWORK = 1 WHERE F_WORKERID = ? AND "), aShopID, {aWorkerID});
}

// True when the technician has queue rows in the shop: the board calls it
// after the state was already cancelled.
bool srv::TWorkerQueueRule::CannelStopStateByDynamicQueue(const QString& aShopId, const QString& aWorkerID) {
  UpdateQueue(Db(), QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERSTATE = 4 AND F_WORKERID = ? AND "),
              aShopId, {aWorkerID});
  std::vector<Variant> p = Params({aWorkerID});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p);
  return ScalarText(Db(), QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND ") + c, BoundValues(p)).toInt() > 0;
}

// ---- Duty ----

bool srv::TWorkerQueueRule::UpdateTheWatch(const QString& aShopID, const QString& aListWorkerID, const QString& aHeadShipID) {
  return SetWatch(Db(), aShopID, aListWorkerID, aHeadShipID, 1);
}

bool srv::TWorkerQueueRule::CancelTheWatch(const QString& aShopID, const QString& aListWorkerID, const QString& aHeadShipID) {
  return SetWatch(Db(), aShopID, aListWorkerID, aHeadShipID, 0);
}

bool srv::TWorkerQueueRule::ChangedTheWatchByDynamicQueue(const QString& aShopId, const QString& aTheWatchWorkerID,
                                                          const QString& aRepalceWorkerID, QString& oRetMessage) {
  TWriteTransaction tx(Db());
  std::vector<Variant> p = Params({aTheWatchWorkerID});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p);
  const QString headShip = ScalarText(Db(), QStringLiteral("SELECT F_HEADSHIPID FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND "
                                                     "F_ISTHEWATCH = 1 AND ") + c, BoundValues(p));
  if (aTheWatchWorkerID.isEmpty() || headShip.isEmpty()) {
    oRetMessage = QStringLiteral("值班技师不在值班中！");
    return false;
  }
  std::vector<Variant> p2 = Params({aRepalceWorkerID, headShip});
  const QString c2 = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p2);
  if (aRepalceWorkerID.isEmpty() ||
      ScalarText(Db(), QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c2, BoundValues(p2))
              .toInt() == 0) {
    oRetMessage = QStringLiteral("替班技师不在该职务的排钟队列中！");
    return false;
  }
  std::vector<Variant> off = Params({aTheWatchWorkerID, headShip});
  off.insert(off.end(), p2.begin() + 2, p2.end());
  Affected(Db(), QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISTHEWATCH = 0 WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c2, off);
  Affected(Db(), QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISTHEWATCH = 1 WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c2, p2);
  tx.Commit();
  oRetMessage = QStringLiteral("交换值班成功！");
  return true;
}

// ---- Turns and statistics ----

int srv::TWorkerQueueRule::GetTurnTimeByGoodsId(const QString& aId) {
  return ScalarText(Db(), QStringLiteral("SELECT COALESCE(F_TURNTIME, 1) FROM T_GOODS WHERE F_ID = ?"), BoundValues(Params({aId}))).toInt();
}

// Timed: the item starts its clock (start minutes above 0).
bool srv::TWorkerQueueRule::GetIsSmallGoods(const QString& aGoodsId, bool& oIsTimeGoods) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT COALESCE(F_ISSMALL, 0), COALESCE(F_STARTTIMES, 0) FROM T_GOODS WHERE F_ID = ?"),
                          BoundValues(Params({aGoodsId})));
  oIsTimeGoods = false;
  if (!q.next()) return false;
  oIsTimeGoods = q.value(1).toDouble() > 0;
  return q.value(0).toInt() == 1;
}

TDateTime srv::TWorkerQueueRule::GetReceiveDateTimeById(const QString& aReceidId, bool, QString& oRoomID) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_DATETIME, F_ROOMID FROM T_RECEIVE WHERE F_ID = ?"), BoundValues(Params({aReceidId})));
  oRoomID.clear();
  if (!q.next()) return ServerNow();
  oRoomID = q.value(1).toString();
  const Variant v = Db().FromDb(q.value(0), TColumnKind::DateTime);
  return v.isNull() ? ServerNow() : v.toDateTime();
}

bool srv::TWorkerQueueRule::CheckIsOverTimeByWokerId(const QString& pvShopID, const QString& pvWorkerId,
                                                     const QString& pvHeadShipId, TDateTime) {
  std::vector<Variant> p = Params({pvWorkerId, pvHeadShipId});
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), pvShopID, p);
  return ScalarText(Db(), QStringLiteral("SELECT F_ISOVERTIME FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c, BoundValues(p))
             .toInt() == 1;
}

Variant srv::TWorkerQueueRule::GetWQStatisticsInConsumeWorkerAutoID(const QString& aAutoIDS) {
  return RowsOfLines(Packets(), QStringLiteral("T_WORKERQUEUESTATISTICS"), aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetWQStatisticsInConsumeWorkerAutoIDByCheckout(const QString& aAutoIDS) {
  return GetWQStatisticsInConsumeWorkerAutoID(aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetWQStatisticsHistoryInConsumeWorkerAutoID(const QString& aAutoIDS) {
  return RowsOfLines(Packets(), QStringLiteral("T_WORKERQUEUESTATISTICS_H"), aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetWQStatisticsHistoryInConsumeWorkerAutoIDByCheckout(const QString& aAutoIDS) {
  return GetWQStatisticsHistoryInConsumeWorkerAutoID(aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetVirtualStatisticsInConsumeWorkerAutoID(const QString& aAutoIDS) {
  return RowsOfLines(Packets(), QStringLiteral("T_VIRTUALSTATISTICS"), aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetVirtualStatisticsInConsumeWorkerAutoIDByCheckout(const QString& aAutoIDS) {
  return GetVirtualStatisticsInConsumeWorkerAutoID(aAutoIDS);
}

Variant srv::TWorkerQueueRule::GetVStatisticsDataByDate(const QString& aStartTime, const QString& aEndTime,
                                                        const QString& aShopID, bool aIsNotAddColock) {
  return TurnCounts(Db(), QStringLiteral("SUM(COALESCE(F_TURNTIME, 0))"), QString(), aStartTime, aEndTime, aShopID,
                    aIsNotAddColock);
}

Variant srv::TWorkerQueueRule::GetVStatisticsNamedDataByDate(const QString& aStartTime, const QString& aEndTime,
                                                             const QString& aShopID, bool aIsNotAddColock) {
  return TurnCounts(Db(), QStringLiteral("COUNT(*)"), QStringLiteral(" AND F_QUEUESTATE = 3"), aStartTime, aEndTime, aShopID,
                    aIsNotAddColock);
}

Variant srv::TWorkerQueueRule::GetVStatisticsAddDataByDate(const QString& aStartTime, const QString& aEndTime,
                                                           const QString& aShopID, bool) {
  return TurnCounts(Db(), QStringLiteral("COUNT(*)"), QStringLiteral(" AND F_QUEUESTATE = 6"), aStartTime, aEndTime, aShopID,
                    false);
}

bool srv::TWorkerQueueRule::DevolveWorkerQueueStatisticsData(const QString& aCurShopId) {
  return Devolve(Db(), aCurShopId, QString());
}

bool srv::TWorkerQueueRule::DevolveWorkerQueueStatisticsByDate(const QString& aDateTime, const QString& aCurShopId) {
  return Devolve(Db(), aCurShopId, aDateTime);
}

// ---- Saving ----

const TDeltaTables WorkerQueueRuleSaveDeltaTables({u"TWorkerQueueRule.Save"},
                                                  {u"T_WORKERQUEUE", u"T_WORKERQUEUESTATISTICS", u"T_DISPOSE",
                                                   u"T_WORKERQUEUELOG"});

void srv::TWorkerQueueRule::Save(const Variant& aDelta, const Variant& aStatisticsDelta, const Variant& aLogDelta,
                                 const Variant& aDisposeDelta, const Variant& aWorkerQueueStatisticsDelta,
                                 const Variant& aWorkerQueueLog, const QString& aCurShopID, int& oErrorCount,
                                 QString& oMessage, int) {
  TSaveSteps steps;
  steps.statements = [&] {
    TPacketService packets = Packets();
    if (!aDelta.isNull()) {
      const TDataPacket queue = QueueDelta(aDelta);
      CheckQueuedWorkers(Db(), queue);
      // The queue as read never held the rows left behind: they go with it.
      std::vector<Variant> p;
      const QString shop = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aCurShopID, p);
      Affected(Db(), QStringLiteral("DELETE FROM T_WORKERQUEUE WHERE ") + shop + QStringLiteral(" AND ") +
                         QueueRowLeftBehind(QStringLiteral("T_WORKERQUEUE")),
               p);
      packets.ApplyDelta(QStringLiteral("T_WORKERQUEUE"), queue);
    }
    for (const Variant* d : {&aStatisticsDelta, &aWorkerQueueStatisticsDelta})
      if (!d->isNull()) {
        packets.ApplyDelta(QStringLiteral("T_WORKERQUEUESTATISTICS"), TDataPacket::Parse(d->toBytes()));
        ApplyZeroingTurns(Db(), *d);
      }
    if (!aDisposeDelta.isNull()) packets.ApplyDelta(QStringLiteral("T_DISPOSE"), TDataPacket::Parse(aDisposeDelta.toBytes()));
    InsertRows(Db(), QStringLiteral("T_WORKERQUEUELOG"), aLogDelta);
    InsertRows(Db(), QStringLiteral("T_WORKERQUEUELOG"), aWorkerQueueLog);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

const TDeltaTables WorkerQueueRuleSaveLogDataDeltaTables({u"TWorkerQueueRule.SaveLogData"},
                                                         {u"T_WORKERQUEUELOG"});

void srv::TWorkerQueueRule::SaveLogData(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { InsertRows(Db(), QStringLiteral("T_WORKERQUEUELOG"), aDelta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TWorkerQueueRule::GetWorkerQueueLogByDate(const QString& aStartDate, const QString& aEndDate,
                                                       const QString& aShopID, const QString& aWorkerId) {
  std::vector<Variant> p{DateParam(Db(), aStartDate), DateParam(Db(), aEndDate)};
  QString sql = QStringLiteral("SELECT * FROM T_WORKERQUEUELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  // One shop id, or the log browser's quoted list of shops.
  const QStringList shops = UnquotedList(aShopID);
  sql += shops.isEmpty() ? ShopOrUnassigned(QStringLiteral("F_SHOPID"), QString(), p)
                         : InCondition(QStringLiteral("F_SHOPID"), shops, p);
  if (!UnquotedList(aWorkerId).isEmpty()) sql += QStringLiteral(" AND ") + ListCondition(QStringLiteral("F_WORKERID"), aWorkerId, p);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME"), p);
}

// ---- Change files ----

Variant srv::TWorkerQueueRule::GetWorkerQueueChangeFile(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, int aType) {
  std::vector<Variant> p{DateParam(Db(), aStartDate), DateParam(Db(), aEndDate), Variant(aType)};
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERQUEUECHANGEFILE WHERE F_DATETIME >= ? AND F_DATETIME <= ? "
                                        "AND COALESCE(F_Type, 0) = ? AND ") + c + QStringLiteral(" ORDER BY F_DATETIME DESC"),
                         p, {QStringLiteral("T_WORKERQUEUECHANGEFILE")});
}

Variant srv::TWorkerQueueRule::GetWorkerQueueChangeFileDateAndType(const QString& aStartDate, const QString& aEndDate,
                                                                   const QString& aShopID) {
  std::vector<Variant> p{DateParam(Db(), aStartDate), DateParam(Db(), aEndDate)};
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopID, p);
  return Packets().Query(QStringLiteral("SELECT F_ID, F_DATETIME, F_Type FROM T_WORKERQUEUECHANGEFILE WHERE F_DATETIME >= ? "
                                        "AND F_DATETIME <= ? AND ") + c + QStringLiteral(" ORDER BY F_DATETIME DESC"), p);
}

Variant srv::TWorkerQueueRule::GetWorkerQueueChangeFileByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERQUEUECHANGEFILE WHERE F_ID = ?"), Params({aID}),
                         {QStringLiteral("T_WORKERQUEUECHANGEFILE")});
}

const TDeltaTables WorkerQueueRuleSaveWorkerQueueChangeFileDeltaTables(
    {u"TWorkerQueueRule.SaveWorkerQueueChangeFile"}, {u"T_WORKERQUEUECHANGEFILE"});

void srv::TWorkerQueueRule::SaveWorkerQueueChangeFile(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERQUEUECHANGEFILE"), aDelta, oErrorCount, oMessage);
}

QString srv::TWorkerQueueRule::GetAutoWorkerQueueLastTimeByShop(const QString& aShopID) {
  return ScalarText(Db(), QStringLiteral("SELECT F_AUTOWORKERQUEUELASTTIME FROM T_WORKERQUEUESHOPSTATE WHERE F_SHOPID = ?"), BoundValues(Params({aShopID})));
}

bool srv::TWorkerQueueRule::UpdateAutoWorkerQueueLastTimeByShop(const QString& aShopID, const QString& aAutoWorkerQueueLastTime) {
  TWriteTransaction tx(Db());
  if (Affected(Db(), QStringLiteral("UPDATE T_WORKERQUEUESHOPSTATE SET F_AUTOWORKERQUEUELASTTIME = ? WHERE F_SHOPID = ?"),
               Params({aAutoWorkerQueueLastTime, aShopID})) == 0)
    Affected(Db(), QStringLiteral("INSERT INTO T_WORKERQUEUESHOPSTATE (F_SHOPID, F_AUTOWORKERQUEUELASTTIME) VALUES (?, ?)"),
             Params({aShopID, aAutoWorkerQueueLastTime}));
  tx.Commit();
  return true;
}

bool srv::TWorkerQueueRule::GetIsAutoDDispatch(const QString& aShopID) {
  return ScalarText(Db(), QStringLiteral("SELECT F_ISSTOPAUTODISPATCH FROM T_WORKERQUEUESHOPSTATE WHERE F_SHOPID = ?"), BoundValues(Params({aShopID}))).toInt() == 1;
}

bool srv::TWorkerQueueRule::CheckDontWorkerByReceiveID(const QString& aReceiveID, const QString& aWorkerID,
                                                       const QString& aIdType) {
  return Reception::IsDontWorker(Db(), aReceiveID, aWorkerID, aIdType);
}

// ---- Arrangement and waiting times ----

Variant srv::TWaitingTimeForAutoChangedWorkerRule::GetData(const QString& aShopID) {
  return ShopRows(Packets(), QStringLiteral("T_WAITINGTIMEFORCHANGEWORKER"), aShopID, QStringLiteral("F_SHOPID, F_ID"));
}

const TDeltaTables WaitingTimeForAutoChangedWorkerRuleSaveDeltaTables(
    {u"TWaitingTimeForAutoChangedWorkerRule.Save"}, {u"T_WAITINGTIMEFORCHANGEWORKER"});

void srv::TWaitingTimeForAutoChangedWorkerRule::Save(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_WAITINGTIMEFORCHANGEWORKER"), aDelta, oErrorCount, oErrorMsg);
}

Variant srv::TWaitingTimeForAutoChangedWorkerRule::GetAutoWorkerQueueTimeData(const QString& aShopID) {
  return ShopRows(Packets(), QStringLiteral("T_AUTOWORKERQUEUETIME"), aShopID, QStringLiteral("F_TIME, F_ID"));
}

const TDeltaTables WaitingTimeForAutoChangedWorkerRuleAutoWorkerQueueTimeSaveDeltaTables(
    {u"TWaitingTimeForAutoChangedWorkerRule.AutoWorkerQueueTimeSave"}, {u"T_AUTOWORKERQUEUETIME"});

void srv::TWaitingTimeForAutoChangedWorkerRule::AutoWorkerQueueTimeSave(const Variant& aDelta, int& oErrorCount,
                                                                        QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_AUTOWORKERQUEUETIME"), aDelta, oErrorCount, oErrorMsg);
}

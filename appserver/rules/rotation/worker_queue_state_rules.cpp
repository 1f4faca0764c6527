// The rotation queue's rows as the board's technician commands change them:
// 挂牌, 停牌 and 加班 of one technician, of a shift or of a list, their
// cancellation, the shop's pause of automatic arrangement, the queue state,
// the watch passed on, and the jobs run over their time.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/roomboard/state_statements.h"
#include "appserver/rules/rotation/worker_turn_rules.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

// "F_SHOPID = ?" for a shop, the rows without a shop for an empty one.
QString StateShop(const QString& shop, QVariantList& values) {
  if (shop.isEmpty()) return QStringLiteral("(F_SHOPID IS NULL OR F_SHOPID = '')");
  values << shop;
  return QStringLiteral("F_SHOPID = ?");
}

// The states a board may set: 3 挂牌, 4 停牌, 5 加班.
int SettableState(const QString& state) {
  const int s = state.trimmed().toInt();
  if (s < 3 || s > 5) throw std::runtime_error(("员工状态错误: " + state).toStdString());
  return s;
}

// Sets state s on the queue rows that match `where` (values bound in
// order): 挂牌 and 停牌 leave a technician on a job as he is; 加班 marks
// every row and puts the free ones into state 5. Answers the rows that
// match.
int SetQueueState(TDatabase& db, int s, const QString& where, const QVariantList& values) {
  const int rows = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE ") + where, values).toInt();
  if (s == 5) {
    StateAffected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISOVERTIME = 1 WHERE ") + where, values);
    StateAffected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 5 WHERE F_WORKERSTATE = 1 AND ") + where,
                  values);
  } else {
    QVariantList v{s};
    v << values;
    StateAffected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = ? WHERE F_WORKERSTATE <> 2 AND ") + where, v);
  }
  return rows;
}

// Cancels state s on the matching rows: they are free again; cancelling
// 加班 also clears the overtime mark. Answers the rows that match.
int CancelQueueState(TDatabase& db, int s, const QString& where, const QVariantList& values) {
  const int rows = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE ") + where, values).toInt();
  QVariantList v{s};
  v << values;
  StateAffected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERSTATE = ? AND ") + where, v);
  if (s == 5) StateAffected(db, QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISOVERTIME = 0 WHERE ") + where, values);
  return rows;
}

// The rows of one technician of a shop.
QString WorkerRows(const QString& shop, const QString& worker, QVariantList& values) {
  values << NotNullText(worker);
  return QStringLiteral("F_WORKERID = ? AND ") + StateShop(shop, values);
}

// The rows of a shift of a shop; an empty shift is every row of the shop.
QString ScheduleRows(const QString& shop, const QString& schedule, QVariantList& values) {
  QString c = StateShop(shop, values);
  if (!schedule.trimmed().isEmpty()) {
    values << schedule.trimmed();
    c += QStringLiteral(" AND F_SCHEDULEID = ?");
  }
  return c;
}

}  // namespace

void ApplyZeroingTurns(TDatabase& aDb, const Variant& aStatisticsDelta) {
  if (aStatisticsDelta.isNull() || aStatisticsDelta.toBytes().isEmpty()) return;
  const TDataPacket p = TDataPacket::Parse(aStatisticsDelta.toBytes());
  const int type = p.FieldIndex(QStringLiteral("F_TYPE")), worker = p.FieldIndex(QStringLiteral("F_WORKERID")),
            head = p.FieldIndex(QStringLiteral("F_HEADSHIPID")), turns = p.FieldIndex(QStringLiteral("F_TURNTIME")),
            shop = p.FieldIndex(QStringLiteral("F_SHOPID"));
  if (type < 0 || worker < 0 || head < 0 || turns < 0) return;
  for (const TPacketRow& r : p.Rows) {
    if (r.State != TPacketRowState::Inserted || r.Values[size_t(type)].toString() != QStringLiteral("清零")) continue;
    QVariantList v{r.Values[size_t(turns)].toString().toInt(), r.Values[size_t(worker)].toString(),
                   r.Values[size_t(head)].toString()};
    const QString c = StateShop(shop < 0 ? QString() : r.Values[size_t(shop)].toString(), v);
    StateAffected(aDb,
                  QStringLiteral("UPDATE T_WORKERQUEUE SET F_TRUNTIMES = COALESCE(F_TRUNTIMES, 0) + ? "
                                 "WHERE F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + c,
                  v);
  }
}

bool srv::TWorkerQueueRule::UpdateWorkerStateById(const QString& aShopId, const QString& aWorkerID, const QString& aState) {
  const int s = SettableState(aState);
  TWriteTransaction tx(Db());
  QVariantList v;
  const int n = SetQueueState(Db(), s, WorkerRows(aShopId, aWorkerID, v), v);
  tx.Commit();
  return n > 0;
}

bool srv::TWorkerQueueRule::CannelWorkerStateById(const QString& aShopId, const QString& aWorkerID, const QString& aState) {
  const int s = SettableState(aState);
  TWriteTransaction tx(Db());
  QVariantList v;
  const int n = CancelQueueState(Db(), s, WorkerRows(aShopId, aWorkerID, v), v);
  tx.Commit();
  return n > 0;
}

// A fixed queue takes the technician back to his original place.
bool srv::TWorkerQueueRule::CannelStopStateByAptoticQueue(const QString& aShopId, const QString& aWorkerID) {
  TWriteTransaction tx(Db());
  QVariantList v;
  const QString c = WorkerRows(aShopId, aWorkerID, v);
  const int n = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE ") + c, v).toInt();
  StateAffected(Db(),
                QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1, F_CURRENTINDEX = F_ORIGINALINDEX "
                               "WHERE F_WORKERSTATE IN (1, 4) AND ") + c,
                v);
  tx.Commit();
  return n > 0;
}

bool srv::TWorkerQueueRule::UpdateWorkerStateByScheduleId(const QString& aShopId, const QString& aScheduId,
                                                          const QString& aState) {
  const int s = SettableState(aState);
  TWriteTransaction tx(Db());
  QVariantList v;
  SetQueueState(Db(), s, ScheduleRows(aShopId, aScheduId, v), v);
  tx.Commit();
  return true;
}

bool srv::TWorkerQueueRule::CannelWorkerStateByScheduleId(const QString& aShopId, const QString& aScheduId,
                                                          const QString& aState) {
  const int s = SettableState(aState);
  TWriteTransaction tx(Db());
  QVariantList v;
  CancelQueueState(Db(), s, ScheduleRows(aShopId, aScheduId, v), v);
  tx.Commit();
  return true;
}

bool srv::TWorkerQueueRule::UpdateWorkerStateByListID(const QString& aShopId, const QString& aListWorkerID,
                                                      const QString& aState, const QString& aIsOut) {
  const QStringList ids = UnquotedList(aListWorkerID);
  if (ids.isEmpty()) return false;
  std::vector<Variant> p;
  const QString in = InCondition(QStringLiteral("F_WORKERID"), ids, p);
  QVariantList v{aState.toInt(), aIsOut.toInt()};
  for (const Variant& x : p) v << x.toQVariant();
  const QString c = in + QStringLiteral(" AND ") + StateShop(aShopId, v);
  TWriteTransaction tx(Db());
  const int n = StateAffected(Db(), QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = ?, F_ISOUT = ? WHERE ") + c, v);
  tx.Commit();
  return n > 0;
}

bool srv::TWorkerQueueRule::UpdateAutoDispatch(const QString& aShopID, bool aIsStopAutoDispatch) {
  TWriteTransaction tx(Db());
  const int flag = aIsStopAutoDispatch ? 1 : 0;
  if (StateAffected(Db(), QStringLiteral("UPDATE T_WORKERQUEUESHOPSTATE SET F_ISSTOPAUTODISPATCH = ? WHERE F_SHOPID = ?"),
                    StateValues({flag, NotNullText(aShopID)})) == 0)
    StateAffected(Db(), QStringLiteral("INSERT INTO T_WORKERQUEUESHOPSTATE (F_SHOPID, F_ISSTOPAUTODISPATCH) VALUES (?, ?)"),
                  StateValues({NotNullText(aShopID), flag}));
  tx.Commit();
  return true;
}

// 1 优钟 gives priority, 2 排钟 ends it, 4 奖钟 takes turns off, 5 罚钟 adds
// them; each change is a statistics row of the day.
bool srv::TWorkerQueueRule::UpdateQueueState(const QString& aShopID, const QString& aUserID, const QString& aWorkerID,
                                             const QString& aHeadShipID, const QString& aQueueState, int aCount) {
  const int code = aQueueState.trimmed().toInt();
  if (code != 1 && code != 2 && code != 4 && code != 5)
    throw std::runtime_error(("轮钟类型错误: " + aQueueState).toStdString());
  TWriteTransaction tx(Db());
  QVariantList v{NotNullText(aWorkerID), NotNullText(aHeadShipID)};
  const QString c = QStringLiteral("F_WORKERID = ? AND F_HEADSHIPID = ? AND ") + StateShop(aShopID, v);
  if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE ") + c, v).toInt() == 0) return false;
  const int turns = code == 5 ? aCount : code == 4 ? -aCount : 0;
  QVariantList u{code == 4 || code == 5 ? 2 : code, turns};
  u << v;
  StateAffected(Db(),
                QStringLiteral("UPDATE T_WORKERQUEUE SET F_QUEUESTATE = ?, F_TRUNTIMES = COALESCE(F_TRUNTIMES, 0) + ? "
                               "WHERE ") + c,
                u);
  const QString type = code == 1 ? QStringLiteral("优钟") : code == 2 ? QStringLiteral("排钟")
                       : code == 4 ? QStringLiteral("奖钟") : QStringLiteral("罚钟");
  const QString id = QUuid::createUuid().toString(QUuid::Id128).left(20).toUpper();
  const QString user = ActingOperator(aUserID);
  StateAffected(Db(),
                QStringLiteral("INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, "
                               "F_QUEUESTATE, F_TURNTIME, F_GOODSFULLTIME, F_SHOPID, F_USERID, F_TYPE_REPORT) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                StateValues({id, NotNullText(aWorkerID), NotNullText(aHeadShipID), ServerNowValue(Db()), type, code, turns,
                             aShopID.isEmpty() ? QVariant() : QVariant(aShopID), NotNullText(user), type}));
  tx.Commit();
  return true;
}

// Per job title, the technicians on duty first (in their present order),
// then the others; the current places are numbered again from 1.
bool srv::TWorkerQueueRule::ForwardTheWatch(const QString& aShopID) {
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID, F_HEADSHIPID FROM T_WORKERQUEUE WHERE F_SHOPID = ? "
                                         "ORDER BY F_HEADSHIPID, CASE WHEN F_ISTHEWATCH = 1 THEN 0 ELSE 1 END, "
                                         "F_CURRENTINDEX, F_ID"),
                          {NotNullText(aShopID)});
  std::vector<std::pair<QString, int>> places;
  QString headShip;
  int next = 0;
  bool first = true;
  while (q.next()) {
    if (first || q.value(1).toString() != headShip) next = 0;
    first = false;
    headShip = q.value(1).toString();
    places.emplace_back(q.value(0).toString(), ++next);
  }
  q.finish();
  for (const auto& [id, place] : places) Db().Exec(QStringLiteral("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = ? WHERE F_ID = ?"), {place, id});
  tx.Commit();
  return true;
}

// Technicians serving past the planned length of a running job: per
// technician the job furthest over, its planned minutes (F_PLANCOUNT) and
// the whole minutes it has run (F_TOTALCOUNT).
Variant srv::TWorkerQueueRule::GetAbnormalWorkerQueue(const QString& aShopId) {
  const TDateTime now = ServerNow();
  struct TOver {
    QString headShip;
    int plan = 0, total = 0;
  };
  std::map<QString, TOver> over;
  for (const TRunningJob& j : RunningJobs(Db(), aShopId)) {
    const int plan = int(std::lround(j.PlanMinutes));
    const int total = int((now.toMilliseconds() - j.Start.toMilliseconds()) / 60000);
    if (plan <= 0 || total <= plan) continue;
    auto it = over.find(j.WorkerID);
    if (it == over.end() || total - plan > it->second.total - it->second.plan) over[j.WorkerID] = {j.HeadShipID, plan, total};
  }
  TDataPacket p;
  p.Fields = {{QStringLiteral("F_WORKERID"), ftString, 10}, {QStringLiteral("F_HEADSHIPID"), ftString, 10},
              {QStringLiteral("F_PLANCOUNT"), ftInteger}, {QStringLiteral("F_TOTALCOUNT"), ftInteger}};
  for (const auto& [worker, o] : over) {
    TPacketRow row;
    row.State = TPacketRowState::Unmodified;
    row.Values = {Variant(worker), Variant(o.headShip), Variant(o.plan), Variant(o.total)};
    p.Rows.push_back(std::move(row));
  }
  return Variant(p.ToJson());
}

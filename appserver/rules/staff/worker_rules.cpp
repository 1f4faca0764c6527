// The server side of the staff records: one worker's row and contacts, the
// save of both in one transaction with the keys another worker must not
// hold, the card and attendance number checks, and the delete.
#include <QSqlQuery>
#include <QStringList>
#include <set>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/worker_rule.h"

namespace {

Variant WorkerRowOf(TPacketService packets, const QString& archive) {
  return packets.Query(QStringLiteral("SELECT * FROM T_WORKER WHERE F_ARCHIVESID = ?"), {Variant(archive)},
                       {QStringLiteral("T_WORKER")});
}

QString PacketText(const TDataPacket& p, const TPacketRow& row, const char* field) {
  const int i = p.FieldIndex(QString::fromLatin1(field));
  return i < 0 || size_t(i) >= row.Values.size() ? QString() : TextOf(row.Values[size_t(i)]).trimmed();
}

// The archives ids of the rows a worker delta inserts or changes.
QStringList SavedArchives(const TDataPacket& delta) {
  QStringList out;
  for (const TPacketRow& row : delta.Rows)
    if (row.State == TPacketRowState::Inserted || row.State == TPacketRowState::Modified) {
      const QString a = PacketText(delta, row, "F_ARCHIVESID");
      if (!a.isEmpty() && !out.contains(a)) out << a;
    }
  return out;
}

// After the delta is applied, inside its transaction: no other worker holds
// the saved worker's number, card number or (non-zero) attendance number of
// the same shop.
void CheckWorkerKeys(TDatabase& db, const QString& archive) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_CARDID, F_ATTID, F_SHOPID FROM T_WORKER WHERE F_ARCHIVESID = ?"),
                        {archive});
  if (!q.next()) return;
  const QString number = TextOf(q.value(0)).trimmed(), card = TextOf(q.value(1)).trimmed();
  const int att = q.value(2).toInt();
  const QString shop = TextOf(q.value(3));
  q.finish();
  if (number.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"员工工号不能为空！"));
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER WHERE F_ID = ? AND F_ARCHIVESID <> ?"), {number, archive})
          .toInt() > 0)
    throw ESaveRefusal(1, QStringLiteral(u"工号:%1已经被其他员工使用！").arg(number));
  if (!card.isEmpty()) {
    const QString other = ScalarText(db, QStringLiteral("SELECT F_ID FROM T_WORKER WHERE F_CARDID = ? AND F_ARCHIVESID <> ?"),
                                     {card, archive});
    if (!other.isNull()) throw ESaveRefusal(1, QStringLiteral(u"卡号:%1已经被%2号员工使用！").arg(card, other));
  }
  if (att != 0 &&
      db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER WHERE F_ATTID = ? AND COALESCE(F_SHOPID, '') = ? "
                               "AND F_ARCHIVESID <> ?"),
                {att, shop, archive})
              .toInt() > 0)
    throw ESaveRefusal(1, QStringLiteral(u"【店号:%1】内的【考勤号:%2】已经存在！\r请重新输入").arg(shop).arg(att));
}

// Contacts belong to the worker's archives id, so that a renumbered worker
// keeps them: a row naming a worker number is stored under that worker's
// archives id.
void KeyContactsByArchives(TDatabase& db, TDataPacket& contacts) {
  const int f = contacts.FieldIndex(QStringLiteral("F_WORKERID"));
  if (f < 0) return;
  for (TPacketRow& row : contacts.Rows) {
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    const QString worker = TextOf(row.Values[size_t(f)]);
    if (worker.isEmpty()) continue;
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER WHERE F_ARCHIVESID = ?"), {worker}).toInt() > 0) continue;
    const QString archive = ScalarText(db, QStringLiteral("SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = ?"), {worker});
    if (archive.isNull()) throw ESaveRefusal(1, QStringLiteral(u"联系人的员工【%1】不存在！").arg(worker));
    row.Values[size_t(f)] = Variant(archive);
  }
}

bool HasRows(const Variant& packet) { return !packet.isEmptyOrNull() && !packet.toBytes().isEmpty(); }

}  // namespace

Variant srv::TWorkerRule::GetRemoteByID(const QString& aID) { return WorkerRowOf(Packets(), aID); }
Variant srv::TWorkerRule::GetByIDByServer(const QString& aID) { return WorkerRowOf(Packets(), aID); }
Variant srv::TWorkerRule::GetByID(const QString& aID) { return WorkerRowOf(Packets(), aID); }
Variant srv::TWorkerRule::GetByArchivesId(const QString& aID) { return WorkerRowOf(Packets(), aID); }

Variant srv::TWorkerRule::GetContactPersonByWorkerID(const QString& aWorkerID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERCONTACTPERSON WHERE F_WORKERID = ? ORDER BY F_AUTOID"),
                         {Variant(aWorkerID)}, {QStringLiteral("T_WORKERCONTACTPERSON")});
}

const TDeltaTables WorkerRuleSaveDeltaTables({u"TWorkerRule.Save"}, {u"T_WORKER", u"T_WORKERCONTACTPERSON"});

// The worker delta and the contact delta (either may be null) in one
// transaction; a worker or card number another worker holds, or a non-zero
// attendance number held in the same shop, refuses both.
void srv::TWorkerRule::Save(const Variant& aDelta, const Variant& aContactDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket workers, contacts;
  bool hasWorkers = false, hasContacts = false;
  TSaveSteps steps;
  steps.before = [&] {
    if ((hasWorkers = HasRows(aDelta))) workers = TDataPacket::Parse(aDelta.toBytes());
    if ((hasContacts = HasRows(aContactDelta))) contacts = TDataPacket::Parse(aContactDelta.toBytes());
  };
  steps.statements = [&] {
    if (hasWorkers) {
      Packets().ApplyDelta(QStringLiteral("T_WORKER"), workers);
      for (const QString& archive : SavedArchives(workers)) CheckWorkerKeys(Db(), archive);
    }
    if (hasContacts) {
      KeyContactsByArchives(Db(), contacts);
      Packets().ApplyDelta(QStringLiteral("T_WORKERCONTACTPERSON"), contacts);
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// True when another worker than aWorekrID (archives id) holds the card;
// oWorkerId is that worker's number.
bool srv::TWorkerRule::CheckCardIdIsUsed(const QString& aWorekrID, const QString& aCardId, QString& oWorkerId) {
  oWorkerId.clear();
  if (aCardId.trimmed().isEmpty()) return false;
  oWorkerId = ScalarText(Db(), QStringLiteral("SELECT F_ID FROM T_WORKER WHERE F_CARDID = ? AND F_ARCHIVESID <> ?"),
                         {aCardId.trimmed(), aWorekrID});
  return !oWorkerId.isNull();
}

Variant srv::TWorkerRule::GetWorkerByAttId(int aATTD, const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKER WHERE F_ATTID = ? AND COALESCE(F_SHOPID, '') = ?"),
                         {Variant(aATTD), Variant(aShopID)}, {QStringLiteral("T_WORKER")});
}

// Deletes the worker (archives id) and his contacts.
bool srv::TWorkerRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_WORKER WHERE F_ARCHIVESID = ?"), {aID});
  const int n = q.numRowsAffected();
  q.finish();
  if (n <= 0) {
    oMessage = QStringLiteral(u"员工记录不存在!");
    return false;
  }
  Db().Exec(QStringLiteral("DELETE FROM T_WORKERCONTACTPERSON WHERE F_WORKERID = ?"), {aID});
  tx.Commit();
  return true;
}

// The number of goods lines the worker (archives id) served: a worker with
// any may not be deleted.
int srv::TWorkerRule::GetLocalWorkerHaveGoods(const QString& aWorkerID) {
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_WORKERID = ?"), {aWorkerID}).toInt();
}

Variant srv::TWorkerRule::GetAll() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKER ORDER BY F_SHOPID, F_ID"), {}, {QStringLiteral("T_WORKER")});
}

Variant srv::TWorkerRule::GetVNaturalHaveFlagByShopID(const QString& aShopID) {
  std::vector<Variant> p;
  const QString c = ShopOrUnassigned(QStringLiteral("w.F_SHOPID"), aShopID, p);
  return Packets().Query(
      QStringLiteral("SELECT 0 AS F_FLAG, w.F_ID, w.F_NAME, w.F_SEX, w.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, w.F_STATE, "
                     "w.F_SHOPID, w.F_ARCHIVESID, w.F_HEADSHIPFLAG, w.F_WORKSTATE AS F_STATE2 FROM T_WORKER w "
                     "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID WHERE ") + c + QStringLiteral(" ORDER BY w.F_ID"),
      p);
}

// The shop's technicians in normal state, one row each with his main job
// title: F_ID is the archive id, F_SHOWWORKERID the job number.
Variant srv::TWorkerRule::GetNormalByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT w.F_ARCHIVESID AS F_ID, w.F_ID AS F_SHOWWORKERID, w.F_NAME, w.F_SEX, "
                                  "w.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME FROM T_WORKER w "
                                  "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID "
                                  "WHERE w.F_STATE = ? AND {shop:w.F_SHOPID} ORDER BY w.F_ID"),
                   QString(), aShopID, {Variant(QStringLiteral(u"正常"))});
}

// Every job of the shops' technicians in the period.
Variant srv::TWorkerRule::GetWorkerQueueDetial(const QString& aStartDate, const QString& aEndDate,
                                               const QString& aStartTime, const QString& aEndTime,
                                               const QString& aShopId, const QString& aWorkerId) {
  std::vector<Variant> p{DayTimeBound(Db(), aStartDate, aStartTime), DayTimeBound(Db(), aEndDate, aEndTime)};
  QString sql = QStringLiteral(
      "SELECT w.F_ID AS F_WORKERID, r.F_DATETIME AS F_RECEIVEDATETIME, "
      "CASE WHEN cw.F_ISNAMED = 1 THEN '点钟' WHEN cw.F_ISADDCLOCK = 1 THEN '加钟' ELSE '排钟' END AS F_ISNAMED, "
      "h.F_NAME AS F_HEADSHIPNAME, r.F_CHECKOUTID, ck.F_CHECKOUTDATETIME, r.F_ID AS F_RECEIVEID, g.F_NAME AS F_GOODSNAME, "
      "g.F_STARTTIMES, c.F_USERID, r.F_SHOPID, c.F_STARTDATETIME, c.F_ENDDATETIME, r.F_HANDBRANDID, r.F_ROOMID, "
      "cw.F_OUTDATETIME AS f_outdatetime, cw.F_BACKDATETIME AS f_backdatetime, g.F_FALLTIME FROM T_CONSUMEWORKER cw "
      "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
      "LEFT JOIN T_CHECKOUT ck ON ck.F_ID = r.F_CHECKOUTID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = cw.F_WORKERID "
      "LEFT JOIN T_HEADSHIP h ON h.F_ID = cw.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
      "WHERE c.F_STARTDATETIME >= ? AND c.F_STARTDATETIME <= ? AND cw.F_WORKERID IS NOT NULL "
      "AND cw.F_WORKERID NOT IN ('男', '女', '随意') AND ");
  sql += ShopCondition(QStringLiteral("r.F_SHOPID"), aShopId, p);
  if (!aWorkerId.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND w.F_ID = ?");
    p.push_back(Variant(aWorkerId.trimmed()));
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY c.F_STARTDATETIME, cw.F_ID"), p);
}

// The server side of the staff records: one worker's row and contacts, the
// save of both in one transaction with the keys another worker must not
// hold, the card and attendance number checks, and the delete.
#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <set>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/members/birthday_rows.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/worker_rule.h"

namespace {

Variant WorkerRowOf(TPacketService packets, const QString& archive) {
  return packets.Query(QStringLiteral("SELECT * FROM T_WORKER WHERE F_ARCHIVESID = ?"), {Variant(archive)},
                       {QStringLiteral("T_WORKER")});
}

// The worker's job title, shop and whether he has left, as stored.
struct TWorkerPlace {
  bool found = false, left = false;
  QString title, shop;
};
TWorkerPlace PlaceOf(TDatabase& db, const QString& archive) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_HEADSHIPID, COALESCE(F_SHOPID, ''), F_STATE FROM T_WORKER "
                                       "WHERE F_ARCHIVESID = ?"),
                        {archive});
  if (!q.next()) return {};
  return {true, TextOf(q.value(2)).trimmed() == QStringLiteral(u"离职"), TextOf(q.value(0)).trimmed(), TextOf(q.value(1))};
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

// The worker delta's texts fit their columns: a longer one refuses the
// save, named by its caption, rather than being stored cut or whole. A new
// worker needs a name, and a save may not clear one.
void CheckWorkerTexts(TDatabase& db, const TDataPacket& delta) {
  const int name = delta.FieldIndex(QStringLiteral("F_NAME"));
  for (const TPacketRow& row : delta.Rows) {
    if (name < 0 || size_t(name) >= row.Values.size()) {
      if (row.State == TPacketRowState::Inserted) throw ESaveRefusal(1, QStringLiteral(u"员工姓名不能为空！"));
      continue;
    }
    const Variant& now = row.Values[size_t(name)];
    const bool cleared = row.State == TPacketRowState::Modified && !now.isUnassigned() &&
                         TextOf(now).trimmed().isEmpty() && size_t(name) < row.Original.size() &&
                         !TextOf(row.Original[size_t(name)]).trimmed().isEmpty();
    if ((row.State == TPacketRowState::Inserted && TextOf(now).trimmed().isEmpty()) || cleared)
      throw ESaveRefusal(1, QStringLiteral(u"员工姓名不能为空！"));
  }
  const TTableInfo* table = db.Catalog().Table(QStringLiteral("T_WORKER"));
  if (!table) return;
  static const std::pair<const char*, const char16_t*> captions[] = {
      {"F_ID", u"工号"},          {"F_NAME", u"姓名"},   {"F_SEX", u"性别"},   {"F_SHOPID", u"店号"},
      {"F_CARDID", u"卡号"},      {"F_TELEPHONE", u"联系电话"}, {"F_ADDRESS", u"地址"}, {"F_REMARK", u"备注"}};
  for (const TPacketRow& row : delta.Rows) {
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    for (size_t i = 0; i < delta.Fields.size() && i < row.Values.size(); ++i) {
      const TColumnInfo* c = table->Column(delta.Fields[i].Name);
      if (!c || c->size <= 0 || c->kind != TColumnKind::Text || row.Values[i].isEmptyOrNull()) continue;
      const QString text = TextOf(row.Values[i]);
      if (text.size() <= c->size) continue;
      QString caption = c->name;
      for (const auto& [field, name] : captions)
        if (c->name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) caption = QString::fromUtf16(name);
      throw ESaveRefusal(1, QStringLiteral(u"%1超过%2个字符！").arg(caption).arg(c->size));
    }
  }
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
// transaction; a worker or card number another worker holds, a non-zero
// attendance number held in the same shop, a new worker without a name, a
// cleared name or a text longer than its column refuses both. A worker
// given another job title takes his rotation queue rows with him; one who
// goes to another shop, or leaves, leaves his old shop's queues.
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
      CheckWorkerTexts(Db(), workers);
      std::vector<std::pair<QString, TWorkerPlace>> places;
      for (const QString& archive : SavedArchives(workers)) places.emplace_back(archive, PlaceOf(Db(), archive));
      Packets().ApplyDelta(QStringLiteral("T_WORKER"), workers);
      for (const QString& archive : SavedArchives(workers)) CheckWorkerKeys(Db(), archive);
      for (const auto& [archive, was] : places) {
        const TWorkerPlace now = PlaceOf(Db(), archive);
        if (was.found && (now.shop != was.shop || (now.left && !was.left))) RemoveQueueRowsOfShop(Db(), archive, was.shop);
        MoveQueueRowsToTitle(Db(), archive, was.title, now.title);
      }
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

// The technicians with the names of their job title and technician room.
#define WEXO_WORKER_VIEW                                                                                     \
  u"SELECT w.*, h.F_NAME AS F_HEADSHIPNAME, r.F_NAME AS F_WORKERROOMNAME FROM T_WORKER w "                   \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID LEFT JOIN T_WORKERROOM r ON r.F_ID = w.F_WORKERROOMID "         \
  u"AND r.F_SHOPID = w.F_SHOPID "

Variant srv::TWorkerRule::GetAllNatural(bool) {
  return PlainRead(Packets(), u"SELECT w.* FROM T_WORKER w ORDER BY w.F_SHOPID, w.F_ID", u"T_WORKER");
}

Variant srv::TWorkerRule::GetNaturalByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT w.* FROM T_WORKER w WHERE {shop:w.F_SHOPID} ORDER BY w.F_SHOPID, w.F_ID",
                   u"T_WORKER", aShopID);
}

Variant srv::TWorkerRule::GetVAllNatural(bool) {
  return PlainRead(Packets(), WEXO_WORKER_VIEW u"ORDER BY w.F_SHOPID, w.F_ID", u"T_WORKER");
}

Variant srv::TWorkerRule::GetVNaturalByShopID(const QString& aShopID) {
  return PlainRead(Packets(), WEXO_WORKER_VIEW u"WHERE {shop:w.F_SHOPID} ORDER BY w.F_SHOPID, w.F_ID",
                   u"T_WORKER", aShopID);
}

Variant srv::TWorkerRule::GetWorkerList(bool) {
  return PlainRead(
      Packets(),
      u"SELECT w.F_ID, w.F_ARCHIVESID, w.F_NAME, w.F_PETNAME, w.F_SEX, w.F_HEADSHIPID, h.F_NAME AS "
      u"F_HEADSHIPNAME, "
      u"w.F_HEADSHIPTRAIT, w.F_STATE, w.F_CARDID, w.F_WORKERROOMID, w.F_TEAMID, w.F_TELEPHONE, w.F_SHOPID "
      u"FROM T_WORKER w LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID ORDER BY w.F_SHOPID, w.F_ID",
      u"T_WORKER");
}

Variant srv::TWorkerRule::GetStartWorkingDataByShop(const QString& aShopID) {
  if (aShopID.isEmpty())
    return Packets().Query(QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER ORDER BY F_ID"));
  return Packets().Query(QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER WHERE F_SHOPID = ? ORDER BY F_ID"),
                         {Variant(aShopID)});
}

// The working technicians of the shops whose birthday, or lunar birthday,
// falls in the month-day windows, as the members' reminders read theirs.
Variant srv::TWorkerRule::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  const QString start = NotNullText(aStartMmDd).trimmed(), end = NotNullText(aEndMmDd).trimmed();
  const QString lunarStart = NotNullText(aLunaryStartMmDd).trimmed(), lunarEnd = NotNullText(aLunaryEndMmDd).trimmed();
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ARCHIVESID, F_BORNDATE, F_LUNARYBORNDATE FROM T_WORKER WHERE "
                                            "{shop:F_SHOPID} AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  const QStringList ids = BirthdayIds(Db(), rows, start, end, lunarStart, lunarEnd);
  std::vector<Variant> params;
  const QString workers = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ARCHIVESID"), ids, params);
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_NAME, F_ARCHIVESID, F_SEX FROM T_WORKER WHERE %1 ORDER BY F_ID").arg(workers), params);
}

// The number of those technicians.
int srv::TWorkerRule::GetVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ARCHIVESID, F_BORNDATE, F_LUNARYBORNDATE FROM T_WORKER WHERE "
                                            "{shop:F_SHOPID} AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}

// Staff of the shop in service who joined in this month of an earlier
// year: a year of service completed this month.
int srv::TWorkerRule::GetWorkerYearCountByShopId(const QString& aID) {
  const QDate today = QDate::currentDate();
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_JOINDATE FROM T_WORKER WHERE {shop:F_SHOPID} AND F_JOINDATE IS NOT NULL "
                                            "AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aID));
  int count = 0;
  while (rows.next()) {
    const Variant v = Db().FromDb(rows.value(0), TColumnKind::DateTime);
    if (v.isEmptyOrNull()) continue;
    const QDate joined = v.toDateTime().toQDate();
    if (joined.month() == today.month() && joined.year() < today.year()) ++count;
  }
  return count;
}

// The line technician belongs to the technician; its item.
bool srv::TWorkerRule::CheckByTwoCode(const QString& aConsumeWorekrID, const QString& aWorkerId, QString& oGoodsID) {
  oGoodsID.clear();
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT c.F_GOODSID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = "
                                         "cw.F_CONSUMEID WHERE cw.F_ID = ? AND cw.F_WORKERID = ?"),
                          {QVariant(NotNullText(aConsumeWorekrID)), QVariant(NotNullText(aWorkerId))});
  if (!q.next()) return false;
  oGoodsID = q.value(0).toString();
  return true;
}

// The server methods the workstation's background jobs call: the room-state
// snapshot, room calls and reminders after a checkout, mobile payments, the
// rotation queue's periodic updates, report files for the workstations and
// the data-upload change log.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/rule_groups.h"
#include "appserver/rules/server_now.h"

namespace {

// Runs an UPDATE with the values bound in order; the rows changed.
int Update(TDatabase& db, const QString& sql, const QVariantList& values) {
  // Each call is a transaction of its own. An exception from the statement skips Commit, and the
  // caller gets no row count.
  TWriteTransaction tx(db);
  QSqlQuery q = db.Prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  TDatabase::Exec(q);
  // The count has to be read before finish(), because an inactive query reports -1.
  const int n = q.numRowsAffected();
  q.finish();
  tx.Commit();
  return n;
}

}  // namespace

// ---- TRoomRule --------------------------------------------------------

class TRoomJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // The JSON text and its refresh time are read by separate calls from the same T_ROOMJSON row, so
  // a snapshot may be renewed between them.
  QString GetRoomJsonByShopID(const QString& pvShopID) { return Snapshot(pvShopID, QStringLiteral("F_JSON")); }
  QString GetLastFreshTimeByShopID(const QString& pvShopID) {
    return Snapshot(pvShopID, QStringLiteral("F_FRESHTIME"));
  }
  bool UpdateRoomAudioMuting(const QString& aRoomId, int aIsAudioMuting) {
    return Update(Db(), QStringLiteral("UPDATE T_ROOM SET F_ISAUDIOMUTING = ? WHERE F_ID = ?"),
                  {aIsAudioMuting, aRoomId}) > 0;
  }

 private:
  // The column name is put into the statement text, so it must come from a literal in this class;
  // the shop is bound as a value. A shop without a snapshot gives an empty text, the same as an
  // empty column.
  QString Snapshot(const QString& shop, const QString& column) {
    QSqlQuery q = Db().Prepare(QStringLiteral("SELECT %1 FROM T_ROOMJSON WHERE F_SHOPID = ?").arg(column));
    q.addBindValue(shop);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QString();
  }
};

// ---- TRoomCallRule ----------------------------------------------------

class TRoomCallJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // Closes the room's open calls; the number closed, oType the kind of the
  // latest of them.
  int SucceedRoom(const QString& aShopID, const QString& aRoomID, const QString& aWorkerID, QString& oType) {
    // Reading the kind and closing the calls share one transaction. The kind is read first,
    // because after the update no call of the room has F_STATE 0 any more. With open calls of kind
    // A at 10:00 and kind B at 10:05, oType is B and the result 2; with none open, oType is empty
    // and the result 0.
    TWriteTransaction tx(Db());
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "SELECT F_TYPE FROM T_ROOMCALL WHERE F_SHOPID = ? AND F_ROOMID = ? AND F_STATE = 0 "
        "ORDER BY F_DATETIME DESC, F_AUTOID DESC"));
    q.addBindValue(aShopID);
    q.addBindValue(aRoomID);
    TDatabase::Exec(q);
    oType = q.next() ? q.value(0).toString() : QString();
    // Ends the read before the same table is updated.
    q.finish();
    QSqlQuery u = Db().Prepare(QStringLiteral(
        "UPDATE T_ROOMCALL SET F_STATE = 1, F_SUCCEEDTIME = ?, F_WORKERID = ? "
        "WHERE F_SHOPID = ? AND F_ROOMID = ? AND F_STATE = 0"));
    u.addBindValue(ServerNowValue(Db()));
    u.addBindValue(aWorkerID);
    u.addBindValue(aShopID);
    u.addBindValue(aRoomID);
    TDatabase::Exec(u);
    const int n = u.numRowsAffected();
    u.finish();
    tx.Commit();
    return n;
  }

  bool CancelWorkerAddClockAwakeByRoomID(const QString& aUserName, const QString& aRoomID) {
    // Only reminders in state 0 are cancelled, so a repeated call finds none, returns false and
    // keeps the first cancelling user and time.
    return Update(Db(),
                  QStringLiteral("UPDATE T_WORKERADDCLOCKAWAKE SET F_STATE = 2, F_CANCELUSER = ?, F_CANCELTIME = ? "
                                 "WHERE F_ROOMID = ? AND F_STATE = 0"),
                  {aUserName, ServerNowValue(Db()), aRoomID}) > 0;
  }

  bool CancelTeaAwakeByRoomID(const QString& aRoomID) {
    // Works like the cancel above on the tea reminders, but records neither user nor time.
    return Update(Db(), QStringLiteral("UPDATE T_TEAAWAKE SET F_STATE = 2 WHERE F_ROOMID = ? AND F_STATE = 0"),
                  {aRoomID}) > 0;
  }

  // Makes the shop's room-state snapshot (rooms with their states from the
  // open bills) and tells every workstation that the rooms changed.
  void AsyncNotifyGenerateRoom(const QString& pvShopID) {
    // The snapshot is written before the broadcast, so a workstation that reads it on the message
    // finds the new state.
    RegenerateRoomSnapshot(Db(), pvShopID);
    BroadcastToChannel(QStringLiteral("1"));
  }
};

// ---- TReceiveRule -----------------------------------------------------

class TReceiveJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  Variant GetRoomIDByCheckoutID(const QString& ACheckOutID) {
    // DISTINCT is needed because several receptions of one checkout may share a room; receptions
    // without a room are left out.
    return Packets().Query(
        QStringLiteral("SELECT DISTINCT F_ROOMID FROM T_RECEIVE WHERE F_CHECKOUTID = ? AND F_ROOMID IS NOT NULL "
                       "AND F_ROOMID <> '' ORDER BY F_ROOMID"),
        {Variant(ACheckOutID)});
  }

  // The receptions of the room that are not checked out yet.
  Variant GetNotCheckOutRoom(const QString& aShopID, const QString& aRoomID) {
    // An open reception may hold NULL or an empty text as its checkout id, so both are tested.
    return Packets().Query(
        QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_SHOPID = ? AND F_ROOMID = ? "
                       "AND (F_CHECKOUTID IS NULL OR F_CHECKOUTID = '') ORDER BY F_ID"),
        {Variant(aShopID), Variant(aRoomID)});
  }
};

// ---- TMicroPayRule ----------------------------------------------------

class TMicroPayJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // Marks the payment as taken by the checkout; false when it is unknown.
  bool SetProcessID(const QString& aMicroPayID, const QString& ASupplentID, const QString& ACheckoutID) {
    // The values are bound by position: supplement id, checkout id, time, and last the payment id
    // for the WHERE.
    return Update(Db(),
                  QStringLiteral("UPDATE T_MICROPAY SET F_ISPROCESS = 1, F_SUPPLENTID = ?, F_CHECKOUTID = ?, "
                                 "F_PROCESSTIME = ? WHERE F_ID = ?"),
                  {ASupplentID, ACheckoutID, ServerNowValue(Db()), aMicroPayID}) > 0;
  }
};

// ---- TWorkerQueueRule -------------------------------------------------

class TWorkerQueueJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // Serving technicians whose service should have ended are overtime.
  bool UpdateWorkerOverTimeByStartDateTime(const QString& aShopID) {
    // Rows already flagged are skipped, so true means that at least one technician has newly
    // become overtime. A service that ends exactly now is not yet overtime, and one without an end
    // time never is.
    return Update(Db(),
                  QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISOVERTIME = 1 WHERE F_SHOPID = ? AND F_STATE = 1 "
                                 "AND F_ENDDATETIME IS NOT NULL AND F_ENDDATETIME < ? AND COALESCE(F_ISOVERTIME, 0) = 0"),
                  {aShopID, ServerNowValue(Db())}) > 0;
  }

  // Closes the gaps of each job title's queue: places 1, 2, 3 ... in the
  // present order. True when a place changed.
  bool UpdateWorkerQueue(const QString& aShopID) {
    // Reading the places and writing the new ones happen in one transaction, so the numbering is
    // stored as a whole or not at all.
    TWriteTransaction tx(Db());
    // The sort by job title lets one pass number every queue, and F_ID decides between equal
    // places. Places 2, 2, 5 of one title become 1, 2, 3, and only the first and third rows are
    // written.
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "SELECT F_ID, F_HEADSHIPID, F_INDEX FROM T_WORKERQUEUE WHERE F_SHOPID = ? "
        "ORDER BY F_HEADSHIPID, F_INDEX, F_ID"));
    q.addBindValue(aShopID);
    TDatabase::Exec(q);
    struct TPlace {
      QString id;
      int index;
    };
    // Changes are gathered first and written after the query is finished, so the table is not
    // updated while it is still being read.
    std::vector<TPlace> changes;
    QString headship;
    int next = 0;
    bool first = true;
    while (q.next()) {
      const QString h = q.value(1).toString();
      // Numbering starts again at 1 with each new job title, which works only because the rows
      // arrive grouped by title.
      if (first || h != headship) next = 0;
      first = false;
      headship = h;
      ++next;
      // A row without a place always gets one; a row that already has the right place is not
      // written.
      if (q.value(2).isNull() || q.value(2).toInt() != next) changes.push_back({q.value(0).toString(), next});
    }
    q.finish();
    // The statement is prepared once. After each run addBindValue starts again at the first
    // placeholder, so every round binds both values.
    QSqlQuery u = Db().Prepare(QStringLiteral("UPDATE T_WORKERQUEUE SET F_INDEX = ? WHERE F_ID = ?"));
    for (const TPlace& p : changes) {
      u.addBindValue(p.index);
      u.addBindValue(p.id);
      TDatabase::Exec(u);
    }
    tx.Commit();
    return !changes.empty();
  }

  // Waiting technicians whose shift has ended by aCurTime go off duty.
  bool UpdateWorkerByDate(const QString& aCurTime, const QString& aShopId) {
    // The strict form matters because the statement compares times as text: "09:30:00" sorts
    // before "18:00:00", but "9:30:00" would sort after it.
    static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    if (!time.match(aCurTime).hasMatch()) throw std::runtime_error(("时间格式错误: " + aCurTime).toStdString());
    // Only rows in state 0 move to state 3, so technicians in another state keep it even when
    // their shift is over. A shift ending exactly at aCurTime counts as ended.
    return Update(Db(),
                  QStringLiteral("UPDATE T_WORKERQUEUE SET F_STATE = 3 WHERE F_SHOPID = ? AND F_STATE = 0 "
                                 "AND F_OFFDUTYTIME IS NOT NULL AND F_OFFDUTYTIME <> '' AND F_OFFDUTYTIME <= ?"),
                  {aShopId, aCurTime}) > 0;
  }
};

// ---- TUpdateReportFileRule --------------------------------------------

class TUpdateReportFileJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // The entries waiting for the workstation, in the files' order.
  Variant GetWaitForUpdateListByComputeId(const QString& aComputeId) {
    // A NULL F_ISDOWNLOADED counts as still waiting. The inner join leaves out entries whose file
    // row no longer exists.
    return Packets().Query(
        QStringLiteral("SELECT c.F_ID, c.F_PID FROM T_UPDATEREPORTFILECOMPUTE c "
                       "JOIN T_UPDATEREPORTFILE f ON f.F_ID = c.F_PID "
                       "WHERE c.F_COMPUTEID = ? AND COALESCE(c.F_ISDOWNLOADED, 0) = 0 ORDER BY f.F_INDEX, c.F_ID"),
        {Variant(aComputeId)});
  }

  Variant GetUpdateReportFileById(const QString& aId) {
    // aId is the file's id, which the waiting list returns as F_PID.
    return Packets().Query(
        QStringLiteral("SELECT F_ID, F_FILENAME, F_FILEPATH, F_INDEX, F_FILE FROM T_UPDATEREPORTFILE WHERE F_ID = ?"),
        {Variant(aId)});
  }

  // aId is the waiting entry's own F_ID, not the F_PID of the file. Once marked, the entry leaves
  // the waiting list; a second call returns false and keeps the first download time.
  bool MarkFileIsDownLoaded(const QString& aId) {
    return Update(Db(),
                  QStringLiteral("UPDATE T_UPDATEREPORTFILECOMPUTE SET F_ISDOWNLOADED = 1, F_DOWNLOADTIME = ? "
                                 "WHERE F_ID = ? AND COALESCE(F_ISDOWNLOADED, 0) = 0"),
                  {ServerNowValue(Db()), aId}) > 0;
  }
};

// ---- TDataUploadLogRule -----------------------------------------------

class TDataUploadLogJobRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  void Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    // Unlike the methods above, this one reports its outcome through the two output arguments and
    // not by a result.
    SaveDelta(QStringLiteral("T_DATAUPLOADLOG"), aDelta, oErrorCount, oMessage);
  }
};

// The names given here are the ones callers use and differ from the C++ classes: TRoomRule is
// served by TRoomJobRule. The same name may take methods from elsewhere, as TRoomRule does from
// the plain reads of the base data.
void RegisterBackgroundJobRules(TRuleRegistry& r) {
  r.Class<TRoomJobRule>(QStringLiteral("TRoomRule"))
      .Method(u"GetRoomJsonByShopID", &TRoomJobRule::GetRoomJsonByShopID)
      .Method(u"GetLastFreshTimeByShopID", &TRoomJobRule::GetLastFreshTimeByShopID)
      .Method(u"UpdateRoomAudioMuting", &TRoomJobRule::UpdateRoomAudioMuting);
  // The two reminder cancellations are offered under TRoomCallRule although they update tables of
  // their own.
  r.Class<TRoomCallJobRule>(QStringLiteral("TRoomCallRule"))
      .Method(u"SucceedRoom", &TRoomCallJobRule::SucceedRoom)
      .Method(u"CancelWorkerAddClockAwakeByRoomID", &TRoomCallJobRule::CancelWorkerAddClockAwakeByRoomID)
      .Method(u"CancelTeaAwakeByRoomID", &TRoomCallJobRule::CancelTeaAwakeByRoomID)
      .Method(u"AsyncNotifyGenerateRoom", &TRoomCallJobRule::AsyncNotifyGenerateRoom);
  r.Class<TReceiveJobRule>(QStringLiteral("TReceiveRule"))
      .Method(u"GetRoomIDByCheckoutID", &TReceiveJobRule::GetRoomIDByCheckoutID)
      .Method(u"GetNotCheckOutRoom", &TReceiveJobRule::GetNotCheckOutRoom);
  r.Class<TMicroPayJobRule>(QStringLiteral("TMicroPayRule"))
      .Method(u"SetProcessID", &TMicroPayJobRule::SetProcessID);
  r.Class<TWorkerQueueJobRule>(QStringLiteral("TWorkerQueueRule"))
      .Method(u"UpdateWorkerOverTimeByStartDateTime", &TWorkerQueueJobRule::UpdateWorkerOverTimeByStartDateTime)
      .Method(u"UpdateWorkerQueue", &TWorkerQueueJobRule::UpdateWorkerQueue)
      .Method(u"UpdateWorkerByDate", &TWorkerQueueJobRule::UpdateWorkerByDate);
  r.Class<TUpdateReportFileJobRule>(QStringLiteral("TUpdateReportFileRule"))
      .Method(u"GetWaitForUpdateListByComputeId", &TUpdateReportFileJobRule::GetWaitForUpdateListByComputeId)
      .Method(u"GetUpdateReportFileById", &TUpdateReportFileJobRule::GetUpdateReportFileById)
      .Method(u"MarkFileIsDownLoaded", &TUpdateReportFileJobRule::MarkFileIsDownLoaded);
  r.Class<TDataUploadLogJobRule>(QStringLiteral("TDataUploadLogRule"))
      .Method(u"Save", &TDataUploadLogJobRule::Save);
}

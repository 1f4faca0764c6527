// The server side of the room board's room menu and drag and drop: extra
// room states, setting a room free, cleaning records, tea service done,
// dismissed reminders, the reminder pause and moving a tile's open bills.
#include <QSqlQuery>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/depurate_rule.h"
#include "srv/frontdesk/remind_scheme_rule.h"
#include "srv/frontdesk/room_rule.h"

// The extra state text of a room of the shop (empty: none). The column
// holds 20 characters; a longer name is refused.
bool srv::TRoomRule::SetRoomStatePlus(const QString& aShopID, const QString& aRoomID, const QString& aState) {
  if (aState.size() > 20) return false;
  const QVariant value = aState.isEmpty() ? QVariant() : QVariant(aState);
  return ChangedRows(Db(), QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = ? WHERE F_ID = ? AND F_SHOPID = ?"),
                    {value, aRoomID, aShopID}) > 0;
}

// Sets one of the stored room states. A room with an open reception keeps
// its state: only the recount (UpdateStateByID) takes it out of use.
bool srv::TRoomRule::SetRoomState(const QString& aRoomId, const QString& aState) {
  static const QStringList stored = {QStringLiteral("空闲"), QStringLiteral("未点单"), QStringLiteral("使用中"),
                                     QStringLiteral("占用"), QStringLiteral("已完成"), QStringLiteral("已结账")};
  if (!stored.contains(aState)) return false;
  TWriteTransaction tx(Db());
  const bool open = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND ") +
                                    QString::fromUtf16(WEXO_OPEN_BILL),
                                {aRoomId})
                        .toInt() > 0;
  if (open && (aState == u"空闲" || aState == u"已结账")) return false;
  const int n = Db().Exec(aState == u"空闲" ? QStringLiteral("UPDATE T_ROOM SET F_STATE = ?, F_CHECKOUTTIME = NULL WHERE F_ID = ?")
                                             : QStringLiteral("UPDATE T_ROOM SET F_STATE = ? WHERE F_ID = ?"),
                          {aState, aRoomId})
                    .numRowsAffected();
  tx.Commit();
  return n > 0;
}

// A cleaning of the room: "S" opens a record for the technician (or
// "随意", anyone), "E" ends the room's open records.
bool srv::TDepurateRule::SetDepurateState(const QString& aRoomID, const QString& aShopID, const QString& aWorkerID,
                                          const QString& aType) {
  if (aRoomID.isEmpty()) return false;
  if (aType == u"S")
    return ChangedRows(Db(),
                      QStringLiteral("INSERT INTO T_DEPURATE (F_ID, F_SHOPID, F_ROOMID, F_WORKERID, F_WORKERIDS, F_STATE, "
                                     "F_DATETIME, F_STARTDATETIME) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), aShopID, aRoomID, aWorkerID, aWorkerID,
                       ServerNowValue(Db()), ServerNowValue(Db())}) > 0;
  if (aType == u"E")
    return ChangedRows(Db(),
                      QStringLiteral("UPDATE T_DEPURATE SET F_STATE = 1, F_ENDDATETIME = ? WHERE F_ROOMID = ? AND "
                                     "F_SHOPID = ? AND COALESCE(F_STATE, 0) = 0"),
                      {ServerNowValue(Db()), aRoomID, aShopID}) > 0;
  return false;
}

// Dismisses the room's reminders of one kind (0, 1, 2: the kinds of the
// reminder schemes) now; aMinute is kept with it, and the schemes remind
// again once it has passed. The room's open reminder calls (kind 1 of the
// room-call list) are closed with them, or the pop-up would list them again.
bool srv::TRemindSchemeRule::CancelrccessRemindState(const QString& aRoomID, int aType, int aMinute) {
  if (aRoomID.isEmpty()) return false;
  TWriteTransaction tx(Db());
  const QVariant now = ServerNowValue(Db());
  Db().Exec(QStringLiteral("DELETE FROM T_ROOMREMINDSTATE WHERE F_ROOMID = ? AND F_TYPE = ?"), {aRoomID, aType});
  Db().Exec(QStringLiteral("INSERT INTO T_ROOMREMINDSTATE (F_ROOMID, F_TYPE, F_MINUTE, F_CANCELTIME) VALUES (?, ?, ?, ?)"),
            {aRoomID, aType, aMinute, now});
  Db().Exec(QStringLiteral("UPDATE T_ROOMCALL SET F_STATE = 1, F_SUCCEEDTIME = ? WHERE F_ROOMID = ? AND F_TYPE = '1' "
                           "AND F_STATE = 0"),
            {now, aRoomID});
  tx.Commit();
  return true;
}

// The room calls closed, a technician's add-clock reminder closed from the
// room-call pop-up, a room's tea reminders cancelled, and the pause of a
// room's automatic reminders.
#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/room_call_rule.h"

// AID is the reminder's id or, as the pop-up sends it, its room: the
// waiting reminders are cancelled by the call's operator, and the room's open
// add-clock calls (kind 3) are closed with them, in one transaction.
bool srv::TRoomCallRule::CancelWorkerAddClockAwake(const QString& AID, const QString& AUserName) {
  if (AID.trimmed().isEmpty()) return false;
  int changed = 0;
  TSaveSteps steps;
  steps.statements = [&] {
    const QVariant now = ServerNowValue(Db());
    changed += Db().Exec(
                           QStringLiteral("UPDATE T_WORKERADDCLOCKAWAKE SET F_STATE = 2, F_CANCELUSER = ?, F_CANCELTIME = ? "
                                          "WHERE (F_ID = ? OR F_ROOMID = ?) AND F_STATE = 0"),
                           {ActingOperator(AUserName), now, AID, AID}).numRowsAffected();
    changed += Db().Exec(
                           QStringLiteral("UPDATE T_ROOMCALL SET F_STATE = 1, F_SUCCEEDTIME = ? WHERE F_ROOMID = ? "
                                          "AND F_TYPE = '3' AND F_STATE = 0"),
                           {now, AID}).numRowsAffected();
  };
  return SaveInTransaction(steps).errorCount == 0 && changed > 0;
}

// The pause of the room's automatic reminders (the menu's 暂停提醒).
bool srv::TRoomCallRule::SetRoomAutoTeaStopByRoomID(const QString& ARoomID, const QString& AShopID, bool AIsStop) {
  return ChangedRows(Db(), QStringLiteral("UPDATE T_ROOM SET F_ISREMINDSTOP = ? WHERE F_ID = ? AND F_SHOPID = ?"),
                    {AIsStop ? 1 : 0, ARoomID, AShopID}) > 0;
}

// Closes the room's open calls; the number closed, oType the kind of the
// latest of them.
int srv::TRoomCallRule::SucceedRoom(const QString& aShopID, const QString& aRoomID, const QString& aWorkerID,
                                    QString& oType) {
  TWriteTransaction tx(Db());
  oType = Db().Scalar(QStringLiteral("SELECT F_TYPE FROM T_ROOMCALL WHERE F_SHOPID = ? AND F_ROOMID = ? AND F_STATE = 0 "
                                     "ORDER BY F_DATETIME DESC, F_AUTOID DESC"),
                      {aShopID, aRoomID})
              .toString();
  const int n = Db().Exec(QStringLiteral("UPDATE T_ROOMCALL SET F_STATE = 1, F_SUCCEEDTIME = ?, F_WORKERID = ? "
                                         "WHERE F_SHOPID = ? AND F_ROOMID = ? AND F_STATE = 0"),
                          {ServerNowValue(Db()), aWorkerID, aShopID, aRoomID})
                    .numRowsAffected();
  tx.Commit();
  return n;
}

bool srv::TRoomCallRule::CancelWorkerAddClockAwakeByRoomID(const QString& aUserName, const QString& aRoomID) {
  return ChangedRows(Db(),
                QStringLiteral("UPDATE T_WORKERADDCLOCKAWAKE SET F_STATE = 2, F_CANCELUSER = ?, F_CANCELTIME = ? "
                               "WHERE F_ROOMID = ? AND F_STATE = 0"),
                {ActingOperator(aUserName), ServerNowValue(Db()), aRoomID}) > 0;
}

bool srv::TRoomCallRule::CancelTeaAwakeByRoomID(const QString& aRoomID) {
  return ChangedRows(Db(), QStringLiteral("UPDATE T_TEAAWAKE SET F_STATE = 2 WHERE F_ROOMID = ? AND F_STATE = 0"),
                {aRoomID}) > 0;
}

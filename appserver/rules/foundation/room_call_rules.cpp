// Closing a technician's add-clock reminder from the room-call pop-up, and
// the pause of a room's automatic reminders.
#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/room_call_rule.h"

// AID is the reminder's id or, as the pop-up sends it, its room: the
// waiting reminders are cancelled by aUserName, and the room's open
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
                           {AUserName, now, AID, AID}).numRowsAffected();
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

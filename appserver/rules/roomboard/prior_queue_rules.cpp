// The server side of the board's prior queue and room devices: moving a
// waiting line in the walkthrough order, the waiting line a technician who
// became free would take next, and the commands to the outside door locks.
// Every value reaches the SQL as a bound parameter.
#include <QSqlQuery>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/room_rule.h"

bool srv::TRoomRule::AddBangWeiAction(const QString& aShopID, const QString& aRoomShowID, const QString& aBangWeiRoomCode,
                                      const QString& aUserID, const QString& aState) {
  if (aBangWeiRoomCode.trimmed().isEmpty() || (aState != u"0" && aState != u"1")) return false;
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("INSERT INTO T_BANGWEIACTION (F_ID, F_SHOPID, F_ROOMSHOWID, F_BANGWEIROOMCODE, F_USERID, "
                           "F_STATE, F_DATETIME, F_DONE) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), aShopID, aRoomShowID, aBangWeiRoomCode, ActingOperator(aUserID), aState,
             Db().ToDb(Variant(ServerNow()), TColumnKind::DateTime)});
  tx.Commit();
  return true;
}

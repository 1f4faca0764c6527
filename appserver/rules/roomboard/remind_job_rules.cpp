// The background service's room reminders: tea and room calls waiting
// too long, and the reminder schemes' due reminders (tea for rooms with an
// open bill, the room check of the scheme's rooms, the hurry-up of ordered
// lines not started), each room's reminder of a kind kept back until its
// interval has passed or its dismissal (T_ROOMREMINDSTATE) runs out.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/remind_scheme_rule.h"

namespace {

struct TRemindRow {
  int Type;
  QString Room, Message;
};

Variant RemindRowsPacket(const std::vector<TRemindRow>& rows) {
  TDataPacket p;
  p.Fields = {{QStringLiteral("F_TYPE"), ftInteger}, {QStringLiteral("F_ROOMID"), ftString, 20},
              {QStringLiteral("F_MSG"), ftString, 500}};
  for (const TRemindRow& r : rows) {
    TPacketRow row;
    row.State = TPacketRowState::Unmodified;
    row.Values = {Variant(r.Type), Variant(r.Room), Variant(r.Message)};
    p.Rows.push_back(std::move(row));
  }
  return Variant(p.ToJson());
}

}  // namespace

// Rooms whose open tea bill (F_TYPE 0) or waiting call (F_TYPE 1) is older
// than its minutes; a kind with 0 minutes is left out.
Variant srv::TRemindSchemeRule::GetTimeOutBill(const QString& aShopID, int aTeaMinute, int aCallMinute) {
  const TDateTime now = ServerNow();
  std::vector<Variant> p;
  QStringList parts;
  if (aTeaMinute > 0) {
    parts << QStringLiteral("SELECT 0 AS F_TYPE, t.F_ROOMID FROM T_TEABILL t WHERE t.F_SHOPID = ? AND COALESCE(t.F_STATE, 0) = 0 "
                            "AND COALESCE(t.F_ROOMID, '') <> '' AND t.F_STARTDATETIME <= ?");
    p.push_back(Variant(aShopID));
    p.push_back(Variant::fromQVariant(Db().ToDb(Variant(now.IncMinute(-aTeaMinute)), TColumnKind::DateTime)));
  }
  if (aCallMinute > 0) {
    parts << QStringLiteral("SELECT 1 AS F_TYPE, c.F_ROOMID FROM T_ROOMCALL c WHERE c.F_SHOPID = ? AND c.F_STATE = 0 "
                            "AND COALESCE(c.F_ROOMID, '') <> '' AND c.F_DATETIME <= ?");
    p.push_back(Variant(aShopID));
    p.push_back(Variant::fromQVariant(Db().ToDb(Variant(now.IncMinute(-aCallMinute)), TColumnKind::DateTime)));
  }
  if (parts.isEmpty()) parts << QStringLiteral("SELECT 0 AS F_TYPE, F_ROOMID FROM T_TEABILL WHERE 1 = 0");
  return Packets().Query(QStringLiteral("SELECT DISTINCT F_TYPE, F_ROOMID FROM (") + parts.join(QStringLiteral(" UNION ")) +
                             QStringLiteral(") x ORDER BY F_TYPE, F_ROOMID"),
                         p);
}

// The due reminders of the shop's schemes that are on; each one answered
// is kept back for the scheme's interval.
bool srv::TRemindSchemeRule::AutoPrccessRemind(const QString& aShopID, Variant& oRemindBill) {
  oRemindBill = Variant();
  std::vector<TRemindRow> rows;
  TSaveSteps steps;
  steps.statements = [&] {
    rows.clear();
    const TDateTime now = ServerNow();
    const QVariant nowValue = ServerNowValue(Db());
    struct TScheme {
      int Type, First, Interval;
      QString Rooms, Text;
    };
    std::vector<TScheme> schemes;
    for (QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_TYPE, COALESCE(F_FIRSTMINUTE, 0), COALESCE(F_INTERVALMINUTE, 0), "
                                                "COALESCE(F_ROOMID, ''), COALESCE(F_MSGMASTERPLATE, '') FROM T_REMINDSCHEME "
                                                "WHERE F_SHOPID = ? AND F_STATE = 1 ORDER BY F_TYPE, F_AUTOID"),
                                 {aShopID});
         q.next();)
      schemes.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                         q.value(4).toString()});
    // When each room's reminder of a kind may come again.
    std::map<std::pair<QString, int>, TDateTime> heldUntil;
    for (QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ROOMID, F_TYPE, COALESCE(F_MINUTE, 0), F_CANCELTIME FROM T_ROOMREMINDSTATE"), {});
         q.next();) {
      const Variant at = Db().FromDb(q.value(3), TColumnKind::DateTime);
      if (!at.isEmptyOrNull()) heldUntil[{q.value(0).toString(), q.value(1).toInt()}] = at.toDateTime().IncMinute(q.value(2).toInt());
    }
    const auto due = [&](const QString& room, int type) {
      auto it = heldUntil.find({room, type});
      return it == heldUntil.end() || it->second.value() <= now.value();
    };
    const QString stopped = QStringLiteral("COALESCE((SELECT rm.F_ISREMINDSTOP FROM T_ROOM rm WHERE rm.F_ID = r.F_ROOMID), 0) = 0");
    // A room's id is no longer than its column.
    const TTableInfo* roomTable = Db().Catalog().Table(QStringLiteral("T_ROOM"));
    const TColumnInfo* roomId = roomTable ? roomTable->Column(QStringLiteral("F_ID")) : nullptr;
    const int roomWidth = roomId ? roomId->size : 0;
    for (const TScheme& s : schemes) {
      QStringList rooms;
      if (s.Type == 0 || s.Type == 2) {
        // Tea: rooms whose open bill is older than the first minutes;
        // hurry-up: rooms with a line ordered that long ago and not started.
        const QString sql =
            s.Type == 0
                ? QStringLiteral("SELECT DISTINCT r.F_ROOMID FROM T_RECEIVE r WHERE r.F_SHOPID = ? AND ") +
                      QString::fromUtf16(u"(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')") +
                      QStringLiteral(" AND COALESCE(r.F_ROOMID, '') <> '' AND r.F_DATETIME <= ? AND ") + stopped
                : QStringLiteral("SELECT DISTINCT r.F_ROOMID FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                                 "WHERE r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') "
                                 "AND COALESCE(r.F_ROOMID, '') <> '' AND c.F_STARTDATETIME IS NULL AND c.F_ENDDATETIME IS NULL "
                                 "AND c.F_ENTERDATETIME <= ? AND ") +
                      stopped;
        for (QSqlQuery q = Db().Exec(sql + QStringLiteral(" ORDER BY r.F_ROOMID"),
                                     {aShopID, Db().ToDb(Variant(now.IncMinute(-s.First)), TColumnKind::DateTime)});
             q.next();)
          rooms << q.value(0).toString();
      } else if (s.Type == 1) {
        // An item longer than a room's id names no room (nor fits its
        // state row): skipped.
        for (const QString& room : UnquotedList(s.Rooms))
          if (roomWidth <= 0 || room.size() <= roomWidth) rooms << room;
      }
      for (const QString& room : rooms) {
        if (room.isEmpty() || !due(room, s.Type)) continue;
        rows.push_back({s.Type, room, s.Text});
        heldUntil[{room, s.Type}] = now.IncMinute(s.Interval);
        Db().Exec(QStringLiteral("DELETE FROM T_ROOMREMINDSTATE WHERE F_ROOMID = ? AND F_TYPE = ?"), {room, s.Type});
        Db().Exec(QStringLiteral("INSERT INTO T_ROOMREMINDSTATE (F_ROOMID, F_TYPE, F_MINUTE, F_CANCELTIME) VALUES (?, ?, ?, ?)"),
                  {room, s.Type, s.Interval, nowValue});
      }
    }
  };
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount != 0) return false;
  if (!rows.empty()) oRemindBill = RemindRowsPacket(rows);
  return true;
}

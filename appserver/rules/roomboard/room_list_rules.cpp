// The rooms' lists as the workstations download and save them: rooms (the
// door-lock room codes of the mapping window among them), room areas, room
// charging segments, call kinds and call bells, a room's sound muted and
// the rooms a reservation takes.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "srv/frontdesk/room_rule.h"

namespace {

const TDeltaTables RoomSaveTables({u"TRoomRule.Save"}, {u"T_ROOM"});
const TDeltaTables CallTables({u"TRoomRule.SaveCall"}, {u"T_CALL"});
const TDeltaTables XunlingTables({u"TRoomRule.SaveXunling"}, {u"T_XUNLING"});

}  // namespace

void srv::TRoomRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ROOM"), aDelta, oErrorCount, oMessage);
}

Variant srv::TRoomRule::GetRoomArea(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_ROOMAREA WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID",
                   u"T_ROOMAREA", aShopID);
}

Variant srv::TRoomRule::GetByShopID(const QString& aShopID) {
  return NamedShopRows(Packets(),
                       {u"T_ROOM", u"r", u"f.F_NAME AS F_FLOORNAME, t.F_NAME AS F_ROOMTYPENAME",
                        u"LEFT JOIN T_FLOOR f ON f.F_AUTOID = r.F_FLOORAUTOID LEFT JOIN T_ROOMTYPE t ON t.F_ID = r.F_ROOMTYPEID",
                        u"r.F_SHOPID, r.F_SHOWID"},
                       aShopID);
}

Variant srv::TRoomRule::GetRoomCostType(const QString& aShopID) {
  return NamedShopRows(Packets(),
                       {u"T_ROOMCOSTTYPE", u"c", u"g.F_NAME AS F_GOODSNAME", u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID",
                        u"c.F_ROOMTYPEID, c.F_STARTMINUTE"},
                       aShopID);
}

Variant srv::TRoomRule::GetAllCall(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_CALL WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_CALL",
                   aShopId);
}

void srv::TRoomRule::SaveCall(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CALL"), aDelta, oErrorCount, oMessage);
}

Variant srv::TRoomRule::GetAllXunling(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_XUNLING WHERE {shop:F_SHOPID} ORDER BY F_ROOMID, F_LINGID",
                   u"T_XUNLING", aShopId);
}

void srv::TRoomRule::SaveXunling(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_XUNLING"), aDelta, oErrorCount, oMessage);
}

bool srv::TRoomRule::UpdateRoomAudioMuting(const QString& aRoomId, int aIsAudioMuting) {
  return ChangedRows(Db(), QStringLiteral("UPDATE T_ROOM SET F_ISAUDIOMUTING = ? WHERE F_ID = ?"), {aIsAudioMuting, aRoomId}) >
         0;
}

// The listed rooms are taken (F_ISTAKE 1) or, with IsCancel, free of the
// taking again; false for an empty list.
bool srv::TRoomRule::UpdateTakeByID(const QString& aRoomIDs, const QString&, bool IsCancel) {
  const QStringList rooms = UnquotedList(aRoomIDs);
  if (rooms.isEmpty()) return false;
  std::vector<Variant> params{Variant(int32_t(IsCancel ? 0 : 1))};
  const QString in = InCondition(QStringLiteral("F_ID"), rooms, params);
  const QVariantList values = BoundValues(params);
  Db().Exec(QStringLiteral("UPDATE T_ROOM SET F_ISTAKE = ? WHERE %1").arg(in), values);
  BroadcastToChannel(QStringLiteral("1"));
  return true;
}

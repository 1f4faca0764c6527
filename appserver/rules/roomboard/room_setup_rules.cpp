// The shop's places as the set-up windows keep them: room areas, room
// types with their charging segments, rooms and seats. Every save is one transaction; the checks that must hold whatever
// sends the delta (segment rules, unique seats, one group per shop) run on
// the saved rows inside it, so a refusal leaves nothing behind.
#include <QSet>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/delta_rows.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/room_rule.h"

namespace {

const TDeltaTables AreaTables({u"TRoomRule.SaveRoomArea"}, {u"T_ROOMAREA"});
// SaveRoomType takes two deltas, so it names two tables, in the order of its parameters.
const TDeltaTables RoomTypeTables({u"TRoomRule.SaveRoomType"}, {u"T_ROOMTYPE", u"T_ROOMCOSTTYPE"});
const TDeltaTables SeatTables({u"TRoomRule.SaveRoomSeat"}, {u"T_ROOMSEAT"});

// The values of a field in the rows of a delta (new and old values).
QSet<QString> Touched(const TDataPacket& aDelta, const char* aField) {
  QSet<QString> out;
  const int i = aDelta.FieldIndex(QString::fromLatin1(aField));
  // A delta without the field touches nothing, so SaveRoomType then has no type or shop to check.
  if (i < 0) return out;
  for (const TPacketRow& r : aDelta.Rows) {
    if (size_t(i) < r.Values.size() && !r.Values[size_t(i)].isEmptyOrNull()) out << r.Values[size_t(i)].toString();
    // The old value counts too: a segment moved from one type to another changes both, and the
    // type it left must still pass the rules.
    if (size_t(i) < r.Original.size() && !r.Original[size_t(i)].isEmptyOrNull())
      out << r.Original[size_t(i)].toString();
  }
  return out;
}

// The segment rules of one type in one shop, on the stored rows.
void CheckSegments(TDatabase& db, const QString& aType, const QString& aShop) {
  const QVariantList key{aType, aShop};
  // A segment stored with a NULL shop is compared as one with an empty shop, here and in the
  // counts below.
  const QString of = QStringLiteral("F_ROOMTYPEID = ? AND COALESCE(F_SHOPID, '') = ?");
  const int all = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ROOMCOSTTYPE WHERE ") + of, key).toInt();
  // A type without segments is allowed, which also lets SaveRoomType ask about type and shop pairs
  // that have none.
  if (all == 0) return;
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ROOMCOSTTYPE WHERE F_STARTMINUTE = 0 AND ") + of, key).toInt() != 1)
    throw ESaveRefusal(1, QStringLiteral(u"时间断设置错误请检测！必须只有一个开始断为0的时间段"));
  // Counts the segments of the same type and shop that hold one end of segment s; %1 is that end's
  // column. BETWEEN includes both bounds, so s finds itself and a sound end gives exactly 1. With
  // 0-59 and 60-119 each end counts 1; with 0-60 and 60-119 minute 60 lies in both, counts 2 and
  // the save is refused.
  const QString inside = QStringLiteral(
      "(SELECT COUNT(*) FROM T_ROOMCOSTTYPE o WHERE o.F_ROOMTYPEID = s.F_ROOMTYPEID AND COALESCE(o.F_SHOPID, '') = "
      "COALESCE(s.F_SHOPID, '') AND s.%1 BETWEEN o.F_STARTMINUTE AND o.F_ENDMINUTE)");
  // Testing the ends is enough to find an overlap, since of two overlapping segments the one
  // starting later starts inside the other. Gaps are not looked for: 0-59 with 90-119 passes.
  const QString broken =
      QStringLiteral("SELECT COUNT(*) FROM T_ROOMCOSTTYPE s WHERE s.F_ROOMTYPEID = ? AND COALESCE(s.F_SHOPID, '') = ? "
                     "AND (s.F_ENDMINUTE < s.F_STARTMINUTE OR %1 <> 1 OR %2 <> 1)")
          .arg(inside.arg(QStringLiteral("F_STARTMINUTE")), inside.arg(QStringLiteral("F_ENDMINUTE")));
  if (db.Scalar(broken, key).toInt() != 0) throw ESaveRefusal(1, QStringLiteral(u"时间断设置错误请检测!"));
}

}  // namespace

// ---- rooms --------------------------------------------------------------

Variant srv::TRoomRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ROOM WHERE F_ID = ?"), {NotNullText(aID)}, {QStringLiteral("T_ROOM")});
}

Variant srv::TRoomRule::GetVByShopIDList(const QString& aShopIDs) {
  // The LEFT JOINs keep a room that has no type, floor, goods or shop row; its names are then
  // null.
  return PlainRead(Packets(),
                   u"SELECT r.*, t.F_NAME AS F_ROOMTYPE, f.F_NAME AS F_FLOORNAME, g.F_NAME AS F_GOODSNAME, "
                   u"s.F_NAME AS F_SHOPNAME FROM T_ROOM r LEFT JOIN T_ROOMTYPE t ON t.F_ID = r.F_ROOMTYPEID "
                   u"LEFT JOIN T_FLOOR f ON f.F_AUTOID = r.F_FLOORAUTOID LEFT JOIN T_GOODS g ON g.F_ID = r.F_GOODSID "
                   u"LEFT JOIN T_SHOP s ON s.F_ID = r.F_SHOPID WHERE {shop:r.F_SHOPID} ORDER BY r.F_SHOPID, r.F_ID",
                   u"T_ROOM", aShopIDs);
}

// The room and its seats; the shop's boards are made anew.
bool srv::TRoomRule::DeleteByID(const QString& aID, QString& oMessage) {
  // Declared outside the steps because the statements fill it and the step after the commit reads
  // it.
  QString shop;
  TSaveSteps steps;
  steps.statements = [&] {
    // Read before the DELETE, as the room's row is the only source here for the shop to notify.
    shop = ScalarText(Db(), QStringLiteral("SELECT F_SHOPID FROM T_ROOM WHERE F_ID = ?"), {NotNullText(aID)});
    QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_ROOM WHERE F_ID = ?"), {NotNullText(aID)});
    // The refusal is thrown inside the transaction and before the seats are deleted, so an unknown
    // id changes nothing.
    if (q.numRowsAffected() != 1) throw ESaveRefusal(1, QStringLiteral(u"房间不存在!"));
    Db().Exec(QStringLiteral("DELETE FROM T_ROOMSEAT WHERE F_ROOMID = ?"), {NotNullText(aID)});
  };
  steps.afterCommit = [&] {
    // Runs after the commit so that the new boards are made without the room. A room stored
    // without a shop has no board to renew.
    if (!shop.isEmpty()) AsyncNotifyGenerateRoom(shop);
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

Variant srv::TRoomRule::GetRoomTypeByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ROOMTYPE WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_ROOMTYPE")});
}

Variant srv::TRoomRule::GetRoomCostTypeByTypeID(const QString& aShopid, const QString& aTypeId) {
  // Only segments stored under exactly this shop are returned; an empty shop id gives those stored
  // without one. The order by start minute lists them as they follow each other in time.
  return Packets().Query(
      QStringLiteral("SELECT c.*, g.F_NAME AS F_GOODSNAME FROM T_ROOMCOSTTYPE c LEFT JOIN T_GOODS g ON g.F_ID = "
                     "c.F_GOODSID WHERE COALESCE(c.F_SHOPID, '') = ? AND c.F_ROOMTYPEID = ? ORDER BY c.F_STARTMINUTE"),
      {NotNullText(aShopid), NotNullText(aTypeId)}, {QStringLiteral("T_ROOMCOSTTYPE")});
}

// The type and its segments together; the segment rules are checked again
// on every type and shop the segments touch.
void srv::TRoomRule::SaveRoomType(const Variant& aDelta, const Variant& aDeltaDetail, int& oErrorCount,
                                  QString& oMessage) {
  TDataPacket types, segments;
  TSaveSteps steps;
  // Both deltas are unpacked here and kept outside the lambdas, since the statements step uses
  // them afterwards.
  steps.before = [&] {
    types = DeltaOrEmpty(aDelta);
    segments = DeltaOrEmpty(aDeltaDetail);
  };
  steps.statements = [&] {
    // Both tables are written before the first check because CheckSegments counts stored rows, not
    // the delta. Segments can therefore pass through a broken state while the rows are applied;
    // only the final state must hold.
    Apply(Db(), QStringLiteral("T_ROOMTYPE"), types);
    Apply(Db(), QStringLiteral("T_ROOMCOSTTYPE"), segments);
    const QSet<QString> shops = Touched(segments, "F_SHOPID");
    // Every touched type is checked with every touched shop, not just the pairs found in one row:
    // 2 types and 3 shops make 6 checks, besides the one without a shop for each type.
    for (const QString& type : Touched(segments, "F_ROOMTYPEID")) {
      CheckSegments(Db(), type, QString());
      for (const QString& shop : shops) CheckSegments(Db(), type, shop);
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

void srv::TRoomRule::SaveRoomArea(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ROOMAREA"), aDelta, oErrorCount, oMessage);
}

Variant srv::TRoomRule::GetRoomSeat(const QString& aShopID, const QString& aRoomID) {
  return Packets().Query(
      QStringLiteral("SELECT * FROM T_ROOMSEAT WHERE COALESCE(F_SHOPID, '') = ? AND F_ROOMID = ? ORDER BY F_SEATID"),
      {NotNullText(aShopID), NotNullText(aRoomID)}, {QStringLiteral("T_ROOMSEAT")});
}

// Seat codes and seat names are unique within a room.
void srv::TRoomRule::SaveRoomSeat(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket seats;
  TSaveSteps steps;
  steps.before = [&] { seats = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    Apply(Db(), QStringLiteral("T_ROOMSEAT"), seats);
    // The codes and the shown names are checked separately, so two seats clash if either one is
    // equal. GROUP BY puts NULLs in one group, so two seats of a room without a shown name also
    // count as repeated.
    for (const char* column : {"F_SEATID", "F_SEATSHOWID"}) {
      // The count covers the stored seats of all rooms, not only those in the delta.
      const int twice =
          Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT F_ROOMID FROM T_ROOMSEAT GROUP BY F_ROOMID, %1 "
                                     "HAVING COUNT(*) > 1) d")
                          .arg(QString::fromLatin1(column)))
              .toInt();
      if (twice) throw ESaveRefusal(1, QStringLiteral(u"当前房间存在重复的座位号!"));
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

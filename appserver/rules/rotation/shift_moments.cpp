// Where the technicians stand in their shifts: the mid-shift break and the
// approach of the end of duty, from the shift times of their queue rows,
// and who is on leave.
#include <cmath>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"

namespace {

// Minutes since midnight of a time of day (any date part), -1 for none.
int MinuteOfDay(const Variant& aValue) {
  if (aValue.isEmptyOrNull()) return -1;
  const double days = aValue.toDateTime().value();
  // The fraction of the day is the time: 0.75 gives 1080, 18:00. Rounding can lift 23:59:40 to
  // 1440, which the modulo brings back to 0.
  return int(std::lround((days - std::floor(days)) * 24 * 60)) % (24 * 60);
}

}  // namespace

// A technician with several queue rows is in a set as soon as one of them qualifies. With
// aNearMinutes at 0 or below, NearOffDuty stays empty.
TShiftMoments ShiftMoments(TDatabase& aDb, const QString& aShopID, TDateTime aNow, int aNearMinutes) {
  std::vector<Variant> p;
  const Variant rows = TPacketService(aDb).Query(
      QStringLiteral("SELECT F_WORKERID, F_ENDTIME, F_OUTTIME, F_OUTOFFTIME FROM T_WORKERQUEUE WHERE ") +
          ShopCondition(QStringLiteral("F_SHOPID"), aShopID, p),
      p);
  TShiftMoments m;
  if (rows.isEmptyOrNull()) return m;
  const TDataPacket packet = TDataPacket::Parse(rows.toBytes());
  const int now = MinuteOfDay(Variant(aNow));
  constexpr int Day = 24 * 60;
  for (const TPacketRow& row : packet.Rows) {
    if (row.Values.size() < 4) continue;
    const QString worker = TextOf(row.Values[0]);
    const int end = MinuteOfDay(row.Values[1]), out = MinuteOfDay(row.Values[2]), back = MinuteOfDay(row.Values[3]);
    // Equal times count as no break; the midnight branch below would otherwise take them for a
    // whole day.
    if (out >= 0 && back >= 0 && out != back) {
      // The break includes its first minute but not its last. One from 23:00 to 01:00 (1380 to 60)
      // runs over midnight, so 00:30 (30) is inside by now < back.
      const bool inside = out < back ? (now >= out && now < back) : (now >= out || now < back);
      if (inside) m.InBreak.insert(worker);
    }
    // Minutes left until the end, wrapped over midnight: end 00:30 at 23:30 gives (30 - 1410 +
    // 1440) % 1440 = 60. A minute after the end it is 1439, so the technician normally drops out.
    if (end >= 0 && aNearMinutes > 0 && (end - now + Day) % Day <= aNearMinutes) m.NearOffDuty.insert(worker);
  }
  return m;
}

Variant WithBreakTimes(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow) {
  if (aQueue.isEmptyOrNull()) return aQueue;
  TDataPacket p = TDataPacket::Parse(aQueue.toBytes());
  const int fWorker = p.FieldIndex(QStringLiteral("F_WORKERID")), fBreak = p.FieldIndex(QStringLiteral("F_ISBREAKTIME"));
  // A packet without either column goes back unchanged.
  if (fWorker < 0 || fBreak < 0) return aQueue;
  const std::set<QString> inBreak = ShiftMoments(aDb, aShopID, aNow, 0).InBreak;
  p.Fields[size_t(fBreak)].DataType = ftInteger;
  for (TPacketRow& row : p.Rows)
    if (!row.Values.empty()) row.Values[size_t(fBreak)] = Variant(inBreak.count(TextOf(row.Values[size_t(fWorker)])) ? 1 : 0);
  return Variant(p.ToJson());
}

int TechniciansOnLeave(TDatabase& aDb, const QString& aShopID) {
  std::vector<Variant> p{Variant::fromQVariant(ServerNowValue(aDb))};
  // The time is already in p because its placeholder comes before the shop condition in the
  // statement.
  const QString shop = ShopCondition(QStringLiteral("q.F_SHOPID"), aShopID, p);
  // Leave lasts until its actual end is recorded, even past the planned one. DISTINCT counts a
  // technician with several queue rows once.
  return aDb
      .Scalar(QStringLiteral("SELECT COUNT(DISTINCT q.F_WORKERID) FROM T_WORKERQUEUE q WHERE EXISTS (SELECT 1 FROM "
                             "T_WORKERLEAVE l WHERE l.F_WORKERID = q.F_WORKERID AND l.F_BEGINTIME <= ? AND "
                             "l.F_ENDLEAVETIME IS NULL) AND ") +
                  shop,
              BoundValues(p))
      .toInt();
}

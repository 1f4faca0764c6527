/*
 * Loads, filters and sorts what a tea-service wall screen shows, and keeps its settings in an ini
 * file. RunTeaMonitorLoad reads room calls and tea bills from the server and posts them as message
 * 2; ApplyData unpacks that value into the datasets, then fetches the waiting and finished orders
 * itself. The room ids in RoomClone tie the parts together: FilterRooms fills the set from the
 * room cursor, and both order lists drop orders whose room is not in it. With no open room cursor
 * the set is empty and so are both lists, so TakeRoomSnapshot belongs before the first ApplyData.
 */
#include "monitors/tea_monitor_data.h"

#include <QVariantMap>
#include <algorithm>
#include <map>

#include "foundation/shared/common_routines.h"
#include "foundation/wexo_logger.h"
#include "monitors/monitor_data_sets.h"
#include "monitors/monitor_rules.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "foundation/board_fields.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;

namespace {

// Reversed or equal times give 0, so a clock slightly behind the order time never yields a
// negative wait, which would clash with the -1 that stands for "no time".
int TeaMinutesBetween(TDateTime aFrom, TDateTime aTo) {
  return aTo <= aFrom ? 0 : int(TDateTime::MinutesBetween(aFrom, aTo));
}

QString RoomShowIdOf(const QString& aRoomId) {
  TClientDataSet* rooms = CdsDSSM ? CdsDSSM->cdsRoom() : nullptr;
  if (!IsOpen(rooms)) return QString();
  const Variant v = rooms->Lookup(QStringLiteral("F_ID"), Variant(aRoomId), QStringLiteral("F_SHOWID"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// Looks the id up to fetch the id itself, which makes the lookup a plain existence test.
bool IsSharedRoom(const QString& aRoomId) {
  TClientDataSet* rooms = CdsDSSM ? CdsDSSM->cdsRoom() : nullptr;
  return IsOpen(rooms) && !rooms->Lookup(QStringLiteral("F_ID"), Variant(aRoomId), QStringLiteral("F_ID")).isEmptyOrNull();
}

// Turns a server packet into orders, resolving the room number from the shared room list. A null
// packet gives an empty list and never reaches SetData.
std::vector<TTeaOrder> OrdersOf(const Variant& aPacket) {
  std::vector<TTeaOrder> out;
  TClientDataSet ds;
  if (aPacket.isEmptyOrNull()) return out;
  ds.SetData(aPacket);
  EachRow(&ds, [&] {
    TTeaOrder o;
    o.GoodsId = Text(&ds, QStringLiteral("F_GoodsID"));
    o.GoodsName = Text(&ds, QStringLiteral("F_GoodsNAME"));
    o.RoomId = Text(&ds, QStringLiteral("F_ROOMID"));
    o.RoomShowId = RoomShowIdOf(o.RoomId);
    o.MinisterId = Text(&ds, QStringLiteral("F_MINISTERID"));
    // The packet carries an archives id here, which is replaced by the worker id; an order without
    // a technician skips the lookup.
    if (!o.MinisterId.isEmpty()) o.MinisterId = GetWorkerIDByArchivesID(o.MinisterId);
    o.ReceiveId = Text(&ds, QStringLiteral("F_RECEIVEID"));
    // The cast cuts off fractions: an amount of 2.7 becomes 2.
    o.Amount = int(Number(&ds, QStringLiteral("F_AMOUNT")));
    o.Start = Date(&ds, QStringLiteral("F_STARTDATETIME"));
    o.End = Date(&ds, QStringLiteral("F_ENDDATETIME"));
    out.push_back(std::move(o));
  });
  return out;
}

const QString kTeaSection = QStringLiteral("Settings");

}  // namespace

// 占用 and 使用中 share the CheckIn tick. A state not listed here is also painted as 空闲.
QString TTeaMonitorSettings::ShownState(const QString& s) const {
  const bool shown = s == u"空闲" || ((s == u"占用" || s == u"使用中") && CheckIn) || (s == u"已结账" && CheckOut) ||
                     (s == u"未点单" && Do) || (s == u"已完成" && Finish) || (s == u"空闲占用" && Take);
  return shown ? s : QStringLiteral(u"空闲");
}

int TTeaOrder::WaitMinutes(TDateTime aNow) const { return Start ? TeaMinutesBetween(*Start, aNow) : -1; }
// Also -1 while the end time is missing, so an order not yet delivered shows no duration.
int TTeaOrder::UsedMinutes() const { return Start && End ? TeaMinutesBetween(*Start, *End) : -1; }

// Each helper passes the member's present value as the default, so a key missing from the file
// leaves the setting as it was.
void TTeaMonitorSettings::Read(const QString& aFile) {
  const TIniFile ini(aFile);
  const auto text = [&](const char* n, QString& v) { v = ini.ReadString(kTeaSection, QString::fromLatin1(n), v); };
  const auto list = [&](const char* n, QStringList& v) {
    // SkipEmptyParts turns an empty entry into an empty list; without it the list would hold one
    // empty string.
    v = ini.ReadString(kTeaSection, QString::fromLatin1(n), v.join(QLatin1Char(','))).split(QLatin1Char(','), Qt::SkipEmptyParts);
  };
  // Text that is not a number gives 0, which is the first choice of each of these options.
  const auto number = [&](const char* n, int& v) { v = ini.ReadString(kTeaSection, QString::fromLatin1(n), QString::number(v)).toInt(); };
  const auto flag = [&](const char* n, bool& v) { v = ini.ReadBool(kTeaSection, QString::fromLatin1(n), v); };
  flag("cbRoomCall", RoomCall);
  flag("cbCheckIn", CheckIn);
  flag("cbCheckOut", CheckOut);
  flag("cbDo", Do);
  flag("cbFinish", Finish);
  flag("cbTake", Take);
  flag("cbShowPrepayState", ShowPrepay);
  flag("chkNoShowAddClock", NoShowAddClock);
  flag("chkWarming", OnlyRoomCall);
  flag("chkShowWorker", ShowWorker);
  text("edtReflash", Reflash);
  text("edtOneRowAmount", OneRowAmount);
  text("edtSecond", Seconds);
  text("edtWarningMinute", WarningMinute);
  text("edtMsgFont", MsgFont);
  number("rbRoomID", RoomOrder);
  number("rgNotArrivalSort", WaitOrder);
  number("rgArrivalSort", ArrivalOrder);
  number("cbTimeType", TimeFormat);
  list("cbbFloor", Floors);
  list("cbbRoomArea", Areas);
  list("cbbGoodType1", GoodsTypes1);
}

void TTeaMonitorSettings::Write(const QString& aFile) const {
  TIniWriteBatch b(aFile);
  for (const auto& [n, v] : {std::pair{"cbRoomCall", RoomCall}, {"cbCheckIn", CheckIn}, {"cbCheckOut", CheckOut}, {"cbDo", Do},
                              {"cbFinish", Finish}, {"cbTake", Take}, {"cbShowPrepayState", ShowPrepay},
                              {"chkNoShowAddClock", NoShowAddClock}, {"chkWarming", OnlyRoomCall},
                              {"chkShowWorker", ShowWorker}, {"chkRefresh", AutoRefresh}})
    b.WriteBool(kTeaSection, QString::fromLatin1(n), v);
  b.WriteString(kTeaSection, QStringLiteral("edtReflash"), Reflash);
  b.WriteString(kTeaSection, QStringLiteral("edtOneRowAmount"), OneRowAmount);
  b.WriteString(kTeaSection, QStringLiteral("edtSecond"), Seconds);
  b.WriteString(kTeaSection, QStringLiteral("edtWarningMinute"), WarningMinute);
  b.WriteString(kTeaSection, QStringLiteral("edtMsgFont"), MsgFont);
  b.WriteInteger(kTeaSection, QStringLiteral("rbRoomID"), RoomOrder);
  b.WriteInteger(kTeaSection, QStringLiteral("rgNotArrivalSort"), WaitOrder);
  b.WriteInteger(kTeaSection, QStringLiteral("rgArrivalSort"), ArrivalOrder);
  b.WriteInteger(kTeaSection, QStringLiteral("cbTimeType"), TimeFormat);
  // The comma is also where Read splits, so an item containing one would come back as two.
  b.WriteString(kTeaSection, QStringLiteral("cbbFloor"), Floors.join(QLatin1Char(',')));
  b.WriteString(kTeaSection, QStringLiteral("cbbRoomArea"), Areas.join(QLatin1Char(',')));
  b.WriteString(kTeaSection, QStringLiteral("cbbGoodType1"), GoodsTypes1.join(QLatin1Char(',')));
  b.Commit();
}

void RunTeaMonitorLoad(TTaskContext& task, const QString& aShopId) {
  task.Comm(998, QStringLiteral("START"));
  // Starts as an empty byte array so that message 2 still has a valid RoomCall value when the read
  // below throws.
  QVariant calls = QVariant(QByteArray());
  try {
    TRoomCallRuleClient c;
    calls = MonitorPacket(c.GetRoomCallDataByShopID(aShopId));
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.RunRefeshData.GetRoomCallDataByShopID %1 ").arg(QString::fromUtf8(e.what())));
  }
  // A try block of its own, so that failing room calls do not cost the screen its tea bills. The
  // post sits inside it because without bills there is nothing to apply.
  try {
    TConsumeRuleClient c;
    const QVariant bills = MonitorPacket(c.GetTeaBillByNoCheckout(aShopId));
    task.Comm(2, QVariantMap{{QStringLiteral("RoomCall"), calls}, {QStringLiteral("TeaBill"), bills}});
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.GetTeaBillByNoCheckout %1 ").arg(QString::fromUtf8(e.what())));
  }
  task.Comm(997, QStringLiteral("FINISH"));
}

void NotifyGenerateRoom(const QString& aShopId) {
  TRoomRuleClient c;
  c.AsyncNotifyGenerateRoom(aShopId);
}

TTeaMonitorData::TTeaMonitorData()
    : cdsJsonRoom(MonitorSet("cdsJsonRoom")), cdsVRoomCall(MonitorSet("cdsVRoomCall")), cdsTeaBill(MonitorSet("cdsTeaBill")) {
  // Opened with no rows so that the set has its fields before the first load arrives.
  OpenMonitorSetEmpty(cdsTeaBill.get(), {"F_STARTDATETIME", "F_ENDDATETIME", "F_WORKERID", "F_ROOMID"});
}

TTeaMonitorData::~TTeaMonitorData() = default;

void TTeaMonitorData::TakeRoomSnapshot() {
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsJsonRoom() : nullptr;
  // When the shared set is closed, the cursor taken earlier stays in use.
  if (IsOpen(shared)) cdsJsonRoom->CloneCursor(shared, false, false);
  if (!IsOpen(cdsJsonRoom.get())) return;
  bool has = false;
  // The three indexes are added together, so finding IndexRoom shows that all of them exist; a
  // repeated call then does not add them twice.
  for (const TIndexDef& d : cdsJsonRoom->IndexDefs()) has = has || d.Name == u"IndexRoom";
  if (!has) {
    cdsJsonRoom->AddIndex(QStringLiteral("IndexRoom"), QStringLiteral("F_ROOMSHOWID"));
    cdsJsonRoom->AddIndex(QStringLiteral("IndexAmount"), QStringLiteral("F_ROOMAMOUNT;F_ROOMID"), ixCaseInsensitive);
    cdsJsonRoom->AddIndex(QStringLiteral("IndexFloor"), QStringLiteral("F_FLOORAUTOID;F_ROOMID"), ixCaseInsensitive);
  }
  cdsJsonRoom->SetIndexName(Settings.RoomOrder == 0 ? QStringLiteral("IndexRoom") : QStringLiteral("IndexAmount"));
  FilterRooms();
}

QString TTeaMonitorData::RoomFilterText() const { return TeaRoomFilter(Settings.Floors, Settings.Areas); }

// RoomClone is cleared before the check, so a closed cursor leaves no rooms rather than outdated
// ones. The filter stays on after the walk, which is why RoomTiles sees the same rooms.
void TTeaMonitorData::FilterRooms() {
  RoomClone.clear();
  TClientDataSet* ds = cdsJsonRoom.get();
  if (!IsOpen(ds)) return;
  ds->SetFiltered(false);
  ds->SetFilter(RoomFilterText());
  ds->SetFiltered(true);
  EachRow(ds, [&] { RoomClone.insert(Text(ds, QStringLiteral("F_ROOMID"))); });
}

bool TTeaMonitorData::ApplyData(const QVariant& aValue, TDateTime aNow) {
  try {
    const QVariantMap m = aValue.toMap();
    const QByteArray calls = m.value(QStringLiteral("RoomCall")).toByteArray();
    // An unreadable room-call list leaves the calls empty; the rest applies.
    if (Settings.RoomCall && !calls.isEmpty())
      LoadMonitorSetFresh(cdsVRoomCall, calls);
    else
      OpenMonitorSetEmpty(cdsVRoomCall.get(), {"F_TYPE", "F_DATETIME", "F_SHOWID", "F_MSG"});
    LoadMonitorSetFresh(cdsTeaBill, m.value(QStringLiteral("TeaBill")).toByteArray());
    // Must come before the two lists, which test their orders against RoomClone.
    FilterRooms();
    LoadWaitingTea();
    LoadFinishedTea(aNow);
    return true;
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.OmniEventMonitor1TaskMessage:%1 ").arg(QString::fromUtf8(e.what())));
    return false;
  }
}

// The orders are fetched into a local list first: if the server call throws, Waiting has not been
// cleared and the old list stays up.
void TTeaMonitorData::LoadWaitingTea() {
  TConsumeRuleClient c;
  const std::vector<TTeaOrder> all =
      OrdersOf(c.GetNonArrivalTea(ShopId, QString(), ChargeTeaTypeIDs, QuotedItems(Settings.GoodsTypes1)));
  Waiting.clear();
  for (const TTeaOrder& o : all)
    if (RoomClone.count(o.RoomId) && IsSharedRoom(o.RoomId)) Waiting.push_back(o);
  SortLists();
}

void TTeaMonitorData::LoadFinishedTea(TDateTime aNow) {
  TConsumeRuleClient c;
  const std::vector<TTeaOrder> all =
      OrdersOf(c.GetArrivalTea(ShopId, QString(), QuotedItems(Settings.GoodsTypes1), QuotedItems(Settings.Floors)));
  const QDate day = TeaBusinessDay(WorkerQueueStartTime, WorkerQueueEndTime, aNow);
  const QTime start = QTime::fromString(WorkerQueueStartTime, QStringLiteral("HH:mm:ss"));
  // Deliveries count from the queue's start time on the business day. With a day of 5 March and
  // "09:00:00", an order ended at 09:00:00 is left out and one ended at 09:00:01 is kept. A start
  // that does not match HH:mm:ss, such as "9:00", falls back to midnight.
  const TDateTime from = TDateTime::fromQDateTime(QDateTime(day, start.isValid() ? start : QTime(0, 0)));
  Finished.clear();
  for (const TTeaOrder& o : all)
    if (o.End && *o.End > from && RoomClone.count(o.RoomId)) Finished.push_back(o);
  SortLists();
}

// A missing time counts as 0, so such an order leads an ascending list and ends a descending one.
// The stable sort keeps orders with equal times in their previous sequence, so they do not swap
// places between refreshes.
void TTeaMonitorData::SortLists() {
  std::stable_sort(Waiting.begin(), Waiting.end(), [&](const TTeaOrder& a, const TTeaOrder& b) {
    const double x = a.Start ? a.Start->value() : 0, y = b.Start ? b.Start->value() : 0;
    return Settings.WaitOrder == 0 ? x < y : x > y;
  });
  std::stable_sort(Finished.begin(), Finished.end(), [&](const TTeaOrder& a, const TTeaOrder& b) {
    const double x = a.End ? a.End->value() : 0, y = b.End ? b.End->value() : 0;
    return Settings.ArrivalOrder == 0 ? x < y : x > y;
  });
}

std::vector<TRoomTile> TTeaMonitorData::RoomTiles(int aColumns) const {
  std::vector<TRoomTile> tiles;
  TClientDataSet* ds = cdsJsonRoom.get();
  if (!IsOpen(ds)) return tiles;
  struct TCall {
    int type = 0;
    QString msg;
  };
  std::map<QString, TCall> calls;
  TClientDataSet* rc = cdsVRoomCall.get();
  // Calls are keyed by the shown room number, not the room id. emplace ignores a key already
  // present, so the first call row of a room wins.
  EachRow(rc, [&] { calls.emplace(Text(rc, QStringLiteral("F_SHOWID")), TCall{Int(rc, QStringLiteral("F_TYPE")), Text(rc, QStringLiteral("F_MSG"))}); });
  // At least one column, since the wrap test below compares for equality and would never match 0.
  const int columns = std::max(1, aColumns);
  int col = 0, row = 0;
  EachRow(ds, [&] {
    TRoomTile t;
    t.Room = MonitorRoomOfRow(ds);
    // The tea screen keeps the snapshot's state (no pre-settlement).
    t.Room.PriorCheckout = false;
    t.ColourState = RoomColourState(t.Room);
    t.DrawState = RoomDrawState(t.Room);
    if (const auto it = calls.find(t.Room.ShowId); it != calls.end()) {
      t.HasCall = true;
      t.CallType = it->second.type;
      t.CallMsg = it->second.msg;
    }
    t.Col = col;
    t.Row = row;
    tiles.push_back(std::move(t));
    // Fills row by row: with 3 columns the fifth room lands in column 1 of row 1, both counted
    // from 0.
    if (++col == columns) {
      col = 0;
      ++row;
    }
  });
  return tiles;
}

// A closed set counts as having no rows, so this can be asked before any load.
bool TTeaMonitorData::HasCallsOrTea() const {
  return (IsOpen(cdsVRoomCall.get()) && cdsVRoomCall->RecordCount() > 0) ||
         (IsOpen(cdsTeaBill.get()) && cdsTeaBill->RecordCount() > 0);
}

// Zero and negative numbers also give 10: "15" answers 15, while "0" and "-5" answer 10.
int TTeaMonitorData::OverdueMinutes() const {
  bool ok = false;
  const int n = Settings.WarningMinute.toInt(&ok);
  return ok && n > 0 ? n : 10;
}

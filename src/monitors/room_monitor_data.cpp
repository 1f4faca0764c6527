/*
 * Fetches what the room and technician wall screen shows, keeps it between refreshes and turns it
 * into placed tiles, counters and strips. RunRoomMonitorLoad queries the rule clients and posts
 * each result as a numbered message; TRoomMonitorData::Apply takes the messages one at a time,
 * stores them in its data sets and returns flags for what must be redrawn. The order of the
 * messages matters, because some handlers read sets that earlier messages filled. RoomTiles and
 * WorkerTiles then build the tiles from that state and from Settings, which the screen keeps in an
 * ini file. The free functions in between supply the filter lists, the technicians' titles and the
 * notice texts.
 */
#include "monitors/room_monitor_data.h"

#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "monitors/monitor_data_sets.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "foundation/lunar_calendar.h"
#include "foundation/shared/common_routines.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/notice_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "foundation/board_fields.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;
namespace M = RoomMonitorMsg;

namespace {

// Keeps a missing value apart from 0: an empty or non-numeric text gives none, and a fraction is
// cut towards zero, so "12.7" gives 12. RoomTiles depends on this, since a room without
// F_RoomAwokeTime must not count as hurried, while a real 0 can.
std::optional<int> OptionalInt(const TClientDataSet* ds, const QString& aName) {
  const QString t = Text(ds, aName).trimmed();
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (t.isEmpty() || !ok) return std::nullopt;
  return int(v);
}

}  // namespace

// Reads the row the cursor stands on, so the caller has to position the set first; RoomTiles does
// so through EachRow.
TMonitorRoom MonitorRoomOfRow(const TClientDataSet* ds) {
  TMonitorRoom r;
  r.ShowId = Text(ds, QStringLiteral("F_ROOMSHOWID"));
  r.RoomId = Text(ds, QStringLiteral("F_ROOMID"));
  r.State = Text(ds, QStringLiteral("F_State"));
  r.StatePlus = Text(ds, QStringLiteral("F_StatePlus"));
  r.FloorId = Text(ds, QStringLiteral("F_FLOORAUTOID"));
  r.RoomTypeName = Text(ds, QStringLiteral("F_ROOMTYPENAME"));
  r.WorkerStr = Text(ds, QStringLiteral("F_WORKERSTR"));
  r.WorkerVacancy = Text(ds, QStringLiteral("F_WorkerVancacyStr"));
  r.Amount = Text(ds, QStringLiteral("F_AMOUNT"));
  r.TeaBill = Text(ds, QStringLiteral("F_TEABILLSTR"));
  r.DestineInfo = Text(ds, QStringLiteral("F_DESTINEINFO"));
  r.CheckIn = Int(ds, QStringLiteral("F_CheckIn"));
  r.OverAmount = Int(ds, QStringLiteral("F_OVERAMOUNT"));
  r.NoDoAmount = Int(ds, QStringLiteral("F_NODOAMOUNT"));
  r.PrepayState = Int(ds, QStringLiteral("F_PREPAYSTATE"));
  // The three flags are true for exactly 1; any other number reads as false.
  r.PriorCheckout = Int(ds, QStringLiteral("F_ISPRIORCHECKOUT")) == 1;
  r.Taken = Int(ds, QStringLiteral("F_ISTAKE")) == 1;
  r.RemindStop = Int(ds, QStringLiteral("F_ISREMINDSTOP")) == 1;
  r.AwokeMinutes = OptionalInt(ds, QStringLiteral("F_RoomAwokeTime"));
  r.NoDoMinutes = OptionalInt(ds, QStringLiteral("F_NODOTIME"));
  // Stays empty when the row has no end time, so the rules can tell such a room from one whose end
  // has passed.
  r.EndDateTime = Date(ds, QStringLiteral("F_ENDDATETIME"));
  return r;
}

namespace {

const QString kSection = QStringLiteral("Settings");

}  // namespace

// ---- Settings -----------------------------------------------------------

namespace {
// Every stored item: its control name and where it lives.
template <class TSettings, class TBoolFn, class TTextFn, class TListFn, class TIntFn>
void EachSetting(TSettings& s, TBoolFn onBool, TTextFn onText, TListFn onList, TIntFn onInt) {
  // Read and Write both walk this one list, so a setting added here is loaded and stored alike.
  // The text is the key in the ini file: renaming one orphans the stored value, and the next Read
  // keeps the member's current value instead.
  onInt("RoomOrder", s.RoomOrder);
  onInt("WorkerOrder", s.WorkerOrder);
  onBool("chkRoomCall", s.RoomCall);
  onBool("chkNoShowAddClock", s.NoShowAddClock);
  onBool("chkWarming", s.OnlyRoomCall);
  onBool("cbShowPrepayState", s.ShowPrepay);
  onBool("cbShowOtherStatePlus", s.ShowOtherStatePlus);
  onBool("chkIsShowRoomType", s.ShowRoomType);
  onBool("chkShowRoomVacancy", s.ShowVacancy);
  onBool("chkHideRoom", s.HideRoom);
  onBool("chkHideWorker", s.HideWorker);
  onBool("cbShowWorkerTools", s.ShowWorkerTools);
  onText("edtOneRowAmount", s.OneRowAmount);
  onList("cbbFloor", s.Floors);
  onList("clbRoomState", s.RoomStates);
  onBool("chkSex", s.Sex);
  onBool("chkShowWithHeadShip", s.ShowWithHeadShip);
  onBool("chkFilterSmallGoods", s.FilterSmallGoods);
  onBool("cbViewTRUNTIMES", s.ViewTurns);
  onBool("chkShowAmerceAmount", s.ShowAmerce);
  onBool("cbViewSex", s.ViewSex);
  onBool("chkWorkerStartTime", s.WorkerStartTime);
  onBool("chkWorkerEndTime", s.WorkerEndTime);
  onBool("chkShowSchedule", s.ShowSchedule);
  onBool("chkHideRest", s.HideRest);
  onBool("cbShowTopCuiWorker", s.ShowTopCui);
  onList("cbbWorkerRoom", s.WorkerRooms);
  onList("cbbHeadShip", s.HeadShips);
  onText("edtShowCuiWorkerAmount", s.CuiCount);
  onBool("cbRefresh", s.AutoRefresh);
  onText("edtSecond", s.Seconds);
  onBool("chkAfficheView", s.AfficheView);
  onBool("rbReceive", s.Reception);
  onBool("chkDepurate", s.Depurate);
  onBool("chkDepurateByWorker", s.DepurateByWorker);
  onBool("chkNotStartWorker", s.NotStartWorker);
  onText("edtWorkerRoom", s.WorkerRoomGreeting);
  onText("edtReceive", s.ReceiveGreeting);
  onText("edtWokerMark", s.WorkerMark);
  onText("edtMark", s.Mark);
  onText("edtDepurateByWorker", s.DepurateByWorkerText);
  onText("edtDepurate", s.DepurateText);
  onText("edtNotStartWorker", s.NotStartWorkerText);
  onText("edtViewSpeakTimeSingle", s.SpeakSingle);
  onText("edtViewSpeakTimeSum", s.SpeakSum);
}
}  // namespace

// The present value of each member goes in as the default, so a key missing from the file leaves
// the member as it was. Call it on a fresh object to get the built-in defaults.
void TRoomMonitorSettings::Read(const QString& aFile) {
  const TIniFile ini(aFile);
  EachSetting(
      *this, [&](const char* n, bool& v) { v = ini.ReadBool(kSection, QString::fromLatin1(n), v); },
      [&](const char* n, QString& v) { v = ini.ReadString(kSection, QString::fromLatin1(n), v); },
      [&](const char* n, QStringList& v) {
        // Lists are stored as one comma-joined text, so an item must not contain a comma itself.
        // Empty parts are dropped: "1,,3" gives two items, and an empty text gives an empty list,
        // which the tile filters take as no restriction.
        const QString t = ini.ReadString(kSection, QString::fromLatin1(n), v.join(QLatin1Char(',')));
        v = t.split(QLatin1Char(','), Qt::SkipEmptyParts);
      },
      [&](const char* n, int& v) { v = ini.ReadString(kSection, QString::fromLatin1(n), QString::number(v)).toInt(); });
}

void TRoomMonitorSettings::Write(const QString& aFile) const {
  TIniWriteBatch batch(aFile);
  // EachSetting binds its members by non-const reference because Read assigns through them; this
  // const method therefore walks a copy.
  TRoomMonitorSettings copy = *this;
  EachSetting(
      copy, [&](const char* n, bool& v) { batch.WriteBool(kSection, QString::fromLatin1(n), v); },
      [&](const char* n, QString& v) { batch.WriteString(kSection, QString::fromLatin1(n), v); },
      [&](const char* n, QStringList& v) { batch.WriteString(kSection, QString::fromLatin1(n), v.join(QLatin1Char(','))); },
      [&](const char* n, int& v) { batch.WriteInteger(kSection, QString::fromLatin1(n), v); });
  batch.Commit();
}

// ---- The load -----------------------------------------------------------

void RunRoomMonitorLoad(TTaskContext& task, const TRoomMonitorLoadInput& in) {
  // Runs one whole load and hands every result over through task.Comm, touching no screen state
  // itself. Start and Finish bracket the run even when a query fails: the first exception skips
  // the remaining queries, Error is posted, and Finish still follows. Parts posted before the
  // failure remain applied.
  task.Comm(M::Start, QStringLiteral("START"));
  const QString& shop = in.ShopId;
  try {
    {
      TConsumeRuleClient c;
      // Goes out before the room list, because the arrival of RoomList triggers RebuildVacancy,
      // which reads both sets.
      task.Comm(M::NotCheckoutData, MonitorPacket(c.GetNotCheckoutDataByShopID(shop)));
      task.Comm(M::RoomList, MonitorPacket(c.GetNotCheckoutRoomListByShopID(shop)));
    }
    {
      TDepurateRuleClient c;
      task.Comm(M::Depurate, MonitorPacket(c.GetDepurateDataToMonitor(shop)));
    }
    {
      TRoomCallRuleClient c;
      task.Comm(M::RoomCall, MonitorPacket(c.GetRoomCallDataByShopID(shop)));
    }
    // Must be posted before Workers: LoadWorkers looks up each technician's reservation in this
    // set while it builds the rows.
    if (in.IsDestineCombineWorkerQueue) {
      TDestineRuleClient c;
      task.Comm(M::OneDayDestine, MonitorPacket(c.GetOneDayDataByCurTime(in.StartDate, in.EndDate, shop)));
    }
    {
      TWorkerQueueRuleClient c;
      QVariantMap m;
      if (in.IsUseWorkerQueue) {
        // With the queue in use the map carries seven counts, without it just three. The receiver
        // checks for each key, so the absent ones need no placeholder.
        m[QStringLiteral("Data")] =
            MonitorPacket(c.GetWorkerQueueDataForRoomStateMonitor(shop, in.IsShowWithHeadShip, in.IsFilterSmallGoods));
        QString fr, wo, re, le, st, de, ap;
        c.GetWorkerCount(shop, fr, wo, re, le, st, de, ap);
        m.insert({{QStringLiteral("FreeCount"), fr},  {QStringLiteral("WorkCount"), wo},
                  {QStringLiteral("RestCount"), re},  {QStringLiteral("LeaveCount"), le},
                  {QStringLiteral("StopCount"), st},  {QStringLiteral("DestineCount"), de},
                  {QStringLiteral("ApproachingTheOffDutyTimeCount"), ap}});
      } else {
        m[QStringLiteral("Data")] = MonitorPacket(c.GetNoWorkerQueueStateData(shop));
        QString fr, wo, re;
        c.GetNOQueueWorkerCount(shop, fr, wo, re);
        m.insert({{QStringLiteral("FreeCount"), fr}, {QStringLiteral("WorkCount"), wo}, {QStringLiteral("RestCount"), re}});
      }
      task.Comm(M::Workers, m);
    }
    {
      TConsumeRuleClient c;
      if (in.IsUseTeaBill) task.Comm(M::TeaBill, MonitorPacket(c.GetTeaBillByNoCheckout(shop)));
      // Comes after Workers because the lines are put onto technicians that must already be
      // loaded; sent earlier, their results would be wiped when the rows are rebuilt.
      task.Comm(M::ConsumeState, MonitorPacket(c.GetVConsumeNotCheckOut(shop, in.MinisterHeadShipID)));
    }
  } catch (const std::exception& e) {
    task.Comm(M::Error, QString::fromUtf8(e.what()));
  } catch (...) {
    task.Comm(M::Error, QStringLiteral("unknown error"));
  }
  // Posted outside the try block, so the receiver learns that the load is over after a failure
  // too.
  task.Comm(M::Finish, QStringLiteral("FINISH"));
}

QString MonitorMinisterHeadShipIDs() { return GetTechnicianHeadshipIDs(); }

// None means there is no choice to offer: the set is closed or has fewer than two rows. The rows
// are counted before the shop is compared, so with five floors of which one belongs to aShopId the
// result is a list of one item.
std::optional<std::vector<TFilterItem>> FloorFilterItems(TClientDataSet* aFloors, const QString& aShopId) {
  if (!IsOpen(aFloors) || aFloors->RecordCount() < 2) return std::nullopt;
  std::vector<TFilterItem> items;
  EachRow(aFloors, [&] {
    if (Text(aFloors, QStringLiteral("F_SHOPID")) != aShopId) return;
    const QString id = Text(aFloors, QStringLiteral("F_AUTOID"));
    // The id is the key and the second text is the label. RoomTiles compares the chosen floors
    // with F_FLOORAUTOID, so the key has to remain the bare id.
    items.push_back({id, id + QStringLiteral("  -  ") + Text(aFloors, QStringLiteral("F_NAME"))});
  });
  return items;
}

// Here the name serves as both key and label, unlike the other lists, which use an id as key.
std::optional<std::vector<TFilterItem>> RoomAreaFilterItems(TClientDataSet* aAreas) {
  if (!IsOpen(aAreas) || aAreas->RecordCount() < 2) return std::nullopt;
  std::vector<TFilterItem> items;
  EachRow(aAreas, [&] {
    const QString name = Text(aAreas, QStringLiteral("F_NAME"));
    items.push_back({name, name});
  });
  return items;
}

// The limit of two rows applies to the whole set, before aTypeIds narrows it, so the returned list
// may be shorter than two or empty.
std::optional<std::vector<TFilterItem>> GoodsType1FilterItems(TClientDataSet* aTypes, const QString& aTypeIds) {
  if (!IsOpen(aTypes) || aTypes->RecordCount() < 2) return std::nullopt;
  std::vector<TFilterItem> items;
  EachRow(aTypes, [&] {
    const QString id = Text(aTypes, QStringLiteral("F_ID"));
    if (SharedRoutines::IsInCommaList(aTypeIds, id)) items.push_back({id, id + QStringLiteral("  -  ") + Text(aTypes, QStringLiteral("F_NAME"))});
  });
  return items;
}

std::optional<std::vector<TFilterItem>> WorkerRoomFilterItems(TClientDataSet* aWorkerRooms) {
  if (!IsOpen(aWorkerRooms) || aWorkerRooms->RecordCount() < 2) return std::nullopt;
  std::vector<TFilterItem> items;
  EachRow(aWorkerRooms, [&] {
    const QString id = Text(aWorkerRooms, QStringLiteral("F_ID"));
    items.push_back({id, id + QStringLiteral(" - ") + Text(aWorkerRooms, QStringLiteral("F_NAME"))});
  });
  return items;
}

// Keeps the order of its input and has no minimum: an empty input gives an empty list, not none.
std::vector<TFilterItem> HeadShipFilterItems(const std::vector<std::pair<QString, QString>>& aHeadShips) {
  std::vector<TFilterItem> items;
  for (const auto& [id, name] : aHeadShips) items.push_back({id, id + QStringLiteral("  -  ") + name});
  return items;
}

std::vector<std::pair<QString, QString>> LoadQueueHeadShips() {
  std::vector<std::pair<QString, QString>> out;
  THeadShipRuleClient c;
  TClientDataSet titles;
  titles.SetData(c.GetByQueue(true, false));
  // The index is what puts the titles in F_ORDERINDEX order while EachRow walks them; without it
  // they would come in the order delivered.
  titles.AddIndex(QStringLiteral("ByOrder"), QStringLiteral("F_ORDERINDEX"));
  titles.SetIndexName(QStringLiteral("ByOrder"));
  EachRow(&titles, [&] { out.emplace_back(Text(&titles, QStringLiteral("F_ID")), Text(&titles, QStringLiteral("F_NAME"))); });
  return out;
}

QStringList NotStartedWorkerNumbers(const QString& aShopId, const QString& aHeadShips) {
  TConsumeRuleClient c;
  TClientDataSet rows;
  rows.SetData(c.GetNotStartWorkerList(aShopId, aHeadShips));
  QStringList out;
  EachRow(&rows, [&] {
    // The archive id is read from the first column by position, not by name, and converted to the
    // technician's number. A result without columns adds nothing.
    if (rows.FieldCount() > 0) out << GetWorkerIDByArchivesID(rows.Fields(0)->AsString());
  });
  return out;
}

void TMonitorNotices::Load(const QString& aShopId, TDateTime aNow, bool aReception, const QString& aWorkerMark,
                           const QString& aMark) {
  // In this format "nn" stands for minutes, as "mm" is the month.
  const QString nowText = aNow.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
  {
    TNoticeRuleClient c;
    Main = c.GetShowData(aShopId, nowText, QStringLiteral(u"店内通知"));
  }
  {
    TNoticeRuleClient c;
    Deputy = c.GetShowData(aShopId, nowText, QStringLiteral(u"客户广告"));
  }
  const QDate today = aNow.toQDate();
  // Today is passed as both the first and the last day of the range, so just today's birthdays are
  // asked for, by solar and by lunar date.
  const QString mmdd = today.toString(QStringLiteral("MMdd"));
  int ly = 0, lm = 0, ld = 0;
  DateToLunar(today, ly, lm, ld);
  // Month and day are padded to two digits each to match the form of the solar text: lunar month
  // 1, day 5 gives "0105".
  const QString lunar = QStringLiteral("%1%2").arg(lm, 2, 10, QLatin1Char('0')).arg(ld, 2, 10, QLatin1Char('0'));
  const QString shop = QLatin1Char('\'') + aShopId + QLatin1Char('\'');
  TClientDataSet rows;
  // Only the list for the chosen place is refreshed, technicians or guests; the other keeps the
  // value of an earlier load.
  if (!aReception) {
    TWorkerRuleClient c;
    rows.SetData(c.GetVBirthDayAwoke(mmdd, mmdd, lunar, lunar, shop));
    std::vector<std::pair<QString, QString>> names;
    EachRow(&rows, [&] { names.emplace_back(Text(&rows, QStringLiteral("F_ID")), Text(&rows, QStringLiteral("F_NAME"))); });
    WorkerBirthDay = WorkerBirthdayNames(names, aWorkerMark, aMark);
  } else {
    TClientRuleClient c;
    rows.SetData(c.GetVBirthDayAwoke(mmdd, mmdd, lunar, lunar, shop));
    QStringList names;
    EachRow(&rows, [&] { names << Text(&rows, QStringLiteral("F_NAME")); });
    ClientBirthDay = names.join(QLatin1Char(','));
  }
  // Set last on purpose: if a query throws, the old time stays and the notices do not pass for
  // freshly loaded.
  LastLoad = aNow;
}

// ---- The data -----------------------------------------------------------

TRoomMonitorData::TRoomMonitorData()
    : cdsJsonRoom(MonitorSet("cdsJsonRoom")),
      cdstmpNotCheckoutData(MonitorSet("cdstmpNotCheckoutData")),
      cdstmpRoomList(MonitorSet("cdstmpRoomList")),
      cdsDepurate(MonitorSet("cdsDepurate")),
      cdsVRoomCall(MonitorSet("cdsVRoomCall")),
      cdsOneDayDestine(MonitorSet("cdsOneDayDestine")),
      cdsTeaBill(MonitorSet("cdsTeaBill")),
      cdsVConsumeState(MonitorSet("cdsVConsumeState")),
      cdsWorker(MonitorSet("cdsWorker")) {
  // These sets are opened without rows so they can be walked before any data arrives. Reservations
  // and tea bills are fetched only under their options, so their sets may stay like this for the
  // life of the screen. The room call set is left out, as CallsLoaded reports whether it has been
  // opened.
  OpenMonitorSetEmpty(cdsWorker.get(), {"F_WORKERID"});
  OpenMonitorSetEmpty(cdsOneDayDestine.get(), {"F_WORKERID", "F_TIME", "F_ROOMID"});
  OpenMonitorSetEmpty(cdsTeaBill.get(), {"F_STARTDATETIME", "F_ROOMID"});
}

TRoomMonitorData::~TRoomMonitorData() = default;

void TRoomMonitorData::TakeRoomSnapshot() {
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsJsonRoom() : nullptr;
  // The clone has its own filter, index and cursor over the shared rows, so RoomTiles can filter
  // and sort without disturbing other users of the shared set. While the shared set is closed, an
  // earlier clone is kept and stays on show.
  if (IsOpen(shared)) cdsJsonRoom->CloneCursor(shared, false, false);
  if (!IsOpen(cdsJsonRoom.get())) return;
  // Looks the index up by name, so that a repeated snapshot does not define the same index twice.
  const auto has = [&](const char* n) {
    for (const TIndexDef& d : cdsJsonRoom->IndexDefs())
      if (d.Name == QLatin1String(n)) return true;
    return false;
  };
  if (!has("IndexRoom")) cdsJsonRoom->AddIndex(QStringLiteral("IndexRoom"), QStringLiteral("F_ROOMSHOWID"));
  if (!has("IndexFloor"))
    cdsJsonRoom->AddIndex(QStringLiteral("IndexFloor"), QStringLiteral("F_FLOORAUTOID;F_ROOMID"), ixCaseInsensitive);
  if (!has("IndexAmount"))
    cdsJsonRoom->AddIndex(QStringLiteral("IndexAmount"), QStringLiteral("F_ROOMAMOUNT;F_ROOMID"), ixCaseInsensitive);
  // Any RoomOrder other than 0 and 1 sorts by amount.
  cdsJsonRoom->SetIndexName(Settings.RoomOrder == 0   ? QStringLiteral("IndexRoom")
                            : Settings.RoomOrder == 1 ? QStringLiteral("IndexFloor")
                                                      : QStringLiteral("IndexAmount"));
}

// Exceptions end here, so one bad packet costs its own part and the messages after it are still
// handled. The effects travel by reference, so flags raised before a throw are still returned.
unsigned TRoomMonitorData::Apply(int id, const QVariant& value, bool showing, TDateTime now) {
  unsigned effects = 0;
  // Noted before the work is done, so a message that fails is listed as well.
  Handled << id;
  try {
    ApplyOrThrow(id, value, showing, now, effects);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomStateForMonitorForm.OmniEventMonitorTaskMessage FormName:%1 ThreadName:%2 "
                                      "EMsg:%3 MsgID:%4")
                           .arg(QStringLiteral("RoomStateForMonitorForm"), QStringLiteral("LoadDataSource"),
                                QString::fromUtf8(e.what()))
                           .arg(id));
    if (id == M::Finish) IsCanLoadDataSource = true;
  }
  return effects;
}

void TRoomMonitorData::ApplyOrThrow(int id, const QVariant& value, bool showing, TDateTime now, unsigned& effects) {
  switch (id) {
    case M::Start:
      // Drops the ids of the previous load together with the Start that Apply has just appended,
      // leaving Start in the list once.
      Handled = {M::Start};
      break;
    case M::NotCheckoutData:
      LoadMonitorSetFresh(cdstmpNotCheckoutData, value.toByteArray());
      break;
    case M::RoomList:
      LoadMonitorSetFresh(cdstmpRoomList, value.toByteArray());
      // The list is the second of the two sets the strip needs; the open lines came with
      // NotCheckoutData before it.
      if (Settings.ShowVacancy) {
        RebuildVacancy(now);
        effects |= efVacancy;
      }
      break;
    case M::Depurate:
      LoadMonitorSetFresh(cdsDepurate, value.toByteArray());
      break;
    case M::RoomCall:
      // With calls switched off the delivered rows are ignored and the set is opened empty, which
      // also removes calls shown earlier. CallsLoaded is then true although there is nothing to
      // show.
      if (Settings.RoomCall)
        LoadMonitorSetFresh(cdsVRoomCall, value.toByteArray());
      else
        OpenMonitorSetEmpty(cdsVRoomCall.get(), {"F_DATETIME", "F_SHOWID", "F_TYPE", "F_MSG"});
      break;
    case M::OneDayDestine:
      LoadMonitorSetFresh(cdsOneDayDestine, value.toByteArray());
      break;
    case M::Workers: {
      const QVariantMap m = value.toMap();
      LoadMonitorSetFresh(cdsWorker, m.value(QStringLiteral("Data")).toByteArray());
      // A key that is absent leaves its field untouched, so without the queue the leave, stop,
      // reservation and off-duty counts keep their former values.
      const auto take = [&](const char* key, QString& field) {
        if (m.contains(QString::fromLatin1(key))) field = m.value(QString::fromLatin1(key)).toString();
      };
      take("FreeCount", FreeCount);
      take("WorkCount", WorkCount);
      take("RestCount", RestCount);
      take("LeaveCount", LeaveCount);
      take("StopCount", StopCount);
      take("DestineCount", DestineCount);
      take("ApproachingTheOffDutyTimeCount", ApproachingTheOffDutyTimeCount);
      if (WorkCount.isEmpty()) WorkCount = QStringLiteral("0");
      // Workers has to be rebuilt first: the counts and the strip below are both taken from it.
      LoadWorkers();
      CountFreeAndWorking();
      if (Settings.ShowTopCui) {
        RebuildCuiStrip();
        effects |= efCuiStrip;
      }
      break;
    }
    case M::TeaBill:
      LoadMonitorSetFresh(cdsTeaBill, value.toByteArray());
      break;
    case M::ConsumeState:
      LoadMonitorSetFresh(cdsVConsumeState, value.toByteArray());
      // Relies on the rows built by the Workers message of the same load.
      ApplyConsumeLines(now);
      break;
    case M::Finish:
      if (showing) {
        // Tiles are asked to be redrawn here and not after each part, so the screen never shows
        // new technicians with lines not yet applied. A hidden screen asks for nothing.
        effects |= efRedraw | efFinished;
        IsCanLoadDataSource = true;
      }
      break;
    default:
      break;
  }
}

// The free and working counts of the rows the board shows, each technician
// once (the queue's counts take one called to or working in a room for free
// while his queue place still reads so).
void TRoomMonitorData::CountFreeAndWorking() {
  // Replaces the counts delivered with the queue. State 1 is free and 2 is working; the sets
  // collapse repeated numbers, so rows A free, A free, B working and C in state 5 give one free
  // and one working. A number with rows in both states counts once in each.
  std::set<QString> free, working;
  for (const TMonitorWorker& w : Workers) {
    if (w.State == 1) free.insert(w.WorkerId);
    if (w.State == 2) working.insert(w.WorkerId);
  }
  FreeCount = QString::number(free.size());
  WorkCount = QString::number(working.size());
}

void TRoomMonitorData::LoadWorkers() {
  // Ends the life of every pointer that FilteredWorkers or FindWorker has handed out.
  Workers.clear();
  TClientDataSet* ds = cdsWorker.get();
  // Only the row's own values are read here; rooms, minutes and start and end times stay empty
  // until ApplyConsumeLines fills them.
  EachRow(ds, [&] {
    TMonitorWorker w;
    w.WorkerId = Text(ds, QStringLiteral("F_WORKERID"));
    w.ShowId = Text(ds, QStringLiteral("F_ShowWORKERID"));
    w.Name = Text(ds, QStringLiteral("F_WORKERNAME"));
    w.HeadShipId = Text(ds, QStringLiteral("f_headshipid"));
    w.HeadShipName = Text(ds, QStringLiteral("F_HEADSHIPNAME"));
    w.QueueHeadShipId = Text(ds, QStringLiteral("F_QUEUEHEADSHIPID"));
    w.HeadShipFlag = Text(ds, QStringLiteral("F_HEADSHIPFLAG"));
    w.Sex = Text(ds, QStringLiteral("F_SEX"));
    w.ScheduleId = Text(ds, QStringLiteral("F_SCHEDULEID"));
    w.WorkerRoomId = Text(ds, QStringLiteral("f_workerroomid"));
    w.State = Int(ds, QStringLiteral("F_WORKERSTATE"));
    w.CurrentIndex = Int(ds, QStringLiteral("F_CURRENTINDEX"));
    w.OriginalIndex = Int(ds, QStringLiteral("F_ORIGINALINDEX"));
    w.RemainSecond = Int(ds, QStringLiteral("F_REMAINSECOND"));
    w.TheWatch = Int(ds, QStringLiteral("F_ISTHEWATCH"));
    w.NamedAmount = Int(ds, QStringLiteral("F_NAMEDAMOUNT"));
    w.NoNamedAmount = Int(ds, QStringLiteral("F_NONAMEDAMOUNT"));
    w.AddClockAndNamed = Int(ds, QStringLiteral("F_ADDCLOCK_AND_NAMED_AMOUNT"));
    w.AmerceAmount = Int(ds, QStringLiteral("F_AMERCEAMOUNT"));
    Workers.push_back(std::move(w));
  });
  // Today's reservation of each technician.
  if (IsDestineCombineWorkerQueue && IsOpen(cdsOneDayDestine.get())) {
    TClientDataSet* d = cdsOneDayDestine.get();
    EachRow(d, [&] {
      const QString worker = Text(d, QStringLiteral("F_WORKERID"));
      std::optional<TDateTime> at = Date(d, QStringLiteral("F_TIME"));
      // The start of the reservation stands in when F_TIME is empty; with neither, the row is
      // passed over.
      if (!at) at = Date(d, QStringLiteral("F_STARTDATETIME"));
      // The first usable reservation in row order wins: rows at 14:00 and then 16:30 leave
      // "14:00". All rows of the same technician get it, so a number listed under two titles shows
      // it twice.
      for (TMonitorWorker& w : Workers)
        if (w.WorkerId == worker && w.DestineTime.isEmpty() && at) w.DestineTime = at->FormatDateTime(QStringLiteral("hh:nn"));
    });
  }
}

void TRoomMonitorData::ApplyConsumeLines(TDateTime now) {
  // Everything derived from lines is cleared first, because lines may arrive again for the same
  // rows and a technician whose line has closed would otherwise keep his old room and minutes.
  // DestineTime is spared, as it comes from the reservations.
  for (TMonitorWorker& w : Workers) {
    w.Awoke.reset();
    w.RoomId.clear();
    w.WaitRoomId.clear();
    w.IsWorker.clear();
    w.StartDateTime.reset();
    w.EndDateTime.reset();
    w.CurEndDateTime.reset();
  }
  std::map<QString, TMonitorWorker*> byId;
  // The map points into Workers, so the vector must not grow or shrink in this method. When a
  // number occurs twice, emplace keeps the first row, and that row alone receives the lines.
  for (TMonitorWorker& w : Workers) byId.emplace(w.WorkerId, &w);
  TClientDataSet* ds = cdsVConsumeState.get();
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  TClientDataSet* periods = CdsDSSM ? CdsDSSM->cdsGoodsTime() : nullptr;
  EachRow(ds, [&] {
    TMonitorLine l;
    l.WorkerId = Text(ds, QStringLiteral("F_WORKERID"));
    l.StartTimes = Number(ds, QStringLiteral("F_StartTimes"));
    l.Amount = Number(ds, QStringLiteral("F_AMOUNT"));
    l.Delay = Int(ds, QStringLiteral("F_DELAY"));
    l.Named = Int(ds, QStringLiteral("F_ISNAMED")) == 1;
    l.Start = Date(ds, QStringLiteral("F_STARTDATETIME"));
    l.End = Date(ds, QStringLiteral("F_ENDDATETIME"));
    l.Enter = Date(ds, QStringLiteral("F_ENTERDATETIME"));
    l.WorkerEnter = Date(ds, QStringLiteral("F_WORKERENTERDATETIME"));
    l.Out = Date(ds, QStringLiteral("F_OUTDATETIME"));
    QString label = Text(ds, QStringLiteral("F_ROOMSHOWID"));
    const QString tag = Text(ds, QStringLiteral("F_HANDBRANDSHOWID"));
    // Room "301" with tag "15" gives "301/15"; the slash is left out when either part is missing.
    if (!tag.isEmpty()) label += (label.isEmpty() ? QString() : QStringLiteral("/")) + tag;
    l.RoomLabel = label;
    // The line's own length is the fallback. A started line is looked up by its item and time of
    // day, and a positive result replaces it: with 60 on the line, a lookup of 45 gives 45, while
    // 0 leaves 60.
    l.UnitMinutes = int(l.StartTimes);
    if (l.Start && goods) {
      const int s = GetGoodsStartTimes(Text(ds, QStringLiteral("F_GOODSID")), l.Start->FormatDateTime(QStringLiteral("hh:nn:ss")),
                                       goods, periods);
      if (s > 0) l.UnitMinutes = s;
    }
    const auto it = byId.find(l.WorkerId);
    // Lines without a technician, or with one not on the board, are skipped.
    if (l.WorkerId.isEmpty() || it == byId.end()) return;
    ApplyLineToWorker(l, *it->second, now);
  });
}

void TRoomMonitorData::RebuildVacancy(TDateTime now) {
  QStringList rooms;
  TClientDataSet* list = cdstmpRoomList.get();
  // The room number is the first column, taken by position; a row without columns still adds an
  // empty entry.
  EachRow(list, [&] { rooms << (list->FieldCount() > 0 ? list->Fields(0)->AsString() : QString()); });
  std::vector<TVacancyLine> lines;
  TClientDataSet* ds = cdstmpNotCheckoutData.get();
  EachRow(ds, [&] {
    // Filled by position, so the order must match the fields of TVacancyLine. The last two are
    // both doubles, and swapping them would compile without complaint.
    lines.push_back({Text(ds, QStringLiteral("F_ROOMSHOWID")), Date(ds, QStringLiteral("F_STARTDATETIME")),
                     Date(ds, QStringLiteral("F_ENDDATETIME")), Number(ds, QStringLiteral("F_STARTTIMES")),
                     Number(ds, QStringLiteral("F_AMOUNT"))});
  });
  Vacancy = BuildRoomVacancy(rooms, lines, now);
}

void TRoomMonitorData::RebuildCuiStrip() {
  int n = CuiStripCount(Settings.CuiCount);
  // Puts the fallback back into the setting so the box shows the count really used: "abc" becomes
  // "10". A text that does parse as a number is left as typed.
  if (n == 10 && Settings.CuiCount.trimmed() != u"10") {
    bool ok = false;
    Settings.CuiCount.trimmed().toInt(&ok);
    if (!ok) Settings.CuiCount = QStringLiteral("10");
  }
  CuiStrip = BuildCuiStrip(Workers, n);
}

// Tells "no calls yet" from "no call data yet": false until a RoomCall message has opened the set.
bool TRoomMonitorData::CallsLoaded() const { return IsOpen(cdsVRoomCall.get()); }

bool TRoomMonitorData::HasCallsOrTea() const {
  // The call set may still be closed, so each count is asked for only after the open check.
  return (IsOpen(cdsVRoomCall.get()) && cdsVRoomCall->RecordCount() > 0) ||
         (IsOpen(cdsTeaBill.get()) && cdsTeaBill->RecordCount() > 0);
}

// Translates room ids into the numbers on the doors. A room the shared set does not know, or a
// closed set, leaves the id itself as the text.
std::vector<TNoticeInput::TCleaning> TRoomMonitorData::Cleanings() const {
  std::vector<TNoticeInput::TCleaning> out;
  TClientDataSet* ds = cdsDepurate.get();
  TClientDataSet* rooms = CdsDSSM ? CdsDSSM->cdsRoom() : nullptr;
  EachRow(ds, [&] {
    const QString id = Text(ds, QStringLiteral("F_ROOMID"));
    QString show = id;
    if (IsOpen(rooms)) {
      const Variant v = rooms->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_SHOWID"));
      if (!v.isEmptyOrNull()) show = v.toString();
    }
    out.push_back({show, Text(ds, QStringLiteral("F_WORKERIDS"))});
  });
  return out;
}

std::vector<TRoomTile> TRoomMonitorData::RoomTiles(int aColumns, TRoomCounters& c) {
  std::vector<TRoomTile> tiles;
  // Cleared before the early return, so a closed snapshot yields zeros and not the figures of the
  // last drawing.
  c = TRoomCounters();
  TClientDataSet* ds = cdsJsonRoom.get();
  if (!IsOpen(ds)) return tiles;
  // The room calls by room number: the first of each room.
  struct TCall {
    int type = 0;
    QString msg;
    std::optional<TDateTime> at;
  };
  // Gathered once up front, so each tile needs one map lookup instead of a walk through all calls.
  std::map<QString, TCall> calls;
  const bool callsLoaded = CallsLoaded();
  if (callsLoaded) {
    TClientDataSet* rc = cdsVRoomCall.get();
    EachRow(rc, [&] {
      calls.emplace(Text(rc, QStringLiteral("F_SHOWID")),
                    TCall{Int(rc, QStringLiteral("F_TYPE")), Text(rc, QStringLiteral("F_MSG")), Date(rc, QStringLiteral("F_DATETIME"))});
    });
  }
  ds->SetFiltered(false);
  // No chosen floor means all floors, written as a condition that holds for every row.
  ds->SetFilter(Settings.Floors.isEmpty() ? QStringLiteral("1=1")
                                          : QStringLiteral("F_FLOORAUTOID in (") + QuotedItems(Settings.Floors) + QLatin1Char(')'));
  ds->SetFiltered(true);
  // A width that gives no column still gets one, so the wrap below always has a column to reach.
  const int columns = std::max(1, aColumns);
  int col = 0, row = 0;
  EachRow(ds, [&] {
    TRoomTile t;
    t.Room = MonitorRoomOfRow(ds);
    t.Col = col;
    t.Row = row;
    if (!Settings.ShowRoomType) t.Room.RoomTypeName.clear();
    // The tile has space for one character of the type; with the option off the name was cleared
    // above and stays empty.
    t.Room.RoomTypeName = t.Room.RoomTypeName.left(1);
    t.ColourState = RoomColourState(t.Room);
    t.DrawState = RoomDrawState(t.Room);
    if (const auto it = calls.find(t.Room.ShowId); it != calls.end()) {
      t.HasCall = true;
      t.CallType = it->second.type;
      t.CallMsg = it->second.msg;
      t.CallTime = it->second.at;
    }
    // The limit itself counts: with ConsumeAwokeTime 10, a room at 10 minutes is hurried and one
    // at 11 is not. A room without a value is never counted.
    if (t.Room.AwokeMinutes && ConsumeAwokeTime >= *t.Room.AwokeMinutes) ++c.Hurry;
    ++c.Total;
    tiles.push_back(std::move(t));
    // Fills row by row: with three columns the fourth tile lands in column 0 of row 1.
    if (++col == columns) {
      col = 0;
      ++row;
    }
  });
  ds->SetFiltered(false);
  // The free rooms are counted by the filter, so RecordCount has to be read while it is active;
  // afterwards the set is left unfiltered.
  ds->SetFilter(QStringLiteral("F_STATE = '空闲'"));
  ds->SetFiltered(true);
  c.Free = ds->RecordCount();
  ds->SetFiltered(false);
  return tiles;
}

// Returns pointers into Workers, valid until the rows are next loaded. Each filter with an empty
// list lets everyone through, and a technician must pass all of them.
std::vector<const TMonitorWorker*> TRoomMonitorData::FilteredWorkers() const {
  std::vector<const TMonitorWorker*> out;
  for (const TMonitorWorker& w : Workers) {
    if (!Settings.WorkerRooms.isEmpty() && !Settings.WorkerRooms.contains(w.WorkerRoomId)) continue;
    // Hiding those at rest keeps states 1, 2 and 5.
    if (Settings.HideRest && w.State != 1 && w.State != 2 && w.State != 5) continue;
    if (!Settings.HeadShips.isEmpty() && !Settings.HeadShips.contains(w.QueueHeadShipId)) continue;
    out.push_back(&w);
  }
  // Every branch has to return the same tuple type, as the lambda has a single return type; unused
  // places are filled with empty texts or 0, which compare equal. Orders 1 and 2 sort by title,
  // then sex if chosen, then queue place. The default sorts by shown number, or by WorkerId when
  // sex is chosen.
  const auto key = [&](const TMonitorWorker* w) {
    const QString sex = Settings.Sex ? w->Sex : QString();
    switch (Settings.WorkerOrder) {
      case 1: return std::make_tuple(w->QueueHeadShipId.toLower(), sex, w->CurrentIndex, QString());
      case 2: return std::make_tuple(w->QueueHeadShipId.toLower(), sex, w->OriginalIndex, QString());
      default:
        return Settings.Sex ? std::make_tuple(w->WorkerId.toLower(), sex, 0, QString())
                            : std::make_tuple(QString(), QString(), 0, w->ShowId.toLower());
    }
  };
  // Stable, so technicians with equal keys keep the order in which they were delivered.
  std::stable_sort(out.begin(), out.end(), [&](const TMonitorWorker* a, const TMonitorWorker* b) { return key(a) < key(b); });
  return out;
}

// Gives the first row of a number that occurs twice, the same row that ApplyConsumeLines fills.
// Null when the number is not on the board.
const TMonitorWorker* TRoomMonitorData::FindWorker(const QString& aWorkerId) const {
  for (const TMonitorWorker& w : Workers)
    if (w.WorkerId == aWorkerId) return &w;
  return nullptr;
}

std::vector<TWorkerTile> TRoomMonitorData::WorkerTiles(int aColumns, TWorkerCounters& c) const {
  std::vector<TWorkerTile> tiles;
  c = TWorkerCounters();
  const int columns = std::max(1, aColumns);
  int col = 0, row = 0;
  const auto place = [&](TWorkerTile t) {
    // Wraps before placing, not after, so a full last row does not open an empty one. With three
    // columns a title and two technicians fill row 0, and the next tile starts row 1.
    if (col == columns) {
      col = 0;
      ++row;
    }
    t.Col = col++;
    t.Row = row;
    tiles.push_back(std::move(t));
  };
  TTurnTextOptions turns;
  turns.ShowTurns = Settings.ViewTurns;
  turns.ShowAmerce = Settings.ShowAmerce;
  turns.MarkMen = Settings.ViewSex;
  turns.NamedClockWithAddClockUseType = NamedClockWithAddClockUseType;
  TClientDataSet* schedules = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  // Also adds the technician to the counters, so call it exactly once for each tile placed.
  const auto tileOf = [&](const TMonitorWorker& w) {
    TWorkerTile t;
    t.Worker = w;
    t.Names = WorkerStateNames(w, ConsumeAwokeTime, IsDestineCombineWorkerQueue);
    t.Turns = WorkerTurnText(w, turns);
    t.RoomText = WorkerRoomText(w);
    t.RemainMinutes = RemainMinutes(w.RemainSecond);
    if (Settings.ShowSchedule && !w.ScheduleId.isEmpty() && IsOpen(schedules)) {
      const Variant v = schedules->Lookup(QStringLiteral("F_ID"), Variant(w.ScheduleId), QStringLiteral("F_NAME"));
      if (!v.isEmptyOrNull()) t.ScheduleText = v.toString();
    }
    if (Settings.ShowSchedule) {
      // The watch mark follows the schedule name after a colon, or stands alone when there is no
      // name.
      if (w.TheWatch > 0) t.ScheduleText += (t.ScheduleText.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral(u"值");
    } else {
      // With schedules off the same place on the tile shows the title's flag.
      t.ScheduleText = w.HeadShipFlag;
    }
    CountWorker(w, ConsumeAwokeTime, c);
    return t;
  };
  const std::vector<const TMonitorWorker*> workers = FilteredWorkers();
  if (!Settings.ShowWithHeadShip) {
    for (const TMonitorWorker* w : workers) place(tileOf(*w));
    return tiles;
  }
  // Grouped view in the order of HeadShips. A technician whose title is not in that list gets no
  // tile and is not counted either.
  for (const auto& [id, name] : HeadShips) {
    std::vector<const TMonitorWorker*> of;
    for (const TMonitorWorker* w : workers)
      if (w->QueueHeadShipId == id) of.push_back(w);
    // A title without technicians gets no heading.
    if (of.empty()) continue;
    TWorkerTile title;
    title.Title = name;
    // The heading takes up a cell like any tile but bypasses tileOf, so it does not enter the
    // counters.
    place(std::move(title));
    for (const TMonitorWorker* w : of) place(tileOf(*w));
  }
  return tiles;
}

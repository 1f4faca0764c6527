/*
 * Applies the messages of a background refresh to the board's datasets and answers with flags for
 * what to redraw. Order matters between Start and Finish: the clone's lines mark the worker queue,
 * the board's lines are copied from the clone, and Finish joins rooms with bills. A packet equal
 * to the last one is not loaded again while the sets it filled are unchanged. For the queue and
 * the room snapshot that decision may wait for a later message; until then they are "held", and
 * ReleaseHeld loads them after all.
 */
#include "roomboard/room_board_data.h"

#include <QHash>
#include <QVariantMap>

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_filter.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;
namespace M = RoomBoardMsg;

namespace {

TDataStamp StampOf(const TClientDataSet* ds) { return TDataSetAccess::StampOf(ds); }

// With LogChanges off, the marks written at each refresh leave no change log behind that would
// grow with them.
std::unique_ptr<TClientDataSet> NewSet(const char* name) {
  auto ds = std::make_unique<TClientDataSet>(QString::fromLatin1(name));
  ds->LogChanges = false;
  return ds;
}

// A closed source leaves the target as it was, with its old rows. Controls are disabled meanwhile,
// so bound views do not see the set closed.
void CopyData(TClientDataSet* from, TClientDataSet* to) {
  if (!IsOpen(from)) return;
  to->DisableControls();
  to->Close();
  to->SetDataFrom(*from);
  to->EnableControls();
}

// Creates the dataset empty with the given text and integer columns.
void CreateEmpty(TClientDataSet* ds, std::initializer_list<std::pair<const char*, TFieldType>> fields) {
  ds->Close();
  ds->FieldDefs().Clear();
  // Text columns get room for 200 characters; the other types take no size.
  for (const auto& f : fields) ds->FieldDefs().Add(QString::fromLatin1(f.first), f.second, f.second == ftString ? 200 : 0);
  ds->CreateDataSet();
}

// Recreates the dataset empty with its own structure.
void Recreate(TClientDataSet* ds) {
  // A set that was never opened stays closed.
  if (!IsOpen(ds)) return;
  ds->EmptyDataSet();
}

// Counts within the filter now in force; match reads the row under the cursor.
int CountRows(TClientDataSet* ds, const std::function<bool()>& match) {
  int n = 0;
  EachRow(ds, [&] {
    if (match()) ++n;
  });
  return n;
}

// Leaves the new filter switched on. A caller that needs the earlier view must save and restore
// it, as the room count in Counters does.
int CountWithFilter(TClientDataSet* ds, const QString& filter) {
  ds->SetFiltered(false);
  ds->SetFilter(filter);
  ds->SetFiltered(true);
  return ds->RecordCount();
}

QString TimeText(const std::optional<TDateTime>& t) { return t ? t->FormatDateTime(QStringLiteral("hh:nn:ss")) : QString(); }

// The rows a pass appends to a list it made empty, by their key: the first
// row of a key found without a pass over the rows before it. An empty key,
// and a list with a filter or an order, are left to Locate.
class TRowsByKey {
 public:
  TRowsByKey(TClientDataSet* aList, const QString& aField) : FList(aList), FField(aField) {}
  // A key the hash does not know is reported as absent without a search, so each appended row must
  // be announced through Appended.
  bool Locate(const QString& aKey) {
    if (!Plain(aKey)) return FList->Locate(FField, Variant(aKey));
    const auto it = FRows.constFind(aKey);
    if (it == FRows.constEnd()) return false;
    FList->SetRecNo(*it);
    return true;
  }
  // After the row of aKey was appended and posted.
  void Appended(const QString& aKey) {
    // Only the first row of a key is noted, the one a search from the top would find. The record
    // numbers stay right because rows are only appended, not deleted or inserted, while the helper
    // lives.
    if (Plain(aKey) && !FRows.contains(aKey)) FRows.insert(aKey, FList->RecNo());
  }

 private:
  // Record numbers are positions in the current view; a filter or an order would renumber them, so
  // the hash is used only without either.
  bool Plain(const QString& aKey) const {
    return !aKey.isEmpty() && !FList->Filtered() && FList->IndexFieldNames().isEmpty() && FList->IndexName().isEmpty();
  }
  TClientDataSet* FList;
  QString FField;
  QHash<QString, int> FRows;
};

}  // namespace

// An empty packet leaves the old rows in place. When loading throws, the controls are enabled
// again before the error goes on, or the views would stay frozen.
void ReplaceBoardData(TClientDataSet* ds, const QByteArray& packet) {
  if (packet.isEmpty()) return;
  ds->DisableControls();
  try {
    ds->SetDataPacket(packet);
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}

// Records what tells whether somebody touched a set: data stamp, cursor, filter and index. A null
// set gets an entry that Unchanged and Restore pass over, so callers may list a set conditionally.
// A closed set is recorded with record number -1.
std::vector<TRoomBoardData::TSetState> TRoomBoardData::StateOf(std::initializer_list<TClientDataSet*> sets) {
  std::vector<TSetState> out;
  out.reserve(sets.size());
  for (TClientDataSet* ds : sets) {
    TSetState st;
    st.Set = ds;
    if (ds) {
      st.Stamp = StampOf(ds);
      st.RecNo = ds->Active() ? ds->RecNo() : -1;
      st.Filter = ds->Filter();
      st.Filtered = ds->Filtered();
      st.IndexName = ds->IndexName();
      st.IndexFieldNames = ds->IndexFieldNames();
    }
    out.push_back(std::move(st));
  }
  return out;
}

// Compares data, filter and index, and the cursor only with atSameRow. An open set that is being
// edited counts as changed, whatever its stamp says. An empty list counts as unchanged.
bool TRoomBoardData::Unchanged(const std::vector<TSetState>& sets, bool atSameRow) {
  for (const TSetState& st : sets) {
    const TClientDataSet* ds = st.Set;
    if (!ds) continue;
    if (StampOf(ds) != st.Stamp || ds->Filtered() != st.Filtered || ds->Filter() != st.Filter ||
        ds->IndexName() != st.IndexName || ds->IndexFieldNames() != st.IndexFieldNames)
      return false;
    if (atSameRow && ds->Active() && ds->RecNo() != st.RecNo) return false;
    if (ds->Active() && ds->State() != dsBrowse) return false;
  }
  return true;
}

// Puts the cursors back to where they stood when the state was taken, so a skipped load leaves the
// same current rows as the load did. Closed and empty sets, with record number 0 or less, are left
// alone.
void TRoomBoardData::Restore(const std::vector<TSetState>& sets) {
  for (const TSetState& st : sets)
    if (st.Set && st.Set->Active() && st.RecNo > 0 && st.Set->RecNo() != st.RecNo) st.Set->SetRecNo(st.RecNo);
}

// The marks and texts also draw on these shared lists, so a change in one of them must prevent
// reuse even when the packet is the same.
std::vector<TRoomBoardData::TSetState> TRoomBoardData::SharedListsState() {
  if (!CdsDSSM) return {};
  return StateOf({CdsDSSM->cdsWorkerAllNatural(), CdsDSSM->cdsRoom(), CdsDSSM->cdsHandBrand(), CdsDSSM->cdsVGoods(),
                  CdsDSSM->cdsGoodsTime()});
}

// Loads a set that depends on its packet alone. The entry in FLoads is found by the set's address,
// so each set has its own.
void TRoomBoardData::ReloadChangedSet(TClientDataSet* ds, const QByteArray& packet) {
  if (packet.isEmpty()) return;
  TKept& kept = FLoads[ds];
  if (Keeps(kept, packet)) {
    Restore(kept.Sets);
    return;
  }
  // Cleared before loading and set again only at the end: if the load throws, no entry claims that
  // the set matches a packet.
  kept.Valid = false;
  ReplaceBoardData(ds, packet);
  kept.Packet = packet;
  kept.Sets = StateOf({ds});
  kept.Valid = true;
}

// Loads the queue whose packet was put aside by the WorkerQueue message, replacing the rows that
// still carry the last refresh's marks. Without a held queue it does nothing, so it may be called
// at any point.
void TRoomBoardData::ReleaseQueue() {
  if (!FQueueHeld) return;
  FQueueHeld = false;
  ReplaceBoardData(cdsVWorkerQueue.get(), FQueuePacket);
}

// Besides the queue this reloads the shared room rows from their packet, which removes the join
// ids the last Finish wrote into them.
void TRoomBoardData::ReleaseHeld() {
  ReleaseQueue();
  if (FSnapshotHeld) {
    FSnapshotHeld = false;
    if (CdsDSSM && CdsDSSM->cdsJsonRoom()) CdsDSSM->cdsJsonRoom()->SetDataPacket(FSnapshot.Packet);
  }
}

// Gives a flat list of id, shown number, id, shown number; three rooms make six entries. Two lists
// are equal only for the same rooms in the same order, which is what BuildWorkerStateLists depends
// on.
QStringList TRoomBoardData::RoomsInCopy() const {
  // The technicians' lists read the rooms' ids and shown numbers, in order.
  QStringList out;
  TClientDataSet* rooms = cdsRoomClone.get();
  if (!IsOpen(rooms)) return out;
  out.reserve(2 * rooms->RecordCount());
  EachRow(rooms, [&] {
    out << Text(rooms, QStringLiteral("F_ROOMID")) << Text(rooms, QStringLiteral("F_ROOMSHOWID"));
  });
  return out;
}

// Held packets are loaded first. Otherwise the sets would keep rows of the last refresh while
// nothing noted any more that a newer packet was waiting.
void TRoomBoardData::ForgetKept() {
  ReleaseHeld();
  FLoads.clear();
  for (TKept* k : {&FQueueCopies, &FMarks, &FLines, &FStopClock, &FSnapshot, &FFinish}) k->Valid = false;
}

TRoomBoardData::TRoomBoardData(TRoomBoardKind kind)
    : cdsCurDayNOSchedule(NewSet("cdsCurDayNOSchedule")),
      cdsRFIDLog(NewSet("cdsRFIDLog")),
      cdsLockingHandBrand(NewSet("cdsLockingHandBrand")),
      cdsNotCheckoutHandbrandDateTime(NewSet("cdsNotCheckoutHandbrandDateTime")),
      cdsOneDayDestine(NewSet("cdsOneDayDestine")),
      cdsDepurate(NewSet("cdsDepurate")),
      cdsVRoomCall(NewSet("cdsVRoomCall")),
      cdsRoom(NewSet("cdsRoom")),
      cdsRoomClone(NewSet("cdsRoomClone")),
      cdsHandBrand(NewSet("cdsHandBrand")),
      cdsVReceive(NewSet("cdsVReceive")),
      cdsVWorkerQueue(NewSet("cdsVWorkerQueue")),
      cdsVWorkerQueueTmp(NewSet("cdsVWorkerQueueTmp")),
      cdsVWorkerQueueClone(NewSet("cdsVWorkerQueueClone")),
      cdsSelectWorker(NewSet("cdsSelectWorker")),
      cdsWorkerQueueByDynamic(NewSet("cdsWorkerQueueByDynamic")),
      cdsWQSTATISTICSNOTFINISHED(NewSet("cdsWQSTATISTICSNOTFINISHED")),
      cdsAbnormalWorkerQueue(NewSet("cdsAbnormalWorkerQueue")),
      cdsTeaBill(NewSet("cdsTeaBill")),
      cdsVConsumeStateClone(NewSet("cdsVConsumeStateClone")),
      cdsVConsumeState(NewSet("cdsVConsumeState")),
      cdsVConsumeStateTmp(NewSet("cdsVConsumeStateTmp")),
      cdsVConsumeStateStopClock(NewSet("cdsVConsumeStateStopClock")),
      cdsVConsumeStateStopClockOnly(NewSet("cdsVConsumeStateStopClockOnly")),
      cdsPriorQueueWorker(NewSet("cdsPriorQueueWorker")),
      cdsRoomMune(NewSet("cdsRoomMune")),
      cdsWorkerState(NewSet("cdsWorkerState")),
      cdsConsumeWorker(NewSet("cdsConsumeWorker")),
      cdsOtherShopRoom(NewSet("cdsOtherShopRoom")),
      FKind(kind) {
  // These two get their columns at once, because Recreate passes over a closed set and the
  // pre-selection appends rows without any packet having come.
  CreateEmpty(cdsSelectWorker.get(), {{"F_WORKERID", ftString}, {"F_HEADSHIPID", ftString}, {"F_SEX", ftString},
                                      {"F_CONSUMEWORKERID", ftString}, {"F_ISNAMED", ftInteger}, {"F_ISAUTO", ftInteger}});
  CreateEmpty(cdsVRoomCall.get(), {{"F_SHOWID", ftString}, {"F_MSG", ftString}, {"F_TYPE", ftString}, {"F_ROOMID", ftString}});
}

TRoomBoardData::~TRoomBoardData() = default;

// Takes one message. An error is logged and goes no further, so one bad packet does not end the
// refresh, and the effects gathered before it are still returned. The finish flag is added outside
// the try block, so the board learns of the end even when the work of Finish failed.
unsigned TRoomBoardData::Apply(int msgId, const QVariant& value) {
  unsigned effects = 0;
  Handled << msgId;
  try {
    ApplyOrThrow(msgId, value, effects);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomBoardData.Apply %1: ").arg(msgId) + QString::fromUtf8(e.what()));
  }
  if (msgId == M::Finish) effects |= efFinished;
  return effects;
}

// Fills ds with the lines of packet and marks them. True means only that the rows were copied from
// the clone with its marks; an empty packet, a kept clone and a normal load all answer false.
// ConsumeState uses the answer to decide whether its results may be kept.
bool TRoomBoardData::LoadConsume(TClientDataSet* ds, const QByteArray& packet) {
  if (packet.isEmpty()) return false;
  TClientDataSet* clone = cdsVConsumeStateClone.get();
  TClientDataSet* queue = cdsVWorkerQueue.get();
  if (ds == clone) {
    FMarksKept = false;
    // The same lines over the queue as the last marks left it, marked under
    // the same options from the same lists: the clone and the queue are
    // what marking them again would make (the tags are marked only while
    // the board lists them).
    if (FQueueHeld && Keeps(FMarks, packet) && MarkOptions == FMarksOptions && !MarkOptions.ListsHandBrands &&
        FMarksGoodsTime == SystemParameter.IsUserGoodsTime && clone->IndexDefs().empty()) {
      // Dropping the flag without loading settles the held queue: the marks it still carries are
      // right for this refresh as well.
      FQueueHeld = false;
      Restore(FMarks.Sets);
      FCloneLines = packet;
      FCloneMarks = MarkOptions;
      FMarksKept = true;
      return false;
    }
    // Marking must start from a queue without old marks, so a held packet is loaded before
    // ApplyConsumeMarks gets the queue.
    ReleaseHeld();
    FMarks.Valid = false;
  }
  // The active order is dropped before the rows are replaced and the index definitions deleted, so
  // the lines end up in the order of the packet.
  ds->SetIndexFieldNames(QString());
  ds->SetIndexName(QString());
  // The lines the clone holds, marked with the same options: its rows are
  // what the marks would make of them, and marking the queue and the tags
  // again would change nothing.
  const bool copy = ds != clone && packet == FCloneLines && MarkOptions == FCloneMarks && IsOpen(clone) &&
                    !clone->Filtered();
  if (copy)
    CopyData(clone, ds);
  else
    ReplaceBoardData(ds, packet);
  while (!ds->IndexDefs().empty()) ds->DeleteIndex(ds->IndexDefs().front().Name);
  if (copy) return true;
  // Forgotten until the marks are done. If marking throws, a later ConsumeState must not copy a
  // half-marked clone.
  if (ds == clone) FCloneLines.clear();
  // The texts and marks are computed once per load.
  ApplyConsumeMarks(ds, queue, cdsHandBrand.get(), MarkOptions);
  if (ds != clone) {
    FMarks.Valid = false;  // the queue marked again
    return false;
  }
  // From here on ConsumeState may copy the clone instead of marking the same lines a second time.
  FCloneLines = packet;
  FCloneMarks = MarkOptions;
  // The marks are tied to the queue they were written into, so they are kept only when this
  // refresh brought one. Recorded with them is everything they depend on: queue packet, options,
  // the goods time setting and the shared lists.
  if (!FQueuePacket.isEmpty()) {
    FMarks = {true, packet, StateOf({clone, queue}), SharedListsState()};
    FMarksQueuePacket = FQueuePacket;
    FMarksOptions = MarkOptions;
    FMarksGoodsTime = SystemParameter.IsUserGoodsTime;
  }
  return false;
}

// packet stays empty for a value that is not a byte array; such messages read value itself.
// effects is passed by reference, so flags set before an error still reach Apply.
void TRoomBoardData::ApplyOrThrow(int msgId, const QVariant& value, unsigned& effects) {
  const QByteArray packet = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
  const bool filter = FKind == TRoomBoardKind::Filter;
  switch (msgId) {
    case M::Start:
      Handled = {M::Start};
      // Must come before the packets are cleared. If the last refresh broke off while the queue
      // was held, its rows are loaded from FQueuePacket here; with that already empty, the old
      // marks would stay.
      ReleaseHeld();
      FCloneLines.clear();
      FQueuePacket.clear();
      FSnapshotPacket.clear();
      // Only a Plain board can show another shop. FOtherShopRead stays false until that shop's
      // rooms arrive, so Finish cannot show rooms from an earlier refresh.
      FOtherShop = FKind == TRoomBoardKind::Plain && !ShowsOwnShop;
      FOtherShopRead = false;
      FMarksKept = false;
      effects |= efStarted;
      break;
    case M::CurDayNoSchedule: ReloadChangedSet(cdsCurDayNOSchedule.get(), packet); break;
    case M::RFIDLog: ReloadChangedSet(cdsRFIDLog.get(), packet); break;
    case M::LockingHandBrand: ReloadChangedSet(cdsLockingHandBrand.get(), packet); break;
    case M::NotCheckoutDateTime: ReloadChangedSet(cdsNotCheckoutHandbrandDateTime.get(), packet); break;
    case M::OneDayDestine: ReloadChangedSet(cdsOneDayDestine.get(), packet); break;
    case M::Depurate: ReloadChangedSet(cdsDepurate.get(), packet); break;
    // When the board lists tags or calls are switched off, the list is emptied rather than
    // skipped, so old calls disappear.
    case M::RoomCall:
      if (!ListsRooms || !IsRoomCall)
        Recreate(cdsVRoomCall.get());
      else
        ReplaceBoardData(cdsVRoomCall.get(), packet);
      break;
    // A Filter board asks for new tiles here while it lists rooms, any other board only as long as
    // it has no open rooms; after that its tiles follow at Finish.
    case M::RoomState:
      // The packet itself is not loaded.
      if (filter ? ListsRooms : !IsOpen(cdsRoom.get())) effects |= efRedrawTiles;
      break;
    case M::CheckoutCount: FCheckoutCount = value.toMap().value(QStringLiteral("CheckoutCount")).toInt(); break;
    case M::HandBrand: {
      const bool wasOpen = IsOpen(cdsHandBrand.get());
      TKept& kept = FLoads[cdsHandBrand.get()];
      if (Keeps(kept, packet)) {
        Restore(kept.Sets);
      } else {
        kept.Valid = false;
        ReplaceBoardData(cdsHandBrand.get(), packet);
        // Indexes are added only after loading; a kept set still has its own.
        if (IsOpen(cdsHandBrand.get())) AddHandBrandIndexes(cdsHandBrand.get());
        // After an empty packet the entry stays invalid, so the next packet is loaded whatever it
        // holds.
        if (!packet.isEmpty()) kept = {true, packet, StateOf({cdsHandBrand.get()}), {}};
      }
      if (filter) {
        TWexoLogger::Info(QStringLiteral("MSG_RoomState_HandBrand_MESSAGE"));
        if (!ListsRooms) effects |= efRedrawTiles;
      } else if (!wasOpen) {
        effects |= efRedrawTiles;
      }
      break;
    }
    case M::Receive:
      ReloadChangedSet(cdsVReceive.get(), packet);
      // A Filter board leaves Finish before the join ids are stamped there, so it stamps them as
      // soon as the bills have come.
      if (filter) StampJoinIds();
      break;
    case M::EntryStatistic: {
      const QVariantMap m = value.toMap();
      oEnterSum = m.value(QStringLiteral("EnterSum")).toInt();
      oEnterMan = m.value(QStringLiteral("EnterMan")).toInt();
      oEnterWomen = m.value(QStringLiteral("EnterWomen")).toInt();
      oStaySum = m.value(QStringLiteral("StaySum")).toInt();
      oStayMan = m.value(QStringLiteral("StayMan")).toInt();
      oStayWomen = m.value(QStringLiteral("StayWomen")).toInt();
      break;
    }
    case M::WorkerQueue: {
      const bool wasOpen = IsOpen(cdsVWorkerQueue.get());
      FQueuePacket = packet;
      // The copies made of the same queue under the same parameters are
      // kept; so is the queue as the last refresh's marks left it, until the
      // lines' message shows whether they mark it the same again.
      const bool copiesKept = Keeps(FQueueCopies, packet) && FQueueStopAuto == Shop.IsStopAutoDispathByOverTime &&
                              FQueuePriorOutside == Shop.IsPriorQueueByOutSideWorker;
      // Holding leaves the marked queue in place and only notes that this packet was not loaded.
      // ConsumeStateClone then accepts the queue as it is, or ReleaseQueue loads it, at the latest
      // in Finish.
      if (copiesKept && FMarks.Valid && !packet.isEmpty() && FMarksQueuePacket == packet &&
          Unchanged(FMarks.Sets, false)) {
        FQueueHeld = true;
      } else {
        ReplaceBoardData(cdsVWorkerQueue.get(), packet);
      }
      if (copiesKept) {
        Restore(FQueueCopies.Sets);
        // The technicians picked for a dispatch are emptied with each queue message, whether the
        // copies were kept or not.
        Recreate(cdsSelectWorker.get());
        if (!wasOpen) effects |= efDrawGrid;
        break;
      }
      FQueueCopies.Valid = false;
      // Taken right after the load and before the lines' marks reach cdsVWorkerQueue, so both
      // copies hold the queue as it was sent.
      CopyData(cdsVWorkerQueue.get(), cdsVWorkerQueueTmp.get());
      CopyData(cdsVWorkerQueue.get(), cdsVWorkerQueueClone.get());
      TClientDataSet* clone = cdsVWorkerQueueClone.get();
      if (IsOpen(clone)) {
        // Without an order a posted row cannot change its place while EachRow walks the set, even
        // if the order had been by worker state.
        clone->SetIndexFieldNames(QString());
        EachRow(clone, [&] {
          const QString state = Text(clone, QStringLiteral("F_WORKERSTATE"));
          QString to;
          // One rule applies, not both. With the overtime option, a board that is not a Filter
          // board turns each state 5 into 3. Otherwise, with the outside-worker option, 5 becomes
          // 1, but only in rows with F_ISBREAKTIME 1. A Filter board ignores the overtime option
          // and goes straight to the second rule. Rows without a new state are not edited.
          if (!filter && Shop.IsStopAutoDispathByOverTime) {
            if (state == u"5") to = QStringLiteral("3");
          } else if (Shop.IsPriorQueueByOutSideWorker) {
            if (state == u"5" && Int(clone, QStringLiteral("F_ISBREAKTIME")) == 1) to = QStringLiteral("1");
          }
          if (to.isEmpty()) return;
          clone->Edit();
          Set(clone, QStringLiteral("F_WORKERSTATE"), to);
          clone->Post();
        });
      }
      // The two options are recorded because the rewritten states depend on them: after an option
      // changes, even an equal packet is copied and rewritten again.
      if (!packet.isEmpty()) {
        FQueueCopies = {true, packet, StateOf({cdsVWorkerQueueTmp.get(), clone}), {}};
        FQueueStopAuto = Shop.IsStopAutoDispathByOverTime;
        FQueuePriorOutside = Shop.IsPriorQueueByOutSideWorker;
      }
      Recreate(cdsSelectWorker.get());
      if (!wasOpen) effects |= efDrawGrid;
      break;
    }
    case M::WorkerCounts: {
      const QVariantMap m = value.toMap();
      FreeCount = m.value(QStringLiteral("FreeCount")).toString();
      WorkCount = m.value(QStringLiteral("WorkCount")).toString();
      RestCount = m.value(QStringLiteral("RestCount")).toString();
      // These four counts come together; a message without LeaveCount leaves the earlier values in
      // place.
      if (m.contains(QStringLiteral("LeaveCount"))) {
        LeaveCount = m.value(QStringLiteral("LeaveCount")).toString();
        StopCount = m.value(QStringLiteral("StopCount")).toString();
        DestineCount = m.value(QStringLiteral("DestineCount")).toString();
        ApproachingTheOffDutyTimeCount = m.value(QStringLiteral("ApproachingTheOffDutyTimeCount")).toString();
      }
      break;
    }
    case M::WorkerQueueByDynamic: ReloadChangedSet(cdsWorkerQueueByDynamic.get(), packet); break;
    case M::WQSNotFinished: ReloadChangedSet(cdsWQSTATISTICSNOTFINISHED.get(), packet); break;
    case M::AbnormalWorkerQueue: ReloadChangedSet(cdsAbnormalWorkerQueue.get(), packet); break;
    case M::ClockMsg:
      FCLOCKMsg = value.toString();
      if (filter) effects |= efRepaintGrid;
      break;
    case M::TeaBill:
      ReplaceBoardData(cdsTeaBill.get(), packet);
      // The minutes belong to the hand tags, so this needs the tags loaded and is left out while
      // the board lists rooms.
      if (Shop.IsUseTeaBill && !ListsRooms) ApplyTeaBillMinutes(cdsHandBrand.get(), cdsTeaBill.get(), MarkOptions.Now);
      break;
    // Has to come after the queue, which it marks, and before ConsumeState, which copies from it.
    case M::ConsumeStateClone: LoadConsume(cdsVConsumeStateClone.get(), packet); break;
    case M::ConsumeState: {
      effects |= efSelectionSummary;
      TClientDataSet* lines = cdsVConsumeState.get();
      // The same lines copied from the same clone into lists nobody changed
      // since, from the same bills, rooms and shared lists.
      if (FMarksKept && Keeps(FLines, packet) && FLinesShowsOwnShop == ShowsOwnShop && FCloneLines == packet &&
          FCloneMarks == MarkOptions && lines->IndexDefs().empty() && FLinesRooms == RoomsInCopy()) {
        Restore(FLines.Sets);
        break;
      }
      // Something differs, so the lines are loaded and everything made from them is built anew. A
      // queue still held here is loaded first, because marking the lines may write into it.
      ReleaseHeld();
      FLines.Valid = false;
      const bool copied = LoadConsume(lines, packet);
      CopyData(lines, cdsVConsumeStateTmp.get());
      // Both lists are built from the marked lines, so they must follow the load. Each puts the
      // lines' filter back afterwards.
      BuildRoomMenuList();
      BuildWorkerStateLists();
      // Only lines copied from the clone can be kept. Lines marked here also changed the queue and
      // the tags, and skipping them next time would lose those marks.
      if (copied) {
        FLines = {true, packet,
                  StateOf({lines, cdsVConsumeStateTmp.get(), cdsRoomMune.get(), cdsWorkerState.get(),
                           cdsConsumeWorker.get()}),
                  StateOf({cdsVReceive.get(), cdsVConsumeStateClone.get()})};
        FLinesRooms = RoomsInCopy();
        // Names and numbers from the shared lists go into the texts, so these lists count among
        // what was read.
        for (TSetState& st : SharedListsState()) FLines.Reads.push_back(std::move(st));
        FLinesShowsOwnShop = ShowsOwnShop;
      }
      break;
    }
    case M::ConsumeStopClock: {
      TClientDataSet* only = cdsVConsumeStateStopClockOnly.get();
      if (Keeps(FStopClock, packet)) {
        Restore(FStopClock.Sets);
        break;
      }
      FStopClock.Valid = false;
      ReplaceBoardData(cdsVConsumeStateStopClock.get(), packet);
      // A second set carries the filter for stop clocks without an end time, so the full list
      // stays readable beside it.
      CopyData(cdsVConsumeStateStopClock.get(), only);
      if (IsOpen(only)) {
        only->SetFilter(QStringLiteral("F_GoodsID = 'StopClock' and F_ENDDATETIME is NULL"));
        only->SetFiltered(true);
      }
      if (!packet.isEmpty()) FStopClock = {true, packet, StateOf({cdsVConsumeStateStopClock.get(), only}), {}};
      break;
    }
    case M::CreatePriorQueue: effects |= efPriorQueue; break;
    case M::TotalCheckIn:
      Guests = value.toInt();
      effects |= efCounters;
      break;
    case M::RoomSnapshot: {
      const QVariantMap m = value.toMap();
      const QByteArray data = m.value(QStringLiteral("Data")).toByteArray();
      const QString freshTime = m.value(QStringLiteral("FreshTime")).toString();
      if (!m.value(QStringLiteral("Shop")).toString().isEmpty()) {
        // Another shop's rooms: the board's own copy.
        FSnapshot.Valid = false;
        // An empty answer leaves this false, and TakeRoomSnapshot then closes the room set instead
        // of showing rows read earlier.
        FOtherShopRead = !data.isEmpty();
        ReplaceBoardData(cdsOtherShopRoom.get(), data);
        break;
      }
      FSnapshotPacket = data;
      // The same snapshot over the shared rows as the last refresh's end left
      // them: loaded only when that end is not the same again.
      TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsJsonRoom() : nullptr;
      if (!filter && shared && Keeps(FSnapshot, data)) {
        FSnapshotHeld = true;
        Restore(FSnapshot.Sets);
        // Hands over the new time with a null value in place of the data, since the rows in the
        // shared set are to stay as they are.
        TWexoBackgroundWorker::InstallJsonRoomData(Variant::Null(), freshTime);
        break;
      }
      FSnapshot.Valid = false;
      TWexoBackgroundWorker::InstallJsonRoomData(Variant(data), freshTime);
      break;
    }
    case M::Finish: {
      ReleaseQueue();  // no lines came to decide about it
      // A Filter board has its join ids from the Receive message and leaves here, before the rooms
      // are taken and stamped.
      if (filter) {
        effects |= efSelectionSummary;
        break;
      }
      effects |= efRedrawTiles | efDrawGrid | efSelectionSummary;
      TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsJsonRoom() : nullptr;
      // The same snapshot, bills and lists as at the last end: the room
      // cursor made anew over the rows that end stamped, nothing copied.
      if (FSnapshotHeld && FFinish.Valid && FFinishListsRooms == ListsRooms && Unchanged(FFinish.Sets, false) &&
          IsOpen(shared) && StampOf(cdsRoom.get()) == StampOf(shared) && StampOf(shared) == FFinishRoom) {
        // cdsRoom is a cursor on the shared rows, so equal stamps mean that the rows are still
        // those the last end left. They already carry the join ids which loading and stamping
        // again would give, so the held packet can be dropped.
        FSnapshotHeld = false;
        TakeRoomSnapshot();
        if (FFinishRoomRecNo > 0 && cdsRoom->RecNo() != FFinishRoomRecNo) cdsRoom->SetRecNo(FFinishRoomRecNo);
        Restore(FFinish.Sets);
        break;
      }
      ReleaseHeld();
      FFinish.Valid = false;
      FSnapshot.Valid = false;
      // The order counts: the cursor is opened on the freshly loaded rows, the join ids are
      // written through it, and only then is cdsRoomClone copied, so that the copy has the ids
      // too.
      TakeRoomSnapshot();
      StampJoinIds();
      if (IsOpen(cdsRoom.get())) CopyData(cdsRoom.get(), cdsRoomClone.get());
      // Kept only when cdsRoom looks at the shared rows. With another shop's rooms the stamps
      // differ, nothing is recorded, and the next end does the whole work again. The tags are
      // recorded only when they, and not the rooms, received the join ids.
      if (!FSnapshotPacket.isEmpty() && IsOpen(shared) && StampOf(cdsRoom.get()) == StampOf(shared)) {
        FSnapshot = {true, FSnapshotPacket, StateOf({shared}), {}};
        FFinish = {true, QByteArray(), StateOf({cdsRoomClone.get(), cdsVReceive.get(), ListsRooms ? nullptr : cdsHandBrand.get()}), {}};
        FFinishListsRooms = ListsRooms;
        FFinishRoom = StampOf(cdsRoom.get());
        FFinishRoomRecNo = cdsRoom->RecNo();
      }
      break;
    }
    default: break;
  }
}

// Opens cdsRoom as a second cursor on the source set instead of copying it: what is written
// through it, such as F_JOINID, changes the source's rows as well. If the workstation's own rooms
// are not open, cdsRoom stays as it was.
void TRoomBoardData::TakeRoomSnapshot() {
  TClientDataSet* shared = FOtherShop ? (FOtherShopRead ? cdsOtherShopRoom.get() : nullptr)
                                      : CdsDSSM ? CdsDSSM->cdsJsonRoom() : nullptr;
  if (IsOpen(shared)) {
    cdsRoom->DisableControls();
    cdsRoom->CloneCursor(shared, true);
    cdsRoom->EnableControls();
  } else if (FOtherShop) {
    cdsRoom->Close();  // never this workstation's rooms under another shop's name
  }
  if (!IsOpen(cdsRoom.get())) return;
  bool has = false;
  // Looked up first, because an index name may be added only once to a set.
  for (const TIndexDef& d : cdsRoom->IndexDefs()) has = has || d.Name == u"IndexRoom";
  if (!has) cdsRoom->AddIndex(QStringLiteral("IndexRoom"), QStringLiteral("F_ROOMSHOWID"));
  if (ListsRooms) cdsRoom->SetIndexName(QStringLiteral("IndexRoom"));
  // A Filter board does not reach the copy made in Finish, so it gets its room copy here, without
  // waiting for the join ids.
  if (FKind == TRoomBoardKind::Filter) CopyData(cdsRoom.get(), cdsRoomClone.get());
}

// Writes the F_JOINID of each joined bill into its room, or into its hand tag when the board lists
// tags. The target's filter is switched off so that hidden tiles are found too, and switched on
// again at the end. When two joined bills share a tile, the later one wins. Bills without a key or
// without a matching tile are passed over.
void TRoomBoardData::StampJoinIds() {
  TClientDataSet* rec = cdsVReceive.get();
  if (!IsOpen(rec) || !IsOpen(cdsRoom.get())) return;
  TClientDataSet* target = ListsRooms ? cdsRoom.get() : cdsHandBrand.get();
  if (!IsOpen(target)) return;
  const bool wasFiltered = target->Filtered();
  target->SetFiltered(false);
  rec->SetFilter(QStringLiteral("not F_JOINID is null"));
  rec->SetFiltered(true);
  EachRow(rec, [&] {
    const QString key = ListsRooms ? Text(rec, QStringLiteral("F_ROOMID")) : Text(rec, QStringLiteral("F_HANDBRANDID"));
    if (key.isEmpty() || !target->Locate(ListsRooms ? QStringLiteral("F_ROOMID") : QStringLiteral("F_ID"), Variant(key)))
      return;
    target->Edit();
    Set(target, QStringLiteral("F_JOINID"), Text(rec, QStringLiteral("F_JOINID")));
    target->Post();
  });
  // The bills end up unfiltered, with a filter text that lets each row through, whatever filter
  // they had before.
  rec->SetFiltered(false);
  rec->SetFilter(QStringLiteral("1=1"));
  if (wasFiltered) target->SetFiltered(true);
}

// Makes one row per bill: first from the consumption lines, then from the bills that got no row
// that way. In this list F_ROOMID and F_HANDBRANDID hold the shown numbers, not the ids. A bill
// with four lines shows the texts of the first three, joined with "/", and F_COUNT 4.
void TRoomBoardData::BuildRoomMenuList() {
  TClientDataSet* menu = cdsRoomMune.get();
  menu->SetFiltered(false);  // the room menu leaves its room's filter on
  CreateEmpty(menu, {{"F_ROOMID", ftString}, {"F_RECEIVEID", ftString}, {"F_WORKERSTR", ftString}, {"F_COUNT", ftInteger},
                     {"F_HANDBRANDID", ftString}, {"F_PRIORCHECKOUTID", ftString}});
  // For another shop the list stays open but empty.
  if (!ShowsOwnShop) return;
  TRowsByKey menuRows(menu, QStringLiteral("F_RECEIVEID"));
  TClientDataSet* cons = cdsVConsumeState.get();
  if (IsOpen(cons)) {
    // The filter is saved here and restored after the pass, because other code reads the same set.
    const QString oldFilter = cons->Filter();
    const bool oldFiltered = cons->Filtered();
    cons->SetFiltered(false);
    cons->SetFilter(QStringLiteral("F_ROOMID is not null"));
    cons->SetFiltered(true);
    EachRow(cons, [&] {
      // Technician 12, asked for by name and finished with 足疗, gives "12+ 足疗↓". A line without a
      // shown technician gives only the item's name.
      const QString shown = Text(cons, QStringLiteral("F_ShowWORKERID"));
      QString t;
      if (!shown.isEmpty())
        t = shown + (Int(cons, QStringLiteral("F_ISNAMED")) == 1 ? QStringLiteral("+") : QString()) + QLatin1Char(' ') +
            Text(cons, QStringLiteral("F_NAME")) + (Date(cons, QStringLiteral("F_ENDDATETIME")) ? QStringLiteral("↓") : QString());
      else
        t = Text(cons, QStringLiteral("F_NAME"));
      const QString receive = Text(cons, QStringLiteral("F_RECEIVEID"));
      if (menuRows.Locate(receive)) {
        menu->Edit();
        // The text stops growing after three lines, while the count below goes on.
        if (Int(menu, QStringLiteral("F_COUNT")) < 3) {
          const QString old = Text(menu, QStringLiteral("F_WORKERSTR"));
          Set(menu, QStringLiteral("F_WORKERSTR"), old.isEmpty() ? t : old + QLatin1Char('/') + t);
        }
        SetInt(menu, QStringLiteral("F_COUNT"), Int(menu, QStringLiteral("F_COUNT")) + 1);
        menu->Post();
        return;
      }
      menu->Append();
      Set(menu, QStringLiteral("F_ROOMID"), Text(cons, QStringLiteral("F_ROOMSHOWID")));
      Set(menu, QStringLiteral("F_RECEIVEID"), receive);
      Set(menu, QStringLiteral("F_WORKERSTR"), t);
      SetInt(menu, QStringLiteral("F_COUNT"), 1);
      Set(menu, QStringLiteral("F_HANDBRANDID"), Text(cons, QStringLiteral("F_HANDBRANDSHOWID")));
      Set(menu, QStringLiteral("F_PRIORCHECKOUTID"), Text(cons, QStringLiteral("F_PRIORCHECKOUTID")));
      menu->Post();
      menuRows.Appended(receive);
    });
    cons->SetFiltered(false);
    cons->SetFilter(oldFilter);
    cons->SetFiltered(oldFiltered);
  }
  TClientDataSet* rec = cdsVReceive.get();
  if (!IsOpen(rec)) return;
  const bool recFiltered = rec->Filtered();
  rec->SetFiltered(false);
  // Adds the bills that have a room or a tag but no row yet, marked 未点单 with their id. The search
  // also finds rows appended in this same pass.
  EachRow(rec, [&] {
    const QString room = Text(rec, QStringLiteral("F_ROOMID")), tag = Text(rec, QStringLiteral("F_HANDBRANDID"));
    if (room.isEmpty() && tag.isEmpty()) return;
    const QString id = Text(rec, QStringLiteral("F_ID"));
    if (menuRows.Locate(id)) return;
    menu->Append();
    Set(menu, QStringLiteral("F_ROOMID"), room.isEmpty() ? QString() : GetRoomShowID(room));
    Set(menu, QStringLiteral("F_RECEIVEID"), id);
    Set(menu, QStringLiteral("F_WORKERSTR"), QStringLiteral("未点单") + id);
    SetInt(menu, QStringLiteral("F_COUNT"), 1);
    Set(menu, QStringLiteral("F_HANDBRANDID"), tag.isEmpty() ? QString() : GetHandBrandShowID(tag));
    menu->Post();
    menuRows.Appended(id);
  });
  if (recFiltered) rec->SetFiltered(true);
}

// Builds two lists from the marked lines: cdsWorkerState with one row per technician, gathered in
// the order of the room copy, and cdsConsumeWorker with one row per line id. Both are created
// before the check for lines, so readers find them open and empty when there are none.
void TRoomBoardData::BuildWorkerStateLists() {
  TClientDataSet* states = cdsWorkerState.get();
  TClientDataSet* workers = cdsConsumeWorker.get();
  CreateEmpty(states, {{"F_WORKERID", ftString}, {"F_ROOMIDINFO", ftString}, {"F_HANDBRANDIDINFO", ftString},
                       {"F_GOODSINFO", ftString}, {"F_WORKERINFO", ftString}, {"F_RECEIVEIDINFO", ftString}});
  CreateEmpty(workers, {{"F_ID", ftString}, {"F_RECEIVEID", ftString}, {"F_WORKSTR", ftString}, {"F_ROOMSHOWID", ftString},
                        {"F_HANDBRANDSHOWID", ftString}, {"F_GOODSNAME", ftString}, {"F_SUM", ftString},
                        {"F_RECEIVEREMARK", ftString}});
  TClientDataSet* cons = cdsVConsumeState.get();
  if (!IsOpen(cons) || cons->IsEmpty()) return;
  const QString oldFilter = cons->Filter();
  const bool oldFiltered = cons->Filtered();
  // Must stay off until the rooms are done: linesOfRoom stores record numbers, and under a filter
  // they would lead to other lines.
  cons->SetFiltered(false);
  const QStringList ministers = UnquotedItems(MarkOptions.MinisterCostHeadShipIds);
  TRowsByKey stateRows(states, QStringLiteral("F_WORKERID")), workerRows(workers, QStringLiteral("F_ID"));
  // Describes the line under the cursor. A named 足疗 started at 14:00:00 with 25 left reads
  // "点钟(足疗:14:00:00|剩余 25)". Before the start a whole number in F_CostTimes is replaced by 未上钟 and
  // F_WORKERCOSTTIMES; a text that is no whole number is added unchanged.
  auto detail = [&](const char* open, const char* close) {
    const bool named = Int(cons, QStringLiteral("F_ISNAMED")) == 1;
    QString d = (named ? QStringLiteral("点钟") : QString()) + QString::fromUtf8(open) + Text(cons, QStringLiteral("F_NAME"));
    const auto start = Date(cons, QStringLiteral("F_STARTDATETIME"));
    const auto end = Date(cons, QStringLiteral("F_ENDDATETIME"));
    if (start) d += QLatin1Char(':') + TimeText(start);
    if (end) d += QStringLiteral("->") + TimeText(end);
    const QString cost = Text(cons, QStringLiteral("F_CostTimes"));
    if (!cost.isEmpty()) {
      bool isInt = false;
      cost.trimmed().toInt(&isInt);
      if (isInt)
        d += start ? QStringLiteral("|剩余 ") + cost : QStringLiteral("|未上钟 ") + Text(cons, QStringLiteral("F_WORKERCOSTTIMES"));
      else
        d += QLatin1Char('|') + cost;
    }
    return d + QString::fromUtf8(close);
  };
  struct TLatest {
    QString room;
    TDateTime start;
  };
  // For each technician, the room of his running line with the latest start.
  std::map<QString, TLatest> latest;
  if (IsOpen(cdsRoomClone.get())) {
    // The record numbers of each room's lines, in their order, found in one
    // pass rather than one pass per room.
    QHash<QString, std::vector<int>> linesOfRoom;
    EachRow(cons, [&] { linesOfRoom[Text(cons, QStringLiteral("F_ROOMID"))].push_back(cons->RecNo()); });
    EachRow(cdsRoomClone.get(), [&] {
      const QString roomID = Text(cdsRoomClone.get(), QStringLiteral("F_ROOMID"));
      const QString roomShow = Text(cdsRoomClone.get(), QStringLiteral("F_ROOMSHOWID"));
      if (roomID.isEmpty()) return;
      const auto lines = linesOfRoom.constFind(roomID);
      // Rooms without a line add nothing.
      if (lines == linesOfRoom.constEnd()) return;
      const auto visitLine = [&] {
        const QString d = detail("(", ")");
        const QString worker = Text(cons, QStringLiteral("F_WORKERID"));
        const auto start = Date(cons, QStringLiteral("F_STARTDATETIME"));
        // Running means started, not ended and with a remaining time. Of equal starts the first
        // room found is kept.
        if (!Date(cons, QStringLiteral("F_ENDDATETIME")) && !Text(cons, QStringLiteral("F_CostTimes")).isEmpty() && start) {
          auto it = latest.find(worker);
          if (it == latest.end() || it->second.start < *start) latest[worker] = {roomShow, *start};
        }
        // Lines of these headships make no state row, though they have already counted for latest;
        // the pass over latest skips technicians without a row.
        if (ministers.contains(Text(cons, QStringLiteral("F_HEADSHIPID")))) return;
        const QString receive = Text(cons, QStringLiteral("F_RECEIVEID"));
        if (stateRows.Locate(worker)) {
          states->Edit();
          // Split and compared as whole entries, so that room 10 is not found in "101,102".
          const QStringList rooms = Text(states, QStringLiteral("F_ROOMIDINFO")).split(QLatin1Char(','));
          // A further line in a listed room only lengthens the texts. Room and bill are added
          // together for a new room, so F_ROOMIDINFO and F_RECEIVEIDINFO keep one entry per room
          // in the same order.
          if (rooms.contains(roomShow)) {
            Set(states, QStringLiteral("F_WORKERINFO"), Text(states, QStringLiteral("F_WORKERINFO")) + d);
          } else {
            Set(states, QStringLiteral("F_ROOMIDINFO"), Text(states, QStringLiteral("F_ROOMIDINFO")) + QLatin1Char(',') + roomShow);
            Set(states, QStringLiteral("F_RECEIVEIDINFO"),
                Text(states, QStringLiteral("F_RECEIVEIDINFO")) + QLatin1Char(',') + receive);
            Set(states, QStringLiteral("F_WORKERINFO"),
                Text(states, QStringLiteral("F_WORKERINFO")) + QStringLiteral("    房间:") + roomShow + d);
          }
          const QString goods = Text(states, QStringLiteral("F_GOODSINFO"));
          Set(states, QStringLiteral("F_GOODSINFO"), goods.isEmpty() ? d : goods + QLatin1Char(' ') + d);
          states->Post();
          return;
        }
        states->Append();
        Set(states, QStringLiteral("F_WORKERID"), worker);
        Set(states, QStringLiteral("F_ROOMIDINFO"), roomShow);
        Set(states, QStringLiteral("F_HANDBRANDIDINFO"), Text(cons, QStringLiteral("F_HANDBRANDSHOWID")));
        Set(states, QStringLiteral("F_GOODSINFO"), d);
        Set(states, QStringLiteral("F_WORKERINFO"), QStringLiteral("上钟详细=房间:") + roomShow + d);
        Set(states, QStringLiteral("F_RECEIVEIDINFO"), receive);
        states->Post();
        stateRows.Appended(worker);
      };
      // The lines are visited by jumping to record numbers, so the cursor and the controls are
      // looked after by hand here; an error enables the controls again before it goes on.
      const TBookmark mark = cons->GetBookmark();
      cons->DisableControls();
      try {
        for (const int recNo : *lines) {
          cons->SetRecNo(recNo);
          visitLine();
        }
      } catch (...) {
        cons->EnableControls();
        throw;
      }
      if (mark.IsValid() && cons->BookmarkValid(mark)) cons->GotoBookmark(mark);
      cons->EnableControls();
    });
  }
  // Runs after the rooms are through, since only then is the latest start known. The current room
  // is put in front of the text already collected.
  for (const auto& [worker, l] : latest) {
    if (!stateRows.Locate(worker)) continue;
    states->Edit();
    Set(states, QStringLiteral("F_WORKERINFO"),
        QStringLiteral("【当前房间:") + l.room + QStringLiteral("】") + Text(states, QStringLiteral("F_WORKERINFO")));
    states->Post();
  }
  EachRow(cons, [&] {
    const QString archives = Text(cons, QStringLiteral("F_WORKERID"));
    const QString w = archives.isEmpty() ? QString() : GetWorkerIDByArchivesID(archives);
    const QString b = detail("[", "]");
    const QString id = Text(cons, QStringLiteral("F_ID"));
    // An id that comes up again joins its technician to the first row: 12, asked for by name,
    // followed by 15 gives "12+/15". If the first row had no technician, the line's description in
    // brackets is written instead.
    if (workerRows.Locate(id)) {
      workers->Edit();
      const QString old = Text(workers, QStringLiteral("F_WORKSTR"));
      Set(workers, QStringLiteral("F_WORKSTR"), old.isEmpty() ? b : old + QLatin1Char('/') + w);
      workers->Post();
      return;
    }
    workers->Append();
    Set(workers, QStringLiteral("F_ID"), id);
    Set(workers, QStringLiteral("F_RECEIVEID"), Text(cons, QStringLiteral("F_RECEIVEID")));
    Set(workers, QStringLiteral("F_WORKSTR"), w + (Int(cons, QStringLiteral("F_ISNAMED")) == 1 ? QStringLiteral("+") : QString()));
    Set(workers, QStringLiteral("F_ROOMSHOWID"), Text(cons, QStringLiteral("F_ROOMSHOWID")));
    Set(workers, QStringLiteral("F_HANDBRANDSHOWID"), Text(cons, QStringLiteral("F_HANDBRANDSHOWID")));
    Set(workers, QStringLiteral("F_GOODSNAME"), Text(cons, QStringLiteral("F_NAME")));
    Set(workers, QStringLiteral("F_SUM"), Text(cons, QStringLiteral("F_Sum")));
    Set(workers, QStringLiteral("F_RECEIVEREMARK"), Text(cons, QStringLiteral("F_RECEIVEREMARK")));
    workers->Post();
    workerRows.Appended(id);
  });
  // Both passes are over, so the lines get back the filter they came with.
  cons->SetFilter(oldFilter);
  cons->SetFiltered(oldFiltered);
}

// Builds the caption texts from the sets as they stand. It is const, yet it moves cursors and
// changes filters in the sets it counts, so it must not run while one of them is being walked. A
// caption that does not apply stays empty, such as the two line counts on a Filter board without
// open lines.
TBoardCounters TRoomBoardData::Counters(int guests, bool hasRight231, TDateTime now) const {
  TBoardCounters c;
  const bool filter = FKind == TRoomBoardKind::Filter;
  TClientDataSet* tmp = cdsVConsumeStateTmp.get();
  if (IsOpen(tmp)) {
    tmp->DisableControls();
    // Counts the lines that still ask for a man, a woman or anyone, and also named lines entered
    // under one particular user id.
    const int wait = CountWithFilter(
        tmp, QStringLiteral("(F_WORKERID in ('男', '女','随意')or (F_ISNAMED = 1 and F_USERID = '沐铃匣1'))"));
    c.OnlyShowWait = QStringLiteral("待派工(%1)").arg(wait);
    // With OverTimeByBeginClock 10 at 14:00 the limit is 13:50: lines that entered before it, have
    // a technician and were not started count as late.
    const QString t = now.IncMinute(-Shop.OverTimeByBeginClock).toDateTimeString();
    const int late = CountWithFilter(
        tmp, QStringLiteral("((not F_WORKERID in ('男', '女','随意')) and F_STARTDATETIME is null and F_ENTERDATETIME < ") +
                 QuotedFilterText(t) + QLatin1Char(')'));
    c.OnlyShowOverTime = QStringLiteral("未起钟(%1)").arg(late);
    tmp->EnableControls();
  } else if (!filter) {
    c.OnlyShowWait = QStringLiteral("待派工(0)");
    c.OnlyShowOverTime = QStringLiteral("未起钟(0)");
  }
  // A Filter board leaves this caption empty for -1; other boards print the number they are given.
  if (!filter || guests != -1) c.Amount = QStringLiteral("客数:") + QString::number(guests);
  auto isFree = [](TClientDataSet* ds) { return [ds] { return Text(ds, QStringLiteral("F_STATE")) == u"空闲"; }; };
  if (!filter && IsOpen(cdsRoomClone.get())) {
    TClientDataSet* rooms = cdsRoomClone.get();
    const int all = CountRows(rooms, [] { return true; });
    const int free = CountRows(rooms, isFree(rooms));
    c.RoomFree = QStringLiteral("空闲:") + QString::number(free);
    c.RoomUse = QStringLiteral("使用:") + QString::number(all - free);
  }
  if (IsOpen(cdsHandBrand.get())) {
    TClientDataSet* hand = cdsHandBrand.get();
    const bool filtered = hand->Filtered();
    // The totals cover the tags hidden by the board's filter too, so it is switched off for the
    // count and then put back.
    hand->SetFiltered(false);
    const int all = CountRows(hand, [] { return true; });
    const int free = CountRows(hand, isFree(hand));
    hand->SetFiltered(filtered);
    // In this mode the entry statistics replace the tag counts, and the guest caption set above
    // gives way to the men and women staying.
    if (Shop.IsUseBathhouseMode) {
      c.HandBrandFree = QStringLiteral("进场:") + QString::number(oEnterSum);
      c.HandBrandUse = QStringLiteral("在场:") + QString::number(oStaySum);
      c.Amount = QStringLiteral("男") + QString::number(oStayMan) + QStringLiteral(" 女") + QString::number(oStayWomen);
    } else {
      c.HandBrandFree = QStringLiteral("空闲:") + QString::number(free);
      // With 8 tags in use and 3 checkouts this reads "使用:8/3", or "使用:8" for a user without the
      // right.
      c.HandBrandUse = QStringLiteral("使用:") + QString::number(all - free) +
                       (hasRight231 ? QStringLiteral("/") + QString::number(FCheckoutCount) : QString());
    }
  }
  if (filter && IsOpen(cdsRoomClone.get())) {
    TClientDataSet* rooms = cdsRoomClone.get();
    // Kept because counting replaces the room copy's filter; the tab needs it again afterwards.
    const QString f = rooms->Filter();
    const bool filtered = rooms->Filtered();
    const char16_t* states[] = {u"空闲", u"未点单", u"已结账", u"使用中", u"已完成"};
    int counts[5] = {0, 0, 0, 0, 0};
    if (rooms->FindField(QStringLiteral("F_STATE"))) {
      // One pass over the rows the tab filter lets through.
      rooms->SetFiltered(false);
      // The filter text is applied even if it was switched off, so the counts always belong to the
      // tab's rooms.
      if (!f.trimmed().isEmpty()) CountWithFilter(rooms, f);
      EachRow(rooms, [&] {
        const QString state = Text(rooms, QStringLiteral("F_STATE"));
        for (int i = 0; i < 5; ++i)
          if (state == states[i]) ++counts[i];
      });
    } else {
      for (int i = 0; i < 5; ++i) {
        const QString cond = QStringLiteral("F_STATE=") + QuotedFilterText(QString::fromUtf16(states[i]));
        counts[i] = CountWithFilter(rooms, f.trimmed().isEmpty() ? cond : f + QStringLiteral(" AND ") + cond);
      }
    }
    // Switched off while the text goes back and then set to its former state; without this the tab
    // would keep showing the rows of a count.
    rooms->SetFiltered(false);
    rooms->SetFilter(f);
    rooms->SetFiltered(filtered);
    c.TabEmpty = QStringLiteral("空闲(%1)").arg(counts[0]);
    c.TabNoConsume = QStringLiteral("未点单(%1)").arg(counts[1]);
    c.TabCheckedOut = QStringLiteral("已结账(%1)").arg(counts[2]);
    c.TabUsing = QStringLiteral("使用中(%1)").arg(counts[3]);
    c.TabEnd = QStringLiteral("已完成(%1)").arg(counts[4]);
    c.RoomFree = QStringLiteral("空闲:") + QString::number(counts[0]);
    // In use means the four states other than 空闲: counts of 4, 1, 0, 6 and 2 give 4 free and 9 in
    // use. A room in some further state is in neither number.
    c.RoomUse = QStringLiteral("使用:") + QString::number(counts[1] + counts[2] + counts[3] + counts[4]);
  }
  return c;
}

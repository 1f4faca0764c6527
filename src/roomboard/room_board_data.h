// TRoomBoardData: the live data of one room board and what the board does
// with each message of its refresh (room_board_refresh.h): the datasets it
// replaces, the copies and derived lists it rebuilds, the join ids it
// stamps, the consumption marks and the counter texts. It holds no widget;
// the board windows show what it holds.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

#include "platform/data_stamp.h"
#include "roomboard/consume_state.h"
#include "roomboard/room_board_refresh.h"

// The counter captions of the board, in its header row.
struct TBoardCounters {
  QString OnlyShowWait, OnlyShowOverTime;  // "待派工(n)", "未起钟(n)"
  QString Amount, RoomFree, RoomUse, HandBrandFree, HandBrandUse;
  // Filter board: the state tabs 空闲, 未点单, 已结账, 使用中, 已完成.
  QString TabEmpty, TabNoConsume, TabCheckedOut, TabUsing, TabEnd;
};

class TRoomBoardData {
 public:
  explicit TRoomBoardData(TRoomBoardKind aKind);
  ~TRoomBoardData();
  TRoomBoardData(const TRoomBoardData&) = delete;
  TRoomBoardData& operator=(const TRoomBoardData&) = delete;

  TRoomBoardKind Kind() const { return FKind; }

  // What the window must do after a message.
  enum TEffect : unsigned {
    efRedrawTiles = 1,     // RedrawRoomList
    efCounters = 2,        // UpdateCounters with Guests()
    efRepaintGrid = 4,     // the rotation grid
    efDrawGrid = 8,        // lay the rotation grid out
    efFinished = 16,       // 997 handled
    efStarted = 32,        // 998 handled
    efSelectionSummary = 64,
    efPriorQueue = 128,
  };

  // The window's values the handling reads; set before a refresh.
  bool ListsRooms = true;  // rbRoom checked
  bool IsRoomCall = false;
  bool ShowsOwnShop = true;  // FCurShopId = ThisShopID
  TConsumeMarkOptions MarkOptions;
  TShopWorkerQueueParameter Shop;

  // Applies one refresh message on the user-interface thread; an error is
  // caught and dropped (the rest of that message's handling is skipped).
  // Answers the effects (TEffect bits).
  unsigned Apply(int aMsgId, const QVariant& aValue);

  // The next refresh handles every message anew, also one whose packet is
  // that of the last refresh (which otherwise leaves what it made as it is).
  void ForgetKept();

  // The room snapshot: cdsRoom a cursor over the shared cdsJsonRoom (when
  // open; over cdsOtherShopRoom while the board shows another shop), its index "IndexRoom" (current when the board lists rooms), and
  // the copy cdsRoomClone.
  void TakeRoomSnapshot();
  // Copies each open reception's F_JOINID onto its room (listing rooms) or
  // hand tag (listing hand tags).
  void StampJoinIds();
  void BuildRoomMenuList();
  void BuildWorkerStateLists();
  // The counter captions; aGuests -1 keeps the guest label (filter board).
  TBoardCounters Counters(int aGuests, bool aHasRight231, TDateTime aNow) const;

  // Message values kept by the board.
  int FCheckoutCount = 0;
  int oEnterSum = 0, oEnterMan = 0, oEnterWomen = 0, oStaySum = 0, oStayMan = 0, oStayWomen = 0;
  QString FreeCount, WorkCount, RestCount, LeaveCount, StopCount, DestineCount, ApproachingTheOffDutyTimeCount;
  QString FCLOCKMsg;
  int Guests = 0;  // message 65
  // The messages handled in this refresh, in order (kept for the window's
  // log and the tests).
  QList<int> Handled;

  // Datasets of the board.
  std::unique_ptr<TClientDataSet> cdsCurDayNOSchedule, cdsRFIDLog, cdsLockingHandBrand, cdsNotCheckoutHandbrandDateTime,
      cdsOneDayDestine, cdsDepurate, cdsVRoomCall, cdsRoom, cdsRoomClone, cdsHandBrand, cdsVReceive, cdsVWorkerQueue,
      cdsVWorkerQueueTmp, cdsVWorkerQueueClone, cdsSelectWorker, cdsWorkerQueueByDynamic, cdsWQSTATISTICSNOTFINISHED,
      cdsAbnormalWorkerQueue, cdsTeaBill, cdsVConsumeStateClone, cdsVConsumeState, cdsVConsumeStateTmp,
      cdsVConsumeStateStopClock, cdsVConsumeStateStopClockOnly, cdsPriorQueueWorker, cdsRoomMune, cdsWorkerState,
      cdsConsumeWorker;
  // The room snapshot of the shop shown when it is not this workstation's.
  std::unique_ptr<TClientDataSet> cdsOtherShopRoom;

 private:
  void ApplyOrThrow(int aMsgId, const QVariant& aValue, unsigned& aEffects);
  // Answers whether the lines were copied from the clone.
  bool LoadConsume(TClientDataSet* aDataSet, const QByteArray& aPacket);
  TRoomBoardKind FKind;
  // The lines last loaded into cdsVConsumeStateClone and the options of
  // their marks: the same lines for cdsVConsumeState are copied from it.
  QByteArray FCloneLines;
  TConsumeMarkOptions FCloneMarks;

  // What the last handling of a message left in its datasets: a message
  // whose packet and inputs are those of then, over datasets nobody changed
  // since (rows, filter and order), leaves them as they are, its cursor put
  // back where the handling left it.
  struct TSetState {
    TClientDataSet* Set = nullptr;
    TDataStamp Stamp;
    int RecNo = -1;
    QString Filter, IndexName, IndexFieldNames;
    bool Filtered = false;
  };
  // Sets: what the handling writes (its cursor put back); Reads: what it
  // only reads, kept where it was (so its cursor must be where it was).
  struct TKept {
    bool Valid = false;
    QByteArray Packet;
    std::vector<TSetState> Sets, Reads;
  };
  static std::vector<TSetState> StateOf(std::initializer_list<TClientDataSet*> aSets);
  static bool Unchanged(const std::vector<TSetState>& aSets, bool aAtSameRow);
  static void Restore(const std::vector<TSetState>& aSets);
  static bool Keeps(const TKept& aKept, const QByteArray& aPacket) {
    return aKept.Valid && !aPacket.isEmpty() && aPacket == aKept.Packet && Unchanged(aKept.Sets, false) &&
           Unchanged(aKept.Reads, true);
  }
  // The lists shared with the rest of the program that the marks and the
  // line lists look up.
  static std::vector<TSetState> SharedListsState();
  // The queue and the room snapshot, left marked or stamped by the last
  // refresh while this one's packets are the same so far; loaded as their
  // messages would have loaded them when a later message needs them so.
  void ReleaseHeld();
  void ReleaseQueue();
  void ReloadChangedSet(TClientDataSet* aDataSet, const QByteArray& aPacket);
  std::map<const TClientDataSet*, TKept> FLoads;
  TKept FQueueCopies;
  bool FQueueStopAuto = false, FQueuePriorOutside = false;
  QByteArray FQueuePacket;  // message 57 of this refresh
  bool FQueueHeld = false;
  TKept FMarks;  // the queue and the clone after the marks of 62
  QByteArray FMarksQueuePacket;
  TConsumeMarkOptions FMarksOptions;
  bool FMarksGoodsTime = false;
  bool FMarksKept = false;  // this refresh's 62 left them
  TKept FLines;  // 61's lists
  bool FLinesShowsOwnShop = false;
  QStringList FLinesRooms;
  QStringList RoomsInCopy() const;
  TKept FStopClock;
  QByteArray FSnapshotPacket;  // message 66 of this refresh
  bool FSnapshotHeld = false;
  bool FOtherShop = false;      // the plain board shows another shop's rooms
  bool FOtherShopRead = false;  // and this refresh read them
  TKept FSnapshot;  // the shared room snapshot after 997
  TKept FFinish;    // the room lists after 997
  bool FFinishListsRooms = true;
  TDataStamp FFinishRoom;  // the shared rows as stamped
  int FFinishRoomRecNo = -1;
};

// Replaces the dataset's data by the packet: controls detached, closed,
// loaded, opened. An empty packet leaves the dataset as it is.
void ReplaceBoardData(TClientDataSet* aDataSet, const QByteArray& aPacket);

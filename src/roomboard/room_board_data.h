// TRoomBoardData: the live data of one room board and what the board does
// with each message of its refresh (room_board_refresh.h): the datasets it
// replaces, the copies and derived lists it rebuilds, the join ids it
// stamps, the consumption marks and the counter texts. It holds no widget;
// the board windows show what it holds.
#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "roomboard/consume_state.h"
#include "roomboard/room_board_refresh.h"

class TClientDataSet;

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

  // The room snapshot: cdsRoom a cursor over the shared cdsJsonRoom (when
  // open), its index "IndexRoom" (current when the board lists rooms), and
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

 private:
  void ApplyOrThrow(int aMsgId, const QVariant& aValue, unsigned& aEffects);
  void LoadConsume(TClientDataSet* aDataSet, const QByteArray& aPacket);
  TRoomBoardKind FKind;
  // The lines last loaded into cdsVConsumeStateClone and the options of
  // their marks: the same lines for cdsVConsumeState are copied from it.
  QByteArray FCloneLines;
  TConsumeMarkOptions FCloneMarks;
};

// Replaces the dataset's data by the packet: controls detached, closed,
// loaded, opened. An empty packet leaves the dataset as it is.
void ReplaceBoardData(TClientDataSet* aDataSet, const QByteArray& aPacket);

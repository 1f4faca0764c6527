// The technician operations of a room board: state changes (挂牌, 停牌,
// 加班 and their cancellation, by one or by shift), the pause of automatic
// arrangement for the shop and for one guest line, 更新班次, out and back,
// leave, turns, priority and zeroing. Each asks what it needs through the
// message-box host, makes the change on the server, writes the queue log
// and queues the refresh of every board; the refresh timer of the board is
// paused around the server calls.
#pragma once
#include <QString>
#include <functional>

#include "roomboard/board_worker_queue_log.h"
#include "roomboard/board_worker_rules.h"

class QMenu;
class TRoomBoardForm;

class TBoardWorkerOps {
 public:
  explicit TBoardWorkerOps(TRoomBoardForm& aBoard);

  // ---- States ----
  // Sets (or cancels) state "3", "4" or "5" of one technician; 挂牌 and
  // 停牌 ask for a reason first. Answers whether the server changed it.
  bool ChangeWorkerState(const QString& aShowWorkerId, const QString& aState, bool aIsCancel);
  // The same for every technician of a shift (empty: the whole shop).
  bool ChangeScheduleWorkerState(const QString& aScheduleId, const QString& aState, bool aIsCancel);
  // A worker-menu state item on a technician: shop guard, the menu's
  // check (and on the filter board the leave check of 取消挂牌), then the
  // change.
  void RunStateItem(const TBoardWorkerTarget& aTarget, TWorkerStateCommand aCommand);
  // A by-shift item: the shift of the technician's first queue row.
  void RunScheduleStateItem(const TBoardWorkerTarget& aTarget, TWorkerStateCommand aCommand);
  // 暂停自动排钟: answers the flag in force afterwards (unchanged after a
  // refusal or a failure).
  bool SetStopAutoDispatch(bool aIsStop);
  // The pause of the focused line of the prior queue (0 or 1).
  void SetStopWalkthrough(int aIsStop);
  // 更新班次.
  void UpdateSchedule();

  // ---- Out, back and leave ----
  bool ChangeWorkerOutState(const QString& aShowWorkerId, const QString& aScheduleId, bool aIsOut);
  bool ChangeScheduleOutState(const QString& aScheduleId, bool aIsOut);
  // The menu items: shop guard, the technician's shift, its refusal.
  void RunOutItem(const TBoardWorkerTarget& aTarget, bool aIsOut, bool aByShift);
  void ApplyWorkerLeave(const QString& aWorkerId);
  void EndWorkerLeave(const QString& aShowWorkerId);

  // ---- Turns ----
  bool ChangeQueueState(const QString& aWorkerId, const QString& aShowWorkerId, const QString& aHeadShipId,
                        const QString& aQueueState, const QString& aOperation, int aCount);
  // The technician of a cell: shop guard, the 待钟 rule of 优钟 and 取消优钟.
  bool ChangeQueueStateAt(const TBoardWorkerTarget& aTarget, const QString& aQueueState, const QString& aOperation,
                          int aCount);
  // 加轮数 / 减轮数: the count asked (or 1), then ChangeQueueStateAt.
  void RunTurnItem(const TBoardWorkerTarget& aTarget, bool aPunish);
  // 轮数清零 of one technician or of his whole job title.
  void RunZeroItem(const TBoardWorkerTarget& aTarget, bool aByHeadShip);
  bool ZeroWorkerTurns(const QString& aShowWorkerId, const QString& aHeadShipId, bool aIsByHeadShip);

  // The shift of a technician: his first queue row's.
  QString WorkerSchedule(const QString& aWorkerId) const;
  // The shop's queue kind: 加轮数 asks no count with a dynamic queue whose
  // DynamicQueueType is not 3.
  static bool IsJumpQueue();

 private:
  TRoomBoardForm& FBoard;
  TBoardWorkerQueueLog FLog;
};

// The worker-menu items of the technician states, out and back, leave and
// turns, each named with its object name and enabled by its right; then
// the queue parameters applied to the menu.
void AddWorkerStateMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed);
// Applies the shop's queue parameters to the items of the menu (and its
// submenus) that are there: captions, visibility, the pause's check mark.
void ApplyWorkerQueueParameters(TRoomBoardForm& aBoard, QMenu* aMenu);

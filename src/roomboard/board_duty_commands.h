// The duty commands of the room boards' worker menu (submenu 值班): a
// technician or a job title put on or taken off duty through the batch
// duty window of the rotation queue, the batch and swap windows, the duty
// technicians moved to the front and announced.
#pragma once
#include <QString>
#include <functional>

#include "roomboard/board_worker_queue_log.h"

class QMenu;
class TRoomBoardForm;

// The height of the batch window's job-title group: 36, and 16 more for
// every whole four job titles when there are more than four.
int WatchHeadShipGroupHeight(int aHeadShipCount);
// 值班 / 取消值班 / 按职务取消值班 / 取消全部值班 through the batch window.
bool UpdateBoardTheWatch(TRoomBoardForm& aBoard, const QString& aWorkerIdLists, const QString& aShowWorkerIdLists,
                         const QString& aHeadShipId, bool aIsOnDuty);
// 批量值班.
void ShowBatchWatch(TRoomBoardForm& aBoard);
// 交换值班 for the pressed technician (the duty field filled when he is on duty).
void ShowChangeTheWatch(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget);
// 前置值班.
void ForwardTheWatch(TRoomBoardForm& aBoard);
// 值班播报: answers the text spoken ("值班技师:" + the words), empty when
// nobody is on duty.
QString SpeakTheWatchWorkers(TRoomBoardForm& aBoard);

// The submenu pmmiOnDuty with its items.
void AddDutyWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed);

// The technician clock commands of the room boards: 起钟, 下钟 and 结束停钟
// of a technician's selected lines, 报钟 (his next job announced), and the
// change-technician dialog (换员工, 退钟) opened through the module
// registry. The command box keys call ChangeWorkerClock and
// ReportWorkerClock too.
#pragma once
#include <QString>
#include <functional>

#include "roomboard/board_worker_queue_log.h"

class QMenu;
class TRoomBoardForm;

// 起钟 (aIsStart), 下钟 (neither), 结束停钟 (aIsEndStopClock) of the
// technician with show number aShowWorkerId.
void ChangeWorkerClock(TRoomBoardForm& aBoard, const QString& aShowWorkerId, bool aIsStart, bool aIsEndStopClock);
// 报钟: the technician's (internal id) next line of the job title, spoken.
void ReportWorkerClock(TRoomBoardForm& aBoard, const QString& aWorkerId, const QString& aHeadShipId);
// The change-technician dialog for a technician and a job title (either
// may be empty); the values are left on the board as the properties
// "ChangeWorkerReturnID" and "ChangeWorkerHeadShipID" for the dialog's
// opener (item "pmiChangeWorker").
void ShowChangeWorker(TRoomBoardForm& aBoard, const QString& aReturnWorkerId, const QString& aHeadShipId);

// The clock-type label of a line: "点钟" for a named line, else "优钟"
// when the technician's queue state is "1", else "排钟".
QString LineClockType(bool aIsNamed, const QString& aQueueState);

// Whether the operator may 起钟 (216) or 下钟 (217) the technician: his
// own right, else another operator's temporary authorisation; refused, the
// refusal is shown.
bool ClockRightGranted(bool aIsStart, const QString& aShowWorkerId);

// The worker-menu items 起钟, 下钟, 结束停钟 and 报钟.
void AddClockWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed);

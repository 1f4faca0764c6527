// The technician calls, notes and windows of the room boards' worker
// menu: 催钟 and 找技师 on the room device of his running job, 警示语 and
// 找客人 to the room devices, 打印满意卡, 预约技师, his clock history, the
// clock totals, the live queue log, 过滤房间, and 语音播报 of the note panel.
#pragma once
#include <QString>
#include <functional>

#include "roomboard/board_worker_queue_log.h"

class QMenu;
class QPlainTextEdit;
class TRoomBoardForm;

// 催钟 (aHasten) or 找技师: a reminder to the room device of the
// technician's running line of the job title; false when none was sent.
bool CallWorkerOnRoomDevice(TRoomBoardForm& aBoard, const QString& aWorkerId, const QString& aHeadShipId, bool aHasten);
// 警示语: one warning to the room devices.
void SendWarningToRoomDevices();
// 找客人: the last characters of a car plate asked for and sent.
void CallMemberByPlateNumber(TRoomBoardForm& aBoard);
// 打印满意卡.
void PrintSatisfyCard(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget);
// 上下钟明细 / 排钟变动实时日志 / 钟数统计.
void ShowWorkerQueueDetail(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget);
void ShowWorkerQueueOnTimeLog(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget);
// 过滤房间: the room tiles narrowed to the rooms of the technician's open
// lines, or the board's own filter again when he has none.
void FilterRoomsByWorker(TRoomBoardForm& aBoard, const TBoardWorkerTarget& aTarget);
// The filter text of 过滤房间 for a comma list of rooms ("" when none).
QString WorkerRoomsFilter(const QString& aRoomIdInfo);
// 语音播报: the selected text of the memo, else the caret's line, spoken
// once; answers what was spoken.
QString SpeakNoteLine(QPlainTextEdit* aMemo);
// The technician's worker room (F_WORKERROOMID of the technician list).
QString GetWorkerRoomIDByWorkerID(const QString& aWorkerID);

// The worker-menu items of calls and windows (钟数统计 on the plain board only).
void AddCallWorkerMenuItems(TRoomBoardForm& aBoard, QMenu* aMenu, std::function<TBoardWorkerTarget()> aPressed);

// The clock operations the board's command box calls (keys Q, W and E):
// the module that builds them fills these in. While one is empty its key
// tells the operator "该功能暂未开放!".
#pragma once
#include <QString>
#include <functional>

class TRoomBoardForm;

struct TBoardClockHooks {
  // 起钟 (aStart) or 下钟 of the technician with show number aShowWorkerId.
  std::function<void(TRoomBoardForm& aBoard, const QString& aShowWorkerId, bool aStart, bool aEndStopClock)>
      ChangeWorkerClock;
  // 报钟 of the technician (internal id) in the job title.
  std::function<void(TRoomBoardForm& aBoard, const QString& aWorkerId, const QString& aHeadShipId)> ReportWorkerClock;
};

TBoardClockHooks& BoardClockHooks();

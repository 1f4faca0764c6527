// Saving the rotation queue after a manual or automatic re-arrangement: the
// concurrency check, the queue rows with their statistics, log and roster
// rows in one call, the move to history, the state refresh and the change
// file with the queue before and after.
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

class TClientDataSet;

struct TWorkerQueueSaveRequest {
  QString ShopID;                          // the current shop
  int WorkerQueueType = 0;                 // 0 fixed, 1 dynamic
  bool ByLastDayCount = false;             // no merge: send the edited rows as they are
  bool MovesToHistory = false;             // the save moves the statistics to history
  bool ClearAllRecord = false;             // "清除所有记录" or the time point's F_IsClearAllRecord
  QString QueueStartTime, QueueEndTime;    // the queue day's times, "HH:mm:ss"
  TClientDataSet* Queue = nullptr;         // the edited queue rows
  const TClientDataSet* Loaded = nullptr;  // the rows as loaded (dynamic queue check)
  TClientDataSet* Statistics = nullptr;    // statistics rows, or null
  TClientDataSet* Log = nullptr;           // queue log rows, or null
  TClientDataSet* Dispose = nullptr;       // roster rows when shifts are copied, or null
  QString ProgramFolder;                   // where LocalData/ and system.ini live
  TDateTime Now;
  // Runs on the rows about to be sent (after the merge), e.g. to write a
  // dynamic queue's index list back.
  std::function<void(TClientDataSet& rows)> PrepareRows;
};

enum class TWorkerQueueSaveOutcome {
  ChangedElsewhere,        // "排钟表已经变动过，请重新操作"; the caller reloads
  NoChanges,               // "没有修改数据！"
  DuplicateOriginalIndex,  // fixed queue only
  SaveFailed,              // "保存信息时有错误产生，请检查！" + the server's message
  Saved,                   // "恭喜保存排钟信息成功！"
  SavedChangeFileFailed,   // "排钟数据已经保存成功，操作记录保存出错！"
};

struct TWorkerQueueSaveResult {
  TWorkerQueueSaveOutcome Outcome = TWorkerQueueSaveOutcome::NoChanges;
  QString Message;
  bool Saved() const {
    return Outcome == TWorkerQueueSaveOutcome::Saved ||
           Outcome == TWorkerQueueSaveOutcome::SavedChangeFileFailed;
  }
};

// The snapshot files of a day: LocalData/WorkerQueueOld<date>.xml and
// LocalData/WorkerQueueNew<date>.xml under the program folder.
QString WorkerQueueSnapshotPath(const QString& programFolder, bool after, TDateTime day);

// The limit up to which a dynamic queue moves statistics to history: d is
// today with "清除所有记录", else two days back; the date of d, or of d + 1
// when the queue day passes midnight, one blank and the queue end time.
QString DevolveStatisticsLimit(TDateTime now, bool clearAllRecord, const QString& queueStartTime,
                               const QString& queueEndTime);

// True when a row of the loaded copy has another F_CURRENTINDEX in the fresh
// read (rows found in one only do not count).
bool WorkerQueueChangedElsewhere(const TClientDataSet& loaded, TClientDataSet& fresh);

// Runs the save on proxies of its own; server failures raise.
TWorkerQueueSaveResult SaveWorkerQueue(const TWorkerQueueSaveRequest& request);

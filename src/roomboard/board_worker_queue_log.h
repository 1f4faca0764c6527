// The technician a worker-menu command of a room board acts on, and the
// board's queue log: every technician operation writes one row per change
// and sends the rows with TWorkerQueueRule.SaveLogData. A log error is told
// to the operator but never undoes the change.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

// The technician of a rotation-grid cell.
struct TBoardWorkerTarget {
  QString ShowWorkerID;  // the number shown (the cell's text without its mark)
  QString WorkerID;      // the internal id (F_ARCHIVESID)
  QString HeadShipID;    // the headship of the cell's block
  bool IsValid() const { return !WorkerID.isEmpty(); }
};

class TBoardWorkerQueueLog {
 public:
  TBoardWorkerQueueLog();
  ~TBoardWorkerQueueLog();

  // Recreates the log empty.
  void LoadWorkerQueueLogData();
  // Appends one row: time now, the operator, aShopID, the operation (at
  // most 50 characters), remark, show number (null when empty), reason.
  void AppendWorkerQueueLogData(const QString& aWorkerId, const QString& aCausation, const QString& aRemark,
                                const QString& aOpertion, const QString& aShopID);
  // Sends the rows when there are any. On an error count tells the operator
  // "保存排班日志时有错误产生，" + the server's message and answers false;
  // else empties the log and answers true.
  bool Save();

  TClientDataSet* cdsWorkerQueueLog() const { return FLog.get(); }

 private:
  std::unique_ptr<TClientDataSet> FLog;
};

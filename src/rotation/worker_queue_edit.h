// Editing the rotation queue by hand: adding and deleting technicians,
// moving and swapping them, and changing their shift (with the current
// month's roster kept in step). Every edit stays in the module's datasets
// until the queue is saved.
#pragma once
#include <QString>

class TClientDataSet;
class TAutoWorkerQueueTimeModule;

struct TWorkerQueueEditContext {
  TClientDataSet* WorkerAppend = nullptr;  // technicians that may be added (F_ARCHIVESID, F_STATE)
  bool AttendanceMode = false;
  bool Tomorrow = false;           // "明天班次"
  QString ChosenScheduleID;        // the shift box's shift (empty: none)
  bool OriginalOrder = false;      // "原始顺序" chosen (fixed queue)
  bool IsDevolveData = false;      // the queue was restarted in the window
};

class TWorkerQueueEditor {
 public:
  // Adds the technician to the job title's queue; false (after its message)
  // when he is not added.
  static bool AppendData(TAutoWorkerQueueTimeModule& m, const TWorkerQueueEditContext& c, const QString& aWokerSysID,
                         const QString& aHeadShipID);
  // Removes the row and closes the gap behind it.
  static bool DeleteWorker(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& headShip);
  // Moves the source to the target's place; false when nothing moved.
  static bool MoveWorker(TAutoWorkerQueueTimeModule& m, const TWorkerQueueEditContext& c, const QString& source,
                         const QString& sourceHeadShip, const QString& target, const QString& targetHeadShip);
  static bool SwapWorkers(TAutoWorkerQueueTimeModule& m, const QString& source, const QString& sourceHeadShip,
                          const QString& target, const QString& targetHeadShip);
  // Gives every row of the technician the shift (the queue shift it stands
  // for) and writes today's roster day in disposeNew (temporary ids from
  // tempID upward for new roster rows).
  static void ChangeSchedule(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& shiftID,
                             TClientDataSet* disposeNew, int& tempID);
  // The state group of a technician's F_NEXTINDEX entry; empty without one.
  static QString EntryGroup(TAutoWorkerQueueTimeModule& m, const QString& worker, const QString& headShip);
};

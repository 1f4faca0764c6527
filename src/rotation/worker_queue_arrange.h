// The arrangement of the rotation queue: restart, shift combine, the
// orders by turn counts, shifts from and into the roster, turn zeroing, the
// index list of a dynamic queue and the save with its checks. The queue
// window and the automatic arrangement share these steps; every step works
// on the datasets of one TAutoWorkerQueueTimeModule.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/system_parameter.h"
#include "platform/date_time.h"
#include "platform/variant.h"
#include "rotation/queue/worker_queue_codes.h"

class TClientDataSet;

// The three turn-count reads of the server.
enum class TTurnCountKind { All, Named, Added };

// What the steps read from outside: the server reads, new ids and the
// clock. Defaults go through the proxies and RoutineNow; tests script them.
struct TArrangeSources {
  std::function<Variant(TTurnCountKind kind, const QString& start, const QString& end, bool isNotAddColock)>
      TurnCounts;
  std::function<QString(int kind)> NewStringID;      // of the current shop
  std::function<Variant(TDateTime month)> Roster;    // GetByMonth of the first day of a month
  std::function<TDateTime()> Now;
};

// The datasets and settings of one arrangement (the window keeps one for
// its life, the automatic arrangement one per run).
class TAutoWorkerQueueTimeModule {
 public:
  TAutoWorkerQueueTimeModule();
  ~TAutoWorkerQueueTimeModule();
  TAutoWorkerQueueTimeModule(const TAutoWorkerQueueTimeModule&) = delete;
  TAutoWorkerQueueTimeModule& operator=(const TAutoWorkerQueueTimeModule&) = delete;

  std::unique_ptr<TClientDataSet> cdsWorkerQueue, cdsWorkerQueueOriginal, cdsVWorkerQueue, cdsHeadShip,
      cdsHeadShipTmp, cdsSchedule, cdsDispose, cdsDisposeNew, cdsYesterData, cdsYesterDayNamed, cdsYesterdayAdd,
      cdsWorkerIndex, cdsWorkerQueueStatistics, cdsWorkerQueueLog;

  QString ShopID;    // the current shop
  QString UserName;  // the logged-in operator
  QString ProgramFolder;
  TShopWorkerQueueParameter Parameters;
  TQueueWindow Window;
  TArrangeSources Sources;

  // Run markers, cleared at the start of every run.
  bool ClearAllRecords = false;
  bool NamedAddedOrder = false;
  bool QueueRestarted = false;
  bool PreviousDayOrder = false;

  bool Dynamic() const { return Parameters.WorkerQueueType == 1; }
  TDateTime Now() const;
  // Fills ShopID, UserName, the program folder, the parameter copies and
  // the proxy-backed sources from the process-wide values.
  void UseProcessValues();
  // Empty statistics and queue log datasets of the layout they are saved in.
  void ResetStatisticsAndLog();
};

// One result of an automatic arrangement. Done: the row need not run again
// today (the queue was saved, or there was nothing to save).
struct TArrangeResult {
  bool Done = false;
  QString Message;
};

class TWorkerQueueArrange {
 public:
  // The seven arrangement modes, in the order the settings window offers them.
  static const QStringList& ModeTexts();

  // One whole arrangement with the current row of cdsOption.
  static TArrangeResult Run(TClientDataSet& cdsOption, TAutoWorkerQueueTimeModule& m);

  // Loading.
  static void LoadHeadShipsAndSchedules(TAutoWorkerQueueTimeModule& m);
  static void LoadArrangeQueue(TAutoWorkerQueueTimeModule& m);
  // The queue's snapshot of today: before (the rows as loaded) or after the save.
  static QString SnapshotPath(const TAutoWorkerQueueTimeModule& m, bool after);
  static void WriteSnapshot(TAutoWorkerQueueTimeModule& m, bool after);
  static void RefreshWorkerQueueByTime(TAutoWorkerQueueTimeModule& m, TDateTime date);
  static void LoadDispose(TAutoWorkerQueueTimeModule& m, TClientDataSet& target, TDateTime day);

  // The steps.
  static void DisposeWorkerQueue(TAutoWorkerQueueTimeModule& m, int dayOfMonth);
  static void CombineWorkerQuque(TAutoWorkerQueueTimeModule& m, bool isMoring, bool isReviseSchedule,
                                 bool isNotAddColock, bool isDynamic);
  static void ArrangeHeadShips(TAutoWorkerQueueTimeModule& m, bool isMoring, bool isReviseSchedule,
                               bool isNotAddColock, bool isDynamic);
  // Restart; startWorkerQueueType 0 or 1 (other values change neither index).
  static void StartWorkerQuque(TAutoWorkerQueueTimeModule& m, int startWorkerQueueType, bool isSortSchedule);
  static void OverTimeOrder(TAutoWorkerQueueTimeModule& m);
  static void SortQueueBySchedule(TAutoWorkerQueueTimeModule& m);
  // The roster delta of the queue's shifts for the arranged day, or null.
  static Variant SchedukeWorkerQueueToDispose(TAutoWorkerQueueTimeModule& m, bool isTomorrow);
  static void WorkerQueueStatisticsTZero(TAutoWorkerQueueTimeModule& m, const QString& aHeadShipNames);
  // A zeroing statistics row and its log row for n turns of a technician.
  static void AppendZeroTurn(TAutoWorkerQueueTimeModule& m, const QString& workerID, const QString& headShipID,
                             int turns, const QString& remark, const QString& causation);

  // The index list of a dynamic queue.
  static void ReindexDynamicQueue(TAutoWorkerQueueTimeModule& m);
  static void ApplyWorkerIndexList(TAutoWorkerQueueTimeModule& m, TClientDataSet& queue);

  // The technicians without a shift on a day, one line each.
  static QString MissingScheduleList(TAutoWorkerQueueTimeModule& m, TDateTime day);

  // Saves the arranged queue (the message box of a changed dynamic queue is
  // the caller's); the outcome and its message.
  struct TSaveOutcome {
    bool Saved = false;
    bool ChangedElsewhere = false;
    bool NothingToSave = false;
    QString Message;
  };
  static TSaveOutcome SaveData(TAutoWorkerQueueTimeModule& m, TClientDataSet* disposeNew, bool byLastDayCount);
};

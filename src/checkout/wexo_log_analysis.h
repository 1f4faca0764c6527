// TWexoLogAnalysis: the readable records of the data-upload change log for
// a save of receptions, consumption lines, technician rows or checkouts. It
// compares each changed field of the saved deltas with its old value and
// writes one record per meaningful change (fixed Chinese operation names
// and remarks, read by people and by the cloud service), then commits them
// in one call.
//
// The caller gives the bill's rows as they stood before the save (packets
// that still carry their change log, or keys to read them by). Names are
// looked up in rooms, hand tags, goods and technicians: by default through
// cursors of its own over the shared lists of CdsDSSM (user-interface
// thread only); SetLookupLists gives the analyser copies of its own, which
// is how the background job runs it.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

class TWexoLogAnalysis {
 public:
  TWexoLogAnalysis();
  ~TWexoLogAnalysis();
  TWexoLogAnalysis(const TWexoLogAnalysis&) = delete;
  TWexoLogAnalysis& operator=(const TWexoLogAnalysis&) = delete;

  // The old rows: Value when not null, else the rows of key aKeyId read
  // from the server; both empty leaves them as they were.
  void SetcdsReceive(const Variant& Value, const QString& aKeyId);
  void SetcdsConsume(const Variant& Value, const QString& aKeyId);
  void SetcdsConsumeWorker(const Variant& Value, const QString& aKeyId);
  void SetcdsCheckout(const Variant& Value, const QString& aKeyId);

  // Appended to every operation name ("【拆单操作】"); the operator written
  // (the logged-in one when empty); put in front of every remark.
  void SetOperating(const QString& aValue) { FOperating = aValue; }
  void SetUserName(const QString& aValue) { FUserName = aValue; }
  void SetSmartType(const QString& aValue) { FSmartType = aValue; }

  // Copies of the lists looked up (a null packet: an empty list).
  void SetLookupLists(const Variant& aRooms, const Variant& aHandBrands, const Variant& aGoods,
                      const Variant& aWorkers);

  // One table name: aDeltas is its delta; several: a save-all packet whose
  // first row of each name (in the order given) is analysed. Tables other
  // than T_RECEIVE, T_CONSUME, T_CONSUMEWORKER and T_CHECKOUT are skipped.
  // The records written are committed also when the analysis fails, and
  // the error is raised afterwards.
  void AnalyseLog(const Variant& aDeltas, const QStringList& aTableNames);

  // Background job 1001 after a checkout: the old rows under "cdsReceive",
  // "cdsConsume" and "cdsCheckOut", the checkout's save-all packet under
  // "DeltaLog" and the lists under the names of ChangeLogJobLists; every
  // error is swallowed.
  static void RunCheckoutLogJob(const std::map<QString, Variant>& aData);
  // On the user-interface thread: the shared lists the analysis reads,
  // copied for a job, by their dataset names.
  static std::map<QString, Variant> ChangeLogJobLists();
  // Queues job 1001 with the old rows, the save-all packet and copies of
  // the lists (user-interface thread); nothing while IsDataUpLoad is off.
  static void ScheduleCheckoutLog(const Variant& aReceive, const Variant& aConsume, const Variant& aCheckOut,
                                  const Variant& aDeltaLog);

 private:
  struct TLists;
  class TRun;
  std::unique_ptr<TClientDataSet> FReceive, FConsume, FConsumeWorker, FCheckout;
  std::unique_ptr<TLists> FLists;
  QString FOperating, FUserName, FSmartType;
};

// Staff leaving without the window: the new number a leaving worker gets
// (the prefix put in front until no worker has it, at most the 10
// characters of a worker number), the checks and the save of the leave
// record with the renumbered worker in one call.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;

// The leaving worker's new number: aPrefix + aNumber, with aPrefix put in
// front again while aTaken answers true. Empty when it outgrows 10
// characters.
QString DimissionWorkerNumber(const QString& aPrefix, const QString& aNumber,
                              const std::function<bool(const QString&)>& aTaken);

class TWorkerDimissionEdit {
 public:
  TWorkerDimissionEdit();
  ~TWorkerDimissionEdit();

  // A negative id starts a new record (today, the operator).
  void Load(int aAutoID);
  void SetWorker(const QString& aArchivesID);
  bool IsNew() const { return FAutoID < 0; }
  // 保存(&S): the worker by his number; "" or the message to show.
  QString Save(const QString& aWorkerNumber, const QString& aPrefix);
  QString NewNumber() const { return FNewNumber; }
  TClientDataSet& Record() { return *FRecord; }

 private:
  int FAutoID = -1;
  QString FNewNumber;
  std::unique_ptr<TClientDataSet> FRecord, FWorker;
};

// A staff card change (换卡): the record of the old and new card, and its
// save with the worker's new card in one server call.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TWorkerCardChange {
 public:
  TWorkerCardChange();
  ~TWorkerCardChange();

  // Empty: a new change ("-10000" until saved); else that change.
  void Load(const QString& aID);
  bool IsNew() const { return FID.isEmpty(); }
  TClientDataSet& Record() { return *FRecord; }

  // The worker by number: his archives id and shop go into the change and
  // his record is read for the old card. Empty when taken, else the refusal.
  QString TakeWorker(const QString& aNumber);
  // The new card: empty when free, else the refusal (a hand tag's card, or
  // another worker's).
  QString CheckNewCard(const QString& aCard);
  // True when saved; else the refusal ("保存失败:" and the server's text).
  bool Save(QString& oRefusal);

 private:
  std::unique_ptr<TClientDataSet> FRecord, FWorker;
  QString FID;
};

// The list's delete: the change read again by id and deleted; the worker's
// card stays. Empty when deleted, else the refusal.
QString DeleteWorkerCardChange(const QString& aID);

// TMoneyLog: the member balance change log of one business operation, an
// in-memory list of T_MONEYLOG rows saved in the operation's own packet
// (Delta) and, on the cloud path, sent as JSON (JsonString). Setters act
// only between StartAppend and StopAppend; calls out of order do nothing.
#pragma once
#include <QString>
#include <memory>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

class TMoneyLog {
 public:
  TMoneyLog();
  ~TMoneyLog();
  TMoneyLog(const TMoneyLog&) = delete;
  TMoneyLog& operator=(const TMoneyLog&) = delete;

  void StartAppend();
  void SetDateTime();  // now
  void SetAction(const QString& aAction);
  void SetAutoID(const QString& aID);
  void SetUserID(const QString& aUserID);
  void SetShopID(const QString& aShopID);
  void SetMemberID(const QString& aMemberID);
  void SetMemberName(const QString& aMemberName);
  void SetOldMoney(Currency aOldMoney);
  void SetCurMoney(Currency aCurMoney);
  void SetKeyID(const QString& aKeyID);
  void SetOldDateTime(TDateTime aOldDateTime);
  void SetUnSupplementID(const QString& aUnSupplementID);
  // "通过[" action "]余额从[" old "]变化到[" current "]", the amounts in
  // their shortest form (100, 95.5); the overload appends "金:" aRemark.
  void SetRemark();
  void SetRemark(const QString& aRemark);
  void StopAppend();
  void Cancel();

  int ChangeCount() const;
  // The appended rows as a delta; Null when none.
  Variant Delta() const;
  // The current row (after StopAppend the last appended) as one JSON
  // object under the fields' JSON keys; Null when nothing was appended.
  Variant JsonString() const;
  bool HaveValidDelta = false;
  TClientDataSet* ClientDataSet() const { return FRows.get(); }

 private:
  void SetText(const char* aField, const QString& aValue);
  std::unique_ptr<TClientDataSet> FRows;
  bool FIsAppending = false;
};

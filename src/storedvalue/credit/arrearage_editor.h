// TArrearageEditor: the rules of the arrears editor ("欠还款编辑"): a new
// arrears record or a repayment of one, the member it belongs to, the
// checks and the one save of the record, the member's total and the
// repaid arrears; and the deletions of the list.
#pragma once
#include <QString>
#include <memory>

#include "platform/currency.h"

class TClientDataSet;

class TArrearageEditor {
 public:
  TArrearageEditor();
  ~TArrearageEditor();

  // "欠款" or "还款"; aAutoID: the arrears a repayment pays (empty for new
  // arrears). Appends the new row; a repayment loads the arrears' member.
  void Open(const QString& aMoneyType, const QString& aAutoID);
  bool IsRepayment() const { return FMoneyType == u"还款"; }
  // The member by card number into cdsClient; empty when loaded, else the
  // refusal to show.
  QString LoadMember(const QString& aClientID);
  // What the repaid arrears still owes (repayments saved before).
  Currency StillOwed() const { return FStillOwed; }
  // The new row's amount, dates, remark and pay type are set by the window
  // on cdsArrearage; answers an empty text when saved, else the message.
  QString Save();

  // The list's deletions; empty when done, else the message.
  static QString DeleteArrearage(const QString& aID, const QString& aClientID, Currency aMoney);
  // aArrearageID: the repaid arrears as found in the list (the cloud's
  // delete names it; empty when not listed).
  static QString DeleteRepayment(const QString& aID, const QString& aClientID, Currency aMoney,
                                 const QString& aArrearageID = QString());

  std::unique_ptr<TClientDataSet> cdsArrearage, cdsOldArrearage, cdsClient;

 private:
  QString FMoneyType, FAutoID;
  bool FCloud = false;
  Currency FStillOwed;
};

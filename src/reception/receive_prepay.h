// TReceivePrepay: the prepayments of one open bill in its session's
// prepayment dataset (cdsReceivePrepay): loading, adding and
// removing at the front desk, and the operations the online reservations
// call.
#pragma once
#include <QString>

#include "platform/currency.h"
#include "checkout/bill_session.h"

class TClientDataSet;

class TReceivePrepay {
 public:
  explicit TReceivePrepay(TBillSession& aBill) : FBill(aBill) {}

  // The bill's prepayments into the shared dataset; their number.
  int GetReceivePrepayOuterCall(const QString& aReceiveID);
  // "增加": nothing for an amount of 0 or an empty pay type; otherwise the
  // row is saved ("操作失败! 信息:" + message on failure) and the list
  // reloaded. True when saved.
  bool Add(const QString& aReceiveID, const Currency& aAmount, const QString& aPayType);
  // "移除" of the current row: only rows of type "0", after the question.
  bool RemoveCurrent();
  // An online prepayment (type "1"), without messages.
  bool AddPayOuterCall(const QString& aReceiveID, const QString& aPayType, const QString& aDestineCode,
                              const Currency& aMoney);
  // An online reservation's prepayment and its discount ("优惠折扣") as rows
  // of type "2", each when not 0, saved together; false with the server's
  // message (no rows: true).
  bool SaveOnlinePrepay(const QString& aReceiveID, const QString& aTradeNo, const QString& aPaymentType,
                               const Currency& aPayMoney, const Currency& aReduceMoney, QString& oMessage);
  // Deletes every loaded prepayment of the bill, whatever its type.
  bool RemoveReceivePrepayOuterCall(const QString& aReceiveID);
  // The pay types of the chooser: the checkout pay types and "现金" (-999),
  // ordered by F_ID (F_ID, F_NAME, F_IsStop).
  static void LoadPayTypes(TClientDataSet* aTarget);
  // Σ F_GATHERING of the loaded rows.
  Currency Sum() const;

 private:
  TBillSession& FBill;
};

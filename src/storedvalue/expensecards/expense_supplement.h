// TExpenseSupplementEditor: the consumption-card recharge and refund
// without its window. One record at a time is entered on the active tab
// ("Supplement" or "Refund"), sent with the card row and the payment rows
// in one server call; TExpenseSupplementList pivots the period's records by
// pay type and changes the pay type of a record paid one way.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/currency.h"
#include "storedvalue/expensecards/expense_card_texts.h"

class TClientDataSet;

class TExpenseSupplementEditor {
 public:
  TExpenseSupplementEditor();
  ~TExpenseSupplementEditor();
  TExpenseSupplementEditor(const TExpenseSupplementEditor&) = delete;
  TExpenseSupplementEditor& operator=(const TExpenseSupplementEditor&) = delete;

  enum class TFocus { None, Card, Name, Cash, Save };

  // ---- controls -----------------------------------------------------
  QString FType = QStringLiteral("Supplement");
  QString edtCardID, edtName, edtMoveTel;
  expensecards::TPayAmounts Amounts;  // the active tab's four boxes
  QString lblTotal, lblRemain;        // "充值合计"/"退款合计", "还需退款："
  QString payType;
  TFocus Focus = TFocus::None;
  bool pnlAWokeShown = false;
  QString LastLog, LastRecordID;
  Currency FSupplementTotalMoney;

  std::unique_ptr<TClientDataSet> cdsExpenseCard, cdsExpenseSupplement, cdsExpenseSupplementPayment, cdsConsume,
      cdsConsumeWorker;

  // ---- handlers -------------------------------------------------------
  void SetType(const QString& aType);  // the tab: card emptied, inputs reset
  void ResetInputs();
  void BeginRecord();
  // The card box left with a text (an inner number), or a card number given
  // to the window (aByNumber).
  bool LoadCard(bool aByNumber = false);
  void RefundCashChanged();    // the refund cash box changed
  bool BuildPayTypeText();     // false: a refund's total is not the balance
  bool Save();                 // true when saved
  bool IsRefund() const { return FType == QStringLiteral("Refund"); }
  bool CardReady() const { return FCardReady; }
  Currency Balance() const;

 private:
  bool CardFail(const QString& aText, bool aEmptyCard = false);
  QString BoundHandTag() const;
  bool FCardReady = false;
};

// The refund receipt's rows: the lines by reception id; each worker row's
// job title replaced by the title's order index (10 digits, from aTitles)
// and a worker's internal id by his archive number (from aWorkerNames),
// the workers ordered by line and title; the worker column then shows the
// internal id of the worker with that archive number (empty when none).
void PrepareRefundReceipt(TClientDataSet* aLines, TClientDataSet* aWorkers, TClientDataSet* aTitles,
                          TClientDataSet* aWorkerNames);

// The list row's pivot and the change of a record's pay type.
class TExpenseSupplementList {
 public:
  TExpenseSupplementList();
  ~TExpenseSupplementList();
  // The pay-type columns: "现金", "银行卡", then the other names given.
  void SetPayTypes(const QStringList& aOthers);
  QStringList PayTypeColumns() const { return FPayTypes; }
  void Load(const QString& aStart, const QString& aEnd, const QString& aType, const QString& aShops);
  TClientDataSet* Rows() const { return FRows.get(); }
  // The current row's pay type replaced; false when refused or failed.
  bool ChangePayType(const QString& aNewPayType);

 private:
  std::unique_ptr<TClientDataSet> FRows;
  QStringList FPayTypes;
  QString FStart, FEnd, FType, FShops;
};

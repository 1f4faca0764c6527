// TExpenseCardMoneyChangeEditor: a transfer between two consumption cards
// without its window: the out-card and in-card checks, the amount check and
// one server call with the transfer record and both card rows (sent with
// their original balances, so a card changed meanwhile refuses the save).
#pragma once
#include <QString>
#include <memory>

#include "platform/currency.h"

class TClientDataSet;

class TExpenseCardMoneyChangeEditor {
 public:
  TExpenseCardMoneyChangeEditor();
  ~TExpenseCardMoneyChangeEditor();
  TExpenseCardMoneyChangeEditor(const TExpenseCardMoneyChangeEditor&) = delete;
  TExpenseCardMoneyChangeEditor& operator=(const TExpenseCardMoneyChangeEditor&) = delete;

  enum class TFocus { None, OutCard, InCard, Money };

  QString edtOutCardID, edtInCardID, edtMoney, edtRemark;
  TFocus Focus = TFocus::None;
  bool pnlAWokeShown = false;
  QString LastLog, LastRecordID;

  std::unique_ptr<TClientDataSet> cdsOutCard, cdsInCard, cdsExpenseCard, cdsExpenseCardMoneyChange;

  void Reset();           // all emptied, a new record begun
  bool LoadOutCard();     // the out-card box left with a text
  bool LoadInCard();      // the in-card box left with a text
  bool MoneyExit();       // the amount box left
  // A successful save leaves the record for the print; Reset() begins the
  // next transfer.
  bool Save();

 private:
  bool Refuse(const QString& aText, TFocus aFocus);
};

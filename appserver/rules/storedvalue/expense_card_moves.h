// The balances of a save's consumption cards against its balance-move rows
// (T_EXPENSECARDMONEYCHANGE: F_OutCardID, F_InCardID, F_Money): a card's
// money moves only by what those rows move out of and into it.
#pragma once
#include <QString>
#include <map>

#include "platform/currency.h"

class TDatabase;
struct TDataPacket;

class TExpenseCardMoves {
 public:
  // Takes the balances of aCards' cards before the save applies them.
  TExpenseCardMoves(TDatabase& aDb, const TDataPacket& aCards);
  // After the save's statements: refuses (ESaveRefusal) a card left below
  // 0, or one that moved otherwise than aMoves' new rows say. With
  // aWholeBalance each row moves the whole balance its out-card had.
  void Check(const TDataPacket& aMoves, bool aWholeBalance = false) const;

 private:
  TDatabase& FDb;
  std::map<QString, Currency> FBefore;
};

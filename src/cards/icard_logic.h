// Routines of the member cards over the server: the card content of a card
// that holds only its number, built from the member record, and a
// consumption card's open orders.
#pragma once
#include <QString>
#include <QStringList>

class TICCardLogic {
 public:
  // ioItems holds the card number read; for a member the server knows,
  // true with the 19 content lines (line 2 the member's plain password).
  // Server errors pass to the caller.
  static bool OnlyIDToMeneySave(QStringList& ioItems);
};

// True when every order of the consumption card is checked out.
bool IsExpenseCardAllCheckedOut(const QString& aCardID);
// True when the server turned the card's open orders into one checkout
// without error.
bool CheckOutExpenseCardOrders(const QString& aCardID);

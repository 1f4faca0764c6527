// What the reception windows ask of the cashier window: open and save a
// new bill, show a bill, take bills to checkout. The cashier module
// installs its link; until then every call tells the operator that the
// function is not available yet and does nothing.
#pragma once
#include <QString>

class TCashFormLink {
 public:
  virtual ~TCashFormLink() = default;
  // A new bill with the shop's start items, saved at once without showing
  // the cashier; false when it could not be saved (the cashier said why).
  virtual bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID,
                                    const QString& aStartGoodsStartTime, QString& oReceiveID,
                                    const QString& aJoinID) = 0;
  // Shows the cashier on the bill (an empty id: a new empty bill);
  // aIsCheckOut: the bill is checked out.
  virtual void ShowReceive(const QString& aReceiveID, bool aIsCheckOut) = 0;
  // Takes a bill to the cashier's checkout: 0 hand tag, 1 room, 2 bill id,
  // 3 group number.
  virtual void AddToCheckOut(int aType, const QString& aValue, bool aIsElectronHandBrand) = 0;
};

// The link in use: the installed one, else the one that refuses.
TCashFormLink& CashFormLink();
// Installs a link (null restores the refusing one); answers the old one.
TCashFormLink* SetCashFormLink(TCashFormLink* aLink);

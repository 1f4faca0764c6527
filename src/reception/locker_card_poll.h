// The bill finder's locker-card polling: a guest's locker card laid on the
// reader (CabinetLockType 0 the locker-card issuer, 1 and 2 the hand-tag
// card dispenser) names his hand tag, whose bills are merged for checkout
// after the card is taken back. The finder's timer calls Poll.
#pragma once
#include <QString>
#include <functional>

class TLockerCardPoll {
 public:
  enum class TResult {
    None,    // no card, a failed reading, an unknown card or no bill list
    Free,    // the tag has no bill (told to the operator)
    Merge,   // the card is taken back: merge the tag's bills
    Busy,    // a reading is under way already
  };
  // Reads the reader of CabinetLockType (any failure swallowed) and acts on
  // the card; aShowID gets the tag's shown number. aMerge (with the shown
  // number) runs inside the reading, so no second reading starts while its
  // message boxes are open.
  static TResult Poll(const std::function<void(const QString& aShowID)>& aMerge, QString* aShowID = nullptr);
  // What a card read means for the bills being merged (CdsDSSM->cdsReceive).
  static TResult Take(const QString& aCardID, QString& aShowID);
};

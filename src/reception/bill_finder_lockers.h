// The bill finder's locker cards: a card laid on the reader while the
// finder merges bills names its hand tag; the card is taken back and the
// tag's bill merged, and a card dispenser that binds cards to cabinet boxes
// hands out the box's QR ticket. No widget: the finder polls the reader and
// acts through TBillFinderLockerActions.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class TClientDataSet;

struct TBillFinderLockerActions {
  // The server's hand-tag check for a new bill: true when the tag is free
  // (it has no open bill).
  std::function<bool(const QString& aHandBrandID)> IsFree;
  std::function<void(const QString& aCardID)> Collect;
  std::function<void(const QString& aCardID, const QString& aShowID, QString& oQrCode)> CollectWithBox;
  // "手牌&1" checked, the shown number in the value box, merged.
  std::function<void(const QString& aShowID)> Merge;
  std::function<int(const QString& aQrText, const QString& aIdText)> PrintQrTicket;
  // Tells the operator (the value box gets the focus).
  std::function<void(const QString& aText)> Tell;
};

// The locker QR ticket printer the finder uses, a slot the dispatch module
// fills with the rotation's ticket print (empty: no ticket).
struct TBillFinderQrTicketPrinter {
  std::function<int(const QString& aQrText, const QString& aIdText)> Print;
};
WEXO_SERVICE_SLOT(TBillFinderQrTicketPrinter);

// One card read with lock type aLockType (ShopParameter.CabinetLockType:
// 0 issuer, 1 dispenser, 2 dispenser with boxes) against the shop's hand
// tags (F_ID, F_SHOWID, F_CABINETLOCKCARDID) and the bills merged so far
// (F_HANDBRANDID). False when the card names no tag or nothing was done.
bool HandleBillFinderLockerCard(const QString& aCardID, int aLockType, TClientDataSet* aHandBrands,
                                TClientDataSet* aMergedBills, const TBillFinderLockerActions& aActions);

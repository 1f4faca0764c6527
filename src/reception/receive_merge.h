// TReceiveMerge: finding open bills by hand tag, room, bill, group or
// technician and merging them into the cashier's working copies for one
// checkout (并单结帐), removing them again, fetching one bill, and the rule
// that hand tags must be read by a reader rather than typed. The bill
// finder window and the cashier (which merges a group without showing the
// window) share it.
#pragma once
#include <QString>
#include <cstdint>

#include "reception/receive_records.h"

class TBillSession;
class TClientDataSet;

// Full-width forms typed by Chinese input methods become ASCII: U+3000 a
// space, U+FF01..U+FF5E "!".."~", and U+3002 stands for U+FF0E (".") in
// that sequence, so U+FF0E itself stays as it is.
QString ToHalfWidth(const QString& aText);

// Rows of the packet appended to ds without entering its change log (or
// loaded when ds is closed); rows of ds whose field holds value deleted the
// same way: the server never hears of either.
void AppendRowsUnlogged(TClientDataSet* ds, const Variant& packet);
void DeleteRowsUnlogged(TClientDataSet* ds, const QString& field, const QString& value);

class TReceiveMerge {
 public:
  // The merge works on aBill, the open bill of its caller.
  explicit TReceiveMerge(TBillSession& aBill);

  // The member card and password the merged bills are paid by (the
  // password as the bill row carries it: a mark, never the password).
  QString OldClientID, OldClientPassword;
  bool FIsGetMasterCardId = false;
  QString FOldMasterCardId;

  // The identity the typed value names for a lookup kind; false (with the
  // message shown) when it names nothing.
  bool Lookup(const QString& aText, TReceivePriorType aKind, QString& oID);
  // Merges the bills the value names into the working copies; false when
  // nothing was merged (a refusal or no bill).
  bool AddToCheckOut(const QString& aText, TReceivePriorType aKind);
  // Takes a bill out of the merge (nothing of it reaches the server).
  void RemoveBill(const QString& aReceiveID);
  // Mode 2: the one bill the value names, after the question when several;
  // empty when none is taken.
  QString FetchOne(const QString& aText, TReceivePriorType aKind);

  // The hand-tag rule (IsUseHandbrand without right 176).
  bool HandBrandRuleInForce() const;
  // The value box is left (or taken by Enter) with text; aReadByReader:
  // the keyboard-wedge watch judged it read electronically. Under the rule
  // a text typed by hand is refused (false: it is to be cleared); a read
  // one marks the hand tag as read here and in the cashier.
  bool LeaveValueBox(bool aReadByReader);
  bool IsUseHandBrand = false;

  // Recalculation of the working copies after a change; the checkout
  // engine's by default.
  void Recalculate();

 private:
  // Consumption-card mode: the holder of the current bill's card, not of a
  // special card.
  void LoadCardHolder(TClientDataSet* aClient);
  bool MergePacket(const Variant& aPacket, TReceivePriorType aKind, const QString& aHandBrandID, int aDepth);
  TBillSession& FBill;
};

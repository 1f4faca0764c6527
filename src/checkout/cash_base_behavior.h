// TCashBaseBehavior: the base of the checkout engine's behaviours. Each
// behaviour object is bound to one bill session, which owns it, and works on
// that bill's datasets and on the bill's working context (TCashContext).
#pragma once
#include <QString>

#include "checkout/cash_context.h"

class TBillSession;
class TClientDataSet;

class TCashBaseBehavior {
 public:
  TCashBaseBehavior(const TCashBaseBehavior&) = delete;
  TCashBaseBehavior& operator=(const TCashBaseBehavior&) = delete;

  // The bill this behaviour works on.
  TBillSession& Bill() const { return FBill; }

  // The working context of this bill (the cashier window's entries).
  TCashContext& Context() const;

  // The bill's datasets.
  TClientDataSet* Consume() const;
  TClientDataSet* ConsumeClone() const;
  TClientDataSet* Receive() const;
  TClientDataSet* CheckOut() const;
  // Makes the working copy a fresh cursor over every line of cdsConsume
  // (no filter, no index); edits through it are the lines' edits.
  TClientDataSet* FillClone() const;

 protected:
  explicit TCashBaseBehavior(TBillSession& aBill) : FBill(aBill) {}
  ~TCashBaseBehavior() = default;

 private:
  TBillSession& FBill;
};

// The temporary ids of the workstation: a negative integer as text, as the
// counters of the engine and of the technician rows hand them out. Only
// these are re-keyed before a save; a server id ("001-000123", or a bare
// number of a workstation without shop) never is.
bool IsTemporaryID(const QString& aID);

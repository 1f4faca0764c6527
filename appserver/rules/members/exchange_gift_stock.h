// The stock side of a points exchange's gifts: a take-out note booked by
// the stock rules. The goods rules, which use this folder, fill the slot
// when the server starts; the points exchange calls it.
#pragma once
#include <QString>
#include <memory>

class TDatabase;
struct TDataPacket;

namespace ExchangeGiftStock {

// A take-out note's save-all packet, read before the write transaction.
class TNote {
 public:
  virtual ~TNote() = default;
  // The take-out lines' delta.
  virtual const TDataPacket& Lines() const = 0;
  // Inside the write transaction: the lines stored, the stock booked.
  virtual void Apply() = 0;
};

struct TSlot {
  // Parses and checks the packet, reserving numbers of new stock rows;
  // raises EApplyError.
  std::unique_ptr<TNote> (*Read)(TDatabase& db, const TDataPacket& all) = nullptr;
  // Inside the write transaction: the gift lines of exchange aNumber
  // deleted, their pieces taken off the stock they left.
  void (*GiveBack)(TDatabase& db, const QString& aNumber) = nullptr;
};
TSlot& Slot();

}  // namespace ExchangeGiftStock

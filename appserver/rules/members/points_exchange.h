// The members' side of a points exchange's save: the exchange or its
// deletion, the member rows and the balance log, and the checks of the gifts
// an exchange takes out of stock. The goods rules serve the save
// (TIntegralChangeRule.Save) and book the gifts' stock in its transaction.
#pragma once
#include <QString>
#include <memory>
#include <set>

#include "platform/variant.h"

class TDatabase;
struct TDataPacket;

namespace PointsExchange {

// The remark of the take-out lines of an exchange's gifts, each line under
// the exchange's number.
inline constexpr const char16_t* GiftRemark = u"积分兑换礼品";

class TMembersSide {
 public:
  // Before the write transaction: the deltas of T_INTEGRALCHANGE, T_CLIENT
  // and T_MONEYLOG parsed; a new exchange that spends no points is refused
  // (ESaveRefusal).
  TMembersSide(const Variant& aIntegralChangeDelta, const Variant& aClientDelta, const Variant& aMoneyLogDelta);
  ~TMembersSide();
  TMembersSide(const TMembersSide&) = delete;
  TMembersSide& operator=(const TMembersSide&) = delete;

  // Before the write transaction: the gifts' take-out lines (nullptr: the
  // save sent none) against the exchanges. A new exchange that took gifts
  // out comes with its lines, a deleted exchange's lines go with it, no
  // other line rides along (ESaveRefusal).
  void CheckGiftLines(const TDataPacket* aLines);
  // Inside the write transaction: the three deltas applied.
  void Apply(TDatabase& db);
  // Inside the write transaction: each new exchange spends what its gifts
  // cost now (pieces times the points of the gift's subcategory).
  void CheckGiftPoints(TDatabase& db) const;
  // The numbers of the exchanges the save deletes, whose gifts come back.
  const std::set<QString>& Deleted() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace PointsExchange

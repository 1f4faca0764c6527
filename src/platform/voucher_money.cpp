/*
 * Works out how much the vouchers take off one bill line. LineTicketMoney drives the rest: it sums
 * the line's money-off vouchers, walks the discount vouchers for a rate, brings in the reception's
 * vouchers under a whole-bill discount, and caps the result by the line's sum. TVoucherSum and
 * TVoucherRate carry state from one voucher to the next, so the order of feeding matters.
 */
#include "platform/voucher_money.h"

Currency RoundAmount(int aMode, Currency aAmount) {
  const int64_t raw = aAmount.raw();
  const int64_t scale = Currency::Scale;
  int64_t q = raw / scale;  // toward zero
  // The remainder takes the sign of raw, so the modes below adjust by that sign: -2.5 starts as q
  // = -2 with a negative r, floor makes it -3 and ceiling leaves -2.
  const int64_t r = raw % scale;
  switch (aMode) {
    case 1:
      if (r < 0) --q;
      break;
    case 2:
      if (r > 0) ++q;
      break;
    case 3: {
      // Half up on the value: floor, plus one when the fraction is >= 0.5.
      int64_t f = q, frac = r;
      if (frac < 0) {
        --f;
        frac += scale;
      }
      // 2.5 gives 3, while -2.5 has f = -3 and a fraction of one half, so it gives -2.
      q = frac * 2 >= scale ? f + 1 : f;
      break;
    }
    case 4:
      break;
    default:
      return aAmount;
  }
  return Currency::fromInt64(q);
}

Currency VoucherValue(Currency aFaceValue, bool aFollowsRebate, Currency aRebate, int aOddment) {
  if (!aFollowsRebate) return aFaceValue;
  const Currency v = aFaceValue * aRebate / 100;
  // Rounding the absolute value treats both signs alike: in mode 3, -2.5 becomes -3 here, where
  // RoundAmount on the negative value would give -2.
  const Currency rounded = RoundAmount(aOddment, v < Currency() ? -v : v);
  return v < Currency() ? -rounded : rounded;
}

bool AddVoucherMoney(TVoucherSum& aSum, const TVoucherWorth& aVoucher, Currency aRebate, int aOddment,
                     Currency* oValue) {
  if (!aSum.Seen) aSum.ConsumeType = aVoucher.ConsumeType;
  aSum.Seen = true;
  // Runs before the FactorType test, so discount vouchers also affect ConsumeType though they add
  // no money. A positive type is stored as 1, whatever its size.
  if (aVoucher.ConsumeType > 0) aSum.ConsumeType = 1;
  if (aVoucher.FactorType != 0) return false;
  if (!aVoucher.FollowsRebate) {
    aSum.Money += aVoucher.FaceValue;
    return false;
  }
  const Currency v = VoucherValue(aVoucher.FaceValue, true, aRebate, aOddment);
  aSum.Money += v;
  if (oValue) *oValue = v;
  return true;
}

bool AddVoucherRate(TVoucherRate& aRate, const TVoucherWorth& aVoucher) {
  if (aVoucher.FactorType == 2) {
    aRate.Rate = aVoucher.Money;
    aRate.Single = true;
    return false;
  }
  // A whole-bill voucher bound to a line changes nothing, and the walk goes on.
  if (aVoucher.FactorType == 1 && !aVoucher.Bound) {
    aRate.Rate = aVoucher.Money;
    aRate.BillSeen = true;
  }
  return true;
}

Currency LineVoucherMoney(const TVoucherSum& aLine, const TVoucherRate& aRate, const TVoucherSum& aReception) {
  // The whole-bill case must come first, because its rate usually differs from 100 and the next
  // test would answer zero.
  if (aRate.BillTicket()) return aReception.Money;
  if (aRate.Rate != Currency(100)) return Currency();
  return aLine.Money;
}

Currency SettledVoucherMoney(Currency aVoucherMoney, Currency aGatheringSum) {
  // Voucher money 30 on a sum of 20 gives 20; 10 on a sum of -5 gives 0.
  if (aVoucherMoney <= aGatheringSum) return aVoucherMoney;
  return aGatheringSum < Currency() ? Currency() : aGatheringSum;
}

Currency LineTicketMoney(const std::vector<TVoucherWorth>& aLine, const std::vector<TVoucherWorth>& aUnbound,
                         const std::vector<TVoucherWorth>& aReception, Currency aRebate, Currency aGatheringSum,
                         int aOddment) {
  TVoucherSum line, reception;
  for (const TVoucherWorth& v : aLine) AddVoucherMoney(line, v, aRebate, aOddment);
  TVoucherRate rate;
  // The flag spans both loops, so a single-line discount on the line also keeps the unbound
  // vouchers from being read.
  bool walking = true;
  for (const TVoucherWorth& v : aLine)
    if (walking) walking = AddVoucherRate(rate, v);
  for (const TVoucherWorth& v : aUnbound)
    if (walking) walking = AddVoucherRate(rate, v);
  if (rate.BillTicket())
    for (const TVoucherWorth& v : aReception) AddVoucherMoney(reception, v, aRebate, aOddment);
  return SettledVoucherMoney(LineVoucherMoney(line, rate, reception), aGatheringSum);
}

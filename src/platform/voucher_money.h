// The worth of the vouchers on a bill's line, one rule for the
// workstation's recalculation and the server's check of a checkout: what a
// money-off voucher takes off for the line's rebate, which discount voucher
// sets the line's rate, and what of the vouchers the line absorbs.
#pragma once
#include <QString>
#include <vector>

#include "platform/currency.h"

// To whole units: 1 floor, 2 ceiling, 3 half up, 4 toward zero; other modes
// leave the amount.
Currency RoundAmount(int aMode, Currency aAmount);

// One voucher of a bill as the rules read it (F_FACTORTYPE 0 money off,
// 1 whole-bill discount, 2 single-line discount).
struct TVoucherWorth {
  int FactorType = 0;
  Currency Money;          // F_MONEY: a discount voucher's rate
  Currency FaceValue;      // F_OLDMONEY
  bool FollowsRebate = false;  // F_ISMONEYCANREBATE
  int ConsumeType = 0;     // F_CONSUMETYPE
  bool Bound = false;      // bound to a line (F_CONSUMEID set)
};

// A money-off voucher's face value for rebate r: discounted by r and
// rounded by the money rounding mode (its absolute value, the sign kept)
// when it follows the rebate, else whole.
Currency VoucherValue(Currency aFaceValue, bool aFollowsRebate, Currency aRebate, int aOddment);

// The money-off vouchers of a line or reception, summed in their order.
struct TVoucherSum {
  Currency Money;
  int ConsumeType = 0;
  bool Seen = false;
};
// Adds one voucher; answers the value it counts with when it is a money-off
// voucher following the rebate (the value its F_MONEY takes), else false.
bool AddVoucherMoney(TVoucherSum& aSum, const TVoucherWorth& aVoucher, Currency aRebate, int aOddment,
                     Currency* oValue = nullptr);

// The rate the discount vouchers of a line give (vouchers bound to the
// line and those of no line, in their order): a single-line one wins and
// ends the walk; a whole-bill one of no line sets the rate, a later one
// overriding it.
struct TVoucherRate {
  Currency Rate = 100;
  bool BillSeen = false, Single = false;
  bool BillTicket() const { return BillSeen && !Single; }
};
// Adds one voucher; false once the walk is over.
bool AddVoucherRate(TVoucherRate& aRate, const TVoucherWorth& aVoucher);

// The money-off part of a line before it meets the line's sum: the line's
// own vouchers, none under a discount voucher, and those of the line's
// reception bound to it or to no line under a whole-bill discount.
Currency LineVoucherMoney(const TVoucherSum& aLine, const TVoucherRate& aRate, const TVoucherSum& aReception);

// What of voucher money M a line of gathering sum G absorbs (F_TICKETMONEY).
Currency SettledVoucherMoney(Currency aVoucherMoney, Currency aGatheringSum);

// A line's F_TICKETMONEY from the vouchers: aLine those bound to it,
// aUnbound the bill's of no line, aReception those entered on its
// reception that are bound to it or to no line (a voucher counts on its own
// line only), each in the bill's order.
Currency LineTicketMoney(const std::vector<TVoucherWorth>& aLine, const std::vector<TVoucherWorth>& aUnbound,
                         const std::vector<TVoucherWorth>& aReception, Currency aRebate, Currency aGatheringSum,
                         int aOddment);

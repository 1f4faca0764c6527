// The money of a checkout as the server holds it after the checkout's save,
// inside the same write transaction: the checkout row against the lines of
// the bills it checks out, its payment and credit rows against what it
// says was to be paid, and the prepayments against those the bills hold.
#pragma once
#include <QStringList>

class TDatabase;

// Refuses (ESaveRefusal) the first checkout of the list whose money is out
// of step:
// - its rebate (F_REBATEMONEY) is not what its lines give
//   (F_RECEIVABLESUM less F_GATHERINGSUM), and, when the consumption total
//   may not be typed (system parameter IsCheckOutMustCheckIn) or the shop
//   verifies it (shop parameter IsVerifyCheckoutMoney), its consumption
//   (F_CONSUME) is not the sum of their F_RECEIVABLESUM; lines are those
//   of the receptions whose checkout or prior-checkout id it is, and each
//   may differ by the rounding of its stored cents;
// - its amount to collect (F_GATHERINGSUM) is not consumption less rebate,
//   vouchers, oddment and prepayment;
// - its payment rows with its credit rows do not come to that amount (or,
//   for a member's checkout, to the consumption less vouchers and
//   prepayment: a member topping up the card pays without rebate);
// - a prepayment it states (F_EARNEST) is not what the receptions hold, or,
//   on a bill that costs at least what was prepaid, a pay type of the
//   receptions' prepayments is paid less than was prepaid in it.
void RefuseCheckoutMoneyOutOfStep(TDatabase& db, const QStringList& aCheckoutIDs);
// The same for checkouts the save did not insert but whose payment or
// credit rows it wrote: only the payments against the amount to collect.
void RefuseCheckoutPaymentsOutOfStep(TDatabase& db, const QStringList& aCheckoutIDs);

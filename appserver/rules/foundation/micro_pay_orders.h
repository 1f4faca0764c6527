// Mobile-pay orders taken by a recharge or a checkout, marked inside the
// caller's transaction, and whether a checkout's were refunded.
#pragma once
#include <QString>

class TDatabase;

// The order marked used by the recharge or checkout; false when unknown.
bool MarkMicroPayProcessed(TDatabase& db, const QString& aMicroPayID, const QString& aSupplementID,
                           const QString& aCheckoutID);

// Whether the checkout (of the shop, any shop when empty) holds a mobile
// payment not refunded: the journal's refund leaves its row "退款成功".
bool CheckoutHoldsUnrefundedMicroPay(TDatabase& db, const QString& aCheckoutID, const QString& aShopID);

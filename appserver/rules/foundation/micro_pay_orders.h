// Mobile-pay orders taken by a recharge or a checkout, marked inside the
// caller's transaction.
#pragma once
#include <QString>

class TDatabase;

// The order marked used by the recharge or checkout; false when unknown.
bool MarkMicroPayProcessed(TDatabase& db, const QString& aMicroPayID, const QString& aSupplementID,
                           const QString& aCheckoutID);

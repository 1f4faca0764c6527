// The state test of a voucher read from the server: used, voided or
// expired vouchers are refused, in this order. A voided voucher is refused
// like a used one.
#pragma once
#include <QString>

#include "platform/date_time.h"

class TClientDataSet;

struct TVoucherStateCheck {
  QString Refusal;     // empty: the voucher may be used
  bool Spent = false;  // refused as used or voided
};

// The current row of aTicket (F_SNID, F_STATE, F_ENDDATE) at aNow.
TVoucherStateCheck CheckVoucherState(const TClientDataSet* aTicket, TDateTime aNow);

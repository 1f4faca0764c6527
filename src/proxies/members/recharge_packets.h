// The save-all packets of recharges, each with its tables in the order the
// server applies them. Datasets that are absent or without changes drop out.
#pragma once
#include "platform/variant.h"

class TClientDataSet;

struct TRechargeDataSets {
  const TClientDataSet* Supplement = nullptr;        // T_SUPPLEMENT
  const TClientDataSet* Payment = nullptr;           // T_SUPPLEMENTPAYMENT
  const TClientDataSet* Client = nullptr;            // T_CLIENT
  const TClientDataSet* SupplementByTime = nullptr;  // T_SUPPLEMENTBYTIME
  const TClientDataSet* MemberByTime = nullptr;      // T_MEMBERBYTIME
  const TClientDataSet* DataUpLoadLog = nullptr;     // T_DATAUPLOADLOG
  const TClientDataSet* SupplementWorker = nullptr;  // T_SUPPLEMENTWORKER
  const TClientDataSet* Arrearage = nullptr;         // T_ARREARAGE
  const TClientDataSet* MoneyLog = nullptr;          // T_MONEYLOG
};

// A new recharge; the change log only while data upload is on.
Variant NewRechargePacket(const TRechargeDataSets& d, bool isDataUpLoad);
// A card return with cash back ("退卡返现").
Variant CardReturnPacket(const TRechargeDataSets& d);
// The correction of a saved recharge: the row, its payment, its staff shares.
Variant RechargeCorrectionPacket(const TRechargeDataSets& d);
// A reversal ("反充值"): the timed items, staff shares and arrears of the
// reversed recharge travel under the names with the suffix 1.
Variant RechargeReversalPacket(const TRechargeDataSets& d, bool isDataUpLoad);
// New members with an initial recharge from the batch window; MoneyLog only
// when a card type was chosen.
Variant BatchMemberRechargePacket(const TRechargeDataSets& d);

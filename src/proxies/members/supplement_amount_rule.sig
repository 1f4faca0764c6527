# Recharge.
class TSupplementAmountRule
GetByAutoID(aAutoID: int32): packet
GetVByBetweenDate(aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; aDetailDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
GetSupplementAmountInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementAmountTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet

# Credit put on a member's account and its settlement.
class TCreditRule
GetByID(aID: text): packet
GetVByDate(aStartDate: text; aEndDate: text; aShopID: text; aClientID: text; aIsOnlyShowCredit: bool): packet
GetVByClientID(aClientID: text; aIsOnlyShowCredit: bool): packet
Save(aCreditDelta: packet; aClientDelta: packet; aMoneyLogDelta: packet; out oErrorCount: int32; out oMessage: text)
GetVByCheckoutID(aCheckOutID: text): packet
UpdateClearCreditDate(aID: text; aType: text; aclientId: text; Money: money): bool
UpdateCancelClearCreditData(aCreditID: text; aClientID: text; aMoney: money; aIsVIPCard: bool): bool
GetCreditInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetCreditTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetClearCreditInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetClearCreditTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGroupByShopIDByDate(aStartDate: text; aEndDate: text): packet

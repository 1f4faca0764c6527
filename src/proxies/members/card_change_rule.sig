# Member cards, card types, fingerprints and photos.
class TCardChangeRule
GetBetweenDate(aStartDate: text; aEndDate: text; aShopId: text): packet
GetAwokeBetweenDate(aStartDate: text; aEndDate: text; aDay: int32; aShopId: text): packet
GetByAutoID(aAutoID: int32): packet
Save(aAllData: packet; out oErrorCount: int32; out oMessage: text)
GetCardChangeByClient(aStartDate: text; aEndDate: text; aClientID: text): packet
GetCardChangeInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text): packet
GetCardChangeTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetGroupByShopIDByDate(aStartDate: text; aEndDate: text): packet
SaveAndModifyClient(aAllData: packet; aUpdateOldID: text; aUpdateNewId: text; out oErrorCount: int32; out oMessage: text)

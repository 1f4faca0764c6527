# Member cards, card types, fingerprints and photos.
class TCardMangerRule
GetCardDataByID(aID: text): packet
GetByShop(aShopID: text): packet
CheckInternalCardID(aID: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetPassWordByShop(aShopID: text): packet
GetVByShop(aShopID: text): packet
AddCardPassWord(aCardID: text; aPassWord: text; aShopID: text; aCardTypeID: text; aRemark: text; out oMessage: text): int32

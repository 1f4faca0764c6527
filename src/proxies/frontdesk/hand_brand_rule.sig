# Hand tags: their states, opening and binding to consumption cards.
class THandBrandRule
GetByShopID(aShopID: text; aFormatDefaultTeaType: text; aFormatDefaultGoods: text): packet
GetByShopIDForSearch(aShopID: text): packet
GetByShopIDForShow(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateStateByID(aID: text): bool
CheckHandBrand(aShopID: text; aReceiveID: text; aHandBrandID: text; out oMessage: text): bool
UpdateState(aShopID: text): bool
UpdateByExpenseCardID(aCardIDs: text; aExpenseCardID: text): bool
GetByID(aID: text): packet
GetByShowID(aShowID: text; aShopID: text): packet
GetAllByBanding(aShopID: text): packet
GetBandByHandBrand(aShowID: text): packet
GetBandByBindExpenseCardID(aExpenseCardID: text): packet

# Promotions and full-reduction offers.
class TPromotionRule
GetByShopID(aShopID: text): packet
GetByAutoID(aID: text): packet
DeleteByID(aID: text; out oMessage: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByDate(aDate: text; aShopID: text): packet
GetManJianByShopID(aShopID: text): packet
GetManJianByID(aID: text): packet
DeleteManJianByID(aID: text; out oMessage: text): bool
SaveManJian(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetManJianByDate(aDate: text; aShopID: text): packet

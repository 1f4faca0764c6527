# Commission templates, wage data and team scores.
class TPKScoreRule
GetGoodsScoreByShopID(aShopID: text): packet
GetGoodsScoreByID(aID: text): packet
SaveGoodsScore(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteGoodsScoreByID(aID: text; out oMessage: text): bool
CheckExist(aShopId: text; aCardTypeID: text): bool
DeleteSupplementScoreByID(aID: text; out oMessage: text): bool
SaveSupplementScore(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetSupplementScoreByShopID(aShopID: text): packet
GetPKScoreDetailData(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
GetScoreToTeamPkTable(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
SaveTeamDailyScore(aStartDateTime: text; aEndDateTime: text; aShopID: text; aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetTeamTotalScore(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
GetPKDailyScoreData(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet

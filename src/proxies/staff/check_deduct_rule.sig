# Commission templates, wage data and team scores.
class TCheckDeductRule
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAll(aStartTime: text; aEndTime: text; aWorkerId: text; aShopID: text): packet
GetAllForCount(aStartTime: text; aEndTime: text; aShopID: text): packet
GetLastCheckDate(aStartTime: text; aEndTime: text; aShopID: text): packet

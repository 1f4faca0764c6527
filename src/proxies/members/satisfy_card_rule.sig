# Member care.
class TSatisfyCardRule
GetByShopID(aShopID: text): packet
GetByID(aID: text): packet
CheckByGoodID(aGoodID: text; out oMoney: money): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
InsertIntoWorkerSatisfied(aConsumeWorkerID: text; aMoney: money; out oMessage: text): bool
CheckByConsumeWorkerID(aConsumeWorkerID: text): bool
UpdateWorkerSatisfied(aConsumeWorkerID: text; aMoney: money; out oMessage: text): bool

# Consumption cards and master/sub cards.
class TMasterSlaveRelationRule
GetAll(aShopID: text): packet
GetMasterIDBySlaveID(aSlaveID: text): text
GetByMasterCardID(aCardID: text): packet
DeleteByMasterCardID(aCardID: text): bool
DeleteBySlaveID(aCardID: text): bool
GetBySlaveCardID(aCardID: text): packet
IsExistSlaveCardID(aCardID: text): bool
Save(aDelta: packet; aExpenseCardDelta: packet; aCardMoneyChangeDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateLimitDate(aCardID: text; aChangedDate: text): bool
UpdateLimitMoney(aCardID: text; aChangedMoney: text): bool

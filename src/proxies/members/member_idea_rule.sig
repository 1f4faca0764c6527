# Member care.
class TMemberIdeaRule
GetByAutoID(aAutoID: int32): packet
GetByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetAwokeByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; aDelta: packet; out oMessage: text): bool
GetSendMsgData(aShopId: text): packet
GetDefineIdea(): packet
GetByClientId(aClientId: text): packet
Delete(aAutoID: int32; out oMessage: text): bool

# Messages.
class TNoticeRule
GetAll(): packet
GetByAutoId(aAutoId: int32): packet
DeleteByAutoId(aAutoId: int32; out oMessage: text): bool
DeleteByNowTime(aNowTime: text; aUserName: text; out oMessage: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetNewAutoID(): int32
GetShowData(aShopId: text; aNowTime: text; aType: text): text
GetAwokeShowData(aShopId: text; aNowTime: text; aType: text): text

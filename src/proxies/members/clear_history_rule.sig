# Month and day closing.
class TClearHistoryRule
GetByAutoID(aAutoID: int32): packet
GetAll(): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool

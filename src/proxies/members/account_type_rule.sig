# Business reports and accounts.
class TAccountTypeRule
GetAll(): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByID(aID: text): packet

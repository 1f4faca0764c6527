# Operators, rights, shops and set-up lists.
class TSoundRule
GetAll(aShopId: text): packet
GetAllPlaySound(aShopId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SavePlaySound(aDelta: packet; out oErrorCount: int32; out oMessage: text)

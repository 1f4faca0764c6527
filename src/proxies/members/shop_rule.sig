# Operators, rights, shops and set-up lists.
class TShopRule
GetAll(aIsReGet: bool): packet
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)

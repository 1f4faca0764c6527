# Stock.
class TSupplierRule
GetVAllByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aAutoID: int32; out oMessage: text): bool
GetByAutoID(aAutoID: int32): packet

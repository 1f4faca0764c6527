# Operators, rights, shops and set-up lists.
class TPrinterRule
GetAll(aShopId: text): packet
GetAllPrinterSetUp(aShopId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SavePrinterSetUp(aDelta: packet; out oErrorCount: int32; out oMessage: text)

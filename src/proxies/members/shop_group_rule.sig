# Operators, rights, shops and set-up lists.
class TShopGroupRule
GetAll(aIsReGet: bool): packet
GetAllDetail(aIsReGet: bool): packet
GetShopList(aShopID: text; var oShopList: text)
Save(aDelta: packet; aDetailDelta: packet; out oErrorCount: int32; out oMessage: text)

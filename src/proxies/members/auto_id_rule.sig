# Numbering service and base tables.
class TAutoIDRule
GetNewAutoID(aTable: int32; aCount: int32): int32
GetNewStringID(aTable: int32; aCount: int32): text
GetNewJoinID(pvShopID: text): text
GetNewStringIDSByShop(aTable: int32; aCount: int32; aType: int32; aShopID: text; out oFormat: text): int32
GetNewStringIDByShop(aTable: int32; aShopID: text): text
GetNewArchivesId(aShopID: text): text
ProcessAutoID(aDelta: packet; aTable: int32; aType: int32): packet
ProcessAutoIDByDataSet(var aDataSet: dataset; aTable: int32; aType: int32)
ProcessAutoIDByDataSetByShop(var aDataSet: dataset; aTable: int32; aType: int32; aShopID: text)
ProcessUpdateIndexByDataSet(var aDataSet: dataset; aTable: text)
GetUpdateIndexs(aTable: text; aCount: int32): int32

# Commission templates, wage data and team scores.
class TDuctModelRule
GetAll(): packet
GetByAutoID(aAutoID: int32): packet
GetByName(afname: text): packet
GetDetialByAutoID(aAutoID: int32): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: int32; out oMessage: text): bool
UpdateDefine(aAutoID: int32; aValue: int32)
GetByDefine(aValue: int32): packet
GetAllDetail(): packet
GetAllGoodsTimeModelData(): packet
GetAllGoodsTimeModelDetailData(): packet
GetGoodsTimeModelByAutoid(aAutoid: int32): packet
GetGoodsTimeModelDetailByModelId(aModelId: int32): packet
DeleteGoodsTimeModelByAutoID(aAutoID: int32; out oMessage: text): bool
SaveGoodsTimeModel(aDelta: packet; out oErrorCount: int32; out oMessage: text)

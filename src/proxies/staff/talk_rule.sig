# Staff expenses, talks, rewards and customer profile cards.
class TTalkRule
GetDataByWorkerID(aWorkerID: text; aStartDate: text; aEndDate: text): packet
GetDataByAutoID(aAutoID: int32): packet
GetDataByShopID(aShopID: text; aStartDate: text; aEndDate: text): packet
GetDataByAwoke(aShopID: text; aDay: int32): packet
GetAwokeDataByAwoke(aShopID: text; aDay: int32): packet
DelDataByAutoID(aAutoID: int32): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetTemplateDetailData(): packet
TemplateDataSave(aTemplateDetailDelta: packet; out oErrorCount: int32; out oMessage: text)
DelDataByDate(aStartDate: text; aEndDate: text): bool

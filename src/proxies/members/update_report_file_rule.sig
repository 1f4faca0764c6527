# Business reports and accounts.
class TUpdateReportFileRule
GetUpdateReportFileList(): packet
GetUpdateReportFileComputeList(): packet
GetComputeList(): packet
GetUpdateReportFileById(aId: text): packet
GetUpdateReportFileComputeByPId(aId: text): packet
GetWaitForUpdateListByComputeId(aComputeId: text): packet
MarkFileIsDownLoaded(aId: text): bool
DeleteUpdateReportFileById(aId: text): bool
Save(aDelta: packet; aDetailDelta: packet; out oErrorCount: int32; out oMessage: text)

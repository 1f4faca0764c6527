# Queue parameters, job titles and floor supervisors.
class TMinisterRule
GetMinisterDetail(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
GetMinisterStatistics(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
GetMinisterAnalysis(aStart: text; aEnd: text; aShopID: text; aMinisterArchiveID: text): packet
GetMinisterNamedStatics(aStart: text; aEnd: text; aShopID: text; aMinisterArchiveID: text): packet
GetMinisterAnalysisA(aStart: text; aEnd: text; aShopID: text; aMinisterArchiveID: text): packet
GetMinisterNamedStaticsA(aStart: text; aEnd: text; aShopID: text; aMinisterArchiveID: text): packet

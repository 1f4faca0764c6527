# Business reports and accounts.
class TBusinessReportRule
GetBusinessReport(aStartDate: datetime; aEndDate: datetime; aStratTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsChain: bool; aIsTotal: bool; aIsFilteredBankBusinessData: bool): packet
GetShopCheckOutReport(aStartDate: text; aEndDate: text): packet
GetConsumeAnalyse(aStartDate: datetime; aEndDate: datetime; aStratTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsChain: bool; aIsTotal: bool): packet
GetWorkerDeductReport(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; IsWorkerShopID: bool; aIsChain: bool; AttendanceMode: bool; AUserName: text; aJiShiChaZhongShiJian: int32; aIsOnlyGetStructure: bool; aIsGetAllFields: bool; aIsNotShowDimission: bool): packet
GetReportForGoodsType(aStartDate: text; aEndDate: text; aShopId: text; aUserId: text; aIsCanSeeAllUserReport: bool): packet
GetWorkerClockReport(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; IsWorkerShopID: bool; aIsChain: bool; AttendanceMode: bool; aJiShiChaZhongShiJian: int32; aIsTotal: bool; aIsNotShowDimission: bool): packet
GetWorkerPriceReport(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; IsWorkerShopID: bool; aIsChain: bool; AttendanceMode: bool; AUserName: text; aIsOnlyGetStructure: bool; aIsGetAllFields: bool; aIsNotShowDimission: bool): text
GetWorkerConsumesStata(aStartDate: text; aEndDate: text; aShopId: text): packet
GetWorkerConsumesGoodsStata(aStartDate: text; aEndDate: text; aShopId: text; aWorkerId: text): packet
GetWorkerConsumesGoodsDetailStata(aStartDate: text; aEndDate: text; aShopId: text; aGoodsId: text; aWorkerId: text): packet
GetConsumeCheckOutPaymentDetail(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsTotal: bool): packet

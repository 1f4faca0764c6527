// The floor service reports, each a window of one grid: the cleaning
// records "清扫记录查询" and their efficiency "清扫效率统计", the room calls
// "房间服务查询" and their efficiency "房间服务效率统计", and the tea-service
// lines "茶水记录明细" and their efficiency "茶水效率统计".
#pragma once
#include "reports/report_window.h"

TReportDefinition DepurateReportDefinition();
TReportDefinition DepurateEfficiencyDefinition();
TReportDefinition RoomCallReportDefinition();
TReportDefinition RoomCallEfficiencyDefinition();
TReportDefinition TeabillDetailDefinition();
TReportDefinition TeabillEfficiencyDefinition();

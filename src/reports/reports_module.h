// The reports module's registration: the report window's menu commands.
#pragma once

class TModuleRegistry;

void RegisterReportsModule(TModuleRegistry& aRegistry);
// The windows of one grid (reports/report_window.h) and their menu items.
void RegisterReportWindowCommands(TModuleRegistry& aRegistry);

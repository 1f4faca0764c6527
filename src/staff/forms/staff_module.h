// What staff adds to the main window: the roster window "考勤排班表", the
// roster templates "自动排班设置" (both right 31), staff leaving "员工离职管理"
// (right 107, also its reminder label) and the automatic roster at start-up.
#pragma once

class TModuleRegistry;

void RegisterStaffModule(TModuleRegistry& aRegistry);

// The attendance lists: the defers "上班考勤延时调整" with their editor
// "员工上班考勤延时调整", the attendance report "考勤报表", the manual list
// "手工考勤" and its editor "手工考勤编辑".
#pragma once

class TModuleRegistry;

void RegisterAttendanceLists(TModuleRegistry& aRegistry);

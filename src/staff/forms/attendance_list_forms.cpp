#include "staff/forms/attendance_list_forms.h"

#include "foundation/module_registry.h"

void RegisterAttendanceLists(TModuleRegistry&) {}

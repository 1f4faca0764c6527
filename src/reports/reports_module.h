// The reports module's registration: the report window's menu commands.
#pragma once

class TModuleRegistry;

void RegisterReportsModule(TModuleRegistry& aRegistry);

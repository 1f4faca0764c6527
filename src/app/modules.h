// The modules of the workstation program, each registered once at start-up.
#pragma once

class TModuleRegistry;

void RegisterWexoModules(TModuleRegistry& aRegistry);

// The menu commands of the mixed rotation rules, satisfaction-card rules,
// technician rooms and the ZK fingerprint window.
#pragma once

class TModuleRegistry;

void RegisterStaffSettingCommands(TModuleRegistry& aRegistry);
